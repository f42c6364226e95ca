#include "gui/qt/PicBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/qt/Capture.h"

namespace gui {

PicBox::PicBox(QWidget* parent) : QWidget(parent) {
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &PicBox::nextFrame);
}

PicBox::~PicBox() = default;

void PicBox::setPicture(base::SharedBytes bytes, double scale, const std::shared_ptr<const picture::Image>& decoded) {
    frameTimer_.stop();
    player_.load(std::move(bytes), pictureArea(width(), height(), scale), decoded);
    update();
    if (player_.playing()) frameTimer_.start(player_.delayMs());
}

QImage PicBox::currentImage() const { return viewOf(player_.shown().image).copy(); }

void PicBox::nextFrame() {
    if (!player_.next()) return;  // the animation has ended on what it showed
    update();
    frameTimer_.start(player_.delayMs());
}

void PicBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame and the white inside as areas, which cover whole device pixels at any scale.
    p.fillRect(rect(), QColor::fromRgb(kFrameColour));
    const QRect inner = innerRect();
    p.fillRect(inner, Qt::white);
    if (!showsPicture() || inner.isEmpty()) return;
    // The picture comes at the size of the inner area in the device's pixels,
    // drawn as it is (a photo as opaque, which draws fastest). Painted at another
    // scale (a page saved larger, a screen of another density), the player makes
    // it for that scale once, from the bytes.
    const double scale = drawnScale(p);
    const ShownFrame& frame = player_.shownAt(pictureArea(width(), height(), scale));
    QImage view = viewOf(frame.image, frame.opaque);
    view.setDevicePixelRatio(scale);
    p.drawImage(QRectF(inner), view);
}

// A press on the picture stays here: it must not reach the canvas beneath.
void PicBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace gui
