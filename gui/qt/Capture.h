#pragma once
// What a control shows on screen, as a picture of exactly its size at a scale
// (1: its size in the tables): everything that lies over it in its window
// (labels of the window included) is in it, drawn at that scale.
// And the meeting point of the toolkit's images and the program's own.

#include <QImage>

#include "base/Outcome.h"
#include "picture/Image.h"
#include "picture/RowEncoder.h"

class QPainter;
class QWidget;

namespace gui {

// Drawn whole, at once; a null picture when there is no such control. A page
// is saved and copied through captureWidgetRows.
QImage grabControl(QWidget* control, double scale = 1);
// Given to an encoder a band at a time (see captureControlRows).
base::Done captureWidgetRows(QWidget* control, double scale, picture::RowEncoder& into);

// The scale a painter draws at: that of the picture a window is rendered into,
// or of the screen's backing store (the widget's own says the screen's even
// when the window is rendered into a picture), times the zoom of a view it is shown through.
double drawnScale(const QPainter& painter);

// A view of the image's pixels, not a copy: the image must outlive it. An
// opaque image is seen as 32-bit RGB, which draws fastest.
QImage viewOf(const picture::Image& image, bool opaque = false);
// A toolkit image of its own, for callers that keep it.
inline QImage copyOf(const picture::Image& image, bool opaque = false) { return viewOf(image, opaque).copy(); }
// A copy of any toolkit image as the program's own.
picture::Image toImage(const QImage& image);

}  // namespace gui
