#pragma once
// The two page templates, drawn: every region of the product pages with the
// blanks left empty where the page's labels and picture box go. Each is drawn
// at 1, 2 or 3 times its size from the one drawing, for denser screens and
// larger pages.

#include <QImage>

namespace templates {

inline constexpr QSize kVeloraSize{982, 507};
inline constexpr QSize kSundokSize{823, 366};
// The scales the program carries a template at.
inline constexpr int kScales[] = {1, 2, 3};

QImage drawVelora(int scale = 1);  // kVeloraSize times scale
QImage drawSundok(int scale = 1);  // kSundokSize times scale

// A template's file name at a scale: "velora.jpg", "velora@2x.jpg".
QString templateFileName(const char* market, int scale);

}  // namespace templates
