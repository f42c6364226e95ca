#pragma once
// What a control shows on screen, as a picture of exactly its size: everything
// that lies over it in its window (labels of the window included) is in it.
// And the meeting point of the toolkit's images and the program's own.

#include <QImage>

#include "picture/Image.h"

class QWidget;

namespace gui {

// A null picture when there is no such control.
QImage grabControl(QWidget* control);
picture::Image captureWidget(QWidget* control);

// A view of the image's pixels, not a copy: the image must outlive it. An
// opaque image is seen as 32-bit RGB, which draws fastest.
QImage viewOf(const picture::Image& image, bool opaque = false);
// A toolkit image of its own, for callers that keep it.
inline QImage copyOf(const picture::Image& image, bool opaque = false) { return viewOf(image, opaque).copy(); }
// A copy of any toolkit image as the program's own.
picture::Image toImage(const QImage& image);

}  // namespace gui
