// The floor of one `mockshot render` for a program that starts the toolkit, as
// render must to draw its page's text: it starts the application object the
// way render does (no display), decodes the page's template, draws one CJK
// label over it, decodes the picture at the box's scale and draws it in the
// box, encodes the page as a JPEG of quality 95 and writes it, the file and
// its folder synced as render's save is. No windows, no fields, no layout.
// Usage: toolkit_floor TEMPLATE PICTURE BOX_X BOX_Y BOX_WIDTH BOX_HEIGHT OUTPUT
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "FloorJpeg.h"

int main(int argc, char** argv) {
    if (argc != 8) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int one = 1;
    QApplication app(one, argv);
    const QRect box(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    floors::Decoded page = floors::decode(argv[1], 1 << 30, 1 << 30);  // at its full size
    QImage image(page.pixels.data(), int(page.width), int(page.height), QImage::Format_RGB32);
    const floors::Decoded picture = floors::decode(argv[2], box.width(), box.height());
    {
        QPainter painter(&image);
        painter.drawImage(box, QImage(picture.pixels.data(), int(picture.width), int(picture.height), QImage::Format_RGB32));
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QPoint(box.right() + 20, box.top() + 30), QString::fromUtf8("陶瓷马克杯 礼盒装"));
    }
    return floors::encodeAndWrite(image.constBits(), image.width(), image.height(), argv[7], true) ? 0 : 1;
}
