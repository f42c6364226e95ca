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
    show(player_.load(std::move(bytes), pictureArea(width(), height(), scale), decoded));
    if (player_.playing()) frameTimer_.start(player_.delayMs());
}

QImage PicBox::currentImage() const { return viewOf(picture_).copy(); }

void PicBox::show(picture::Image frame) {
    otherScale_ = {};
    picture_ = std::move(frame);
    opaque_ = picture_.isOpaque();
    update();
}

void PicBox::nextFrame() {
    picture::Image frame = player_.next();
    if (frame.isNull()) return;  // the animation has ended on what it showed
    show(std::move(frame));
    frameTimer_.start(player_.delayMs());
}

void PicBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame and the white inside as areas, which cover whole device pixels at any scale.
    p.fillRect(rect(), QColor::fromRgb(kFrameColour));
    const QRect inner = innerRect();
    p.fillRect(inner, Qt::white);
    if (picture_.isNull() || inner.isEmpty()) return;
    // The picture comes at the size of the inner area in the device's pixels,
    // drawn as it is (a photo as opaque, which draws fastest). Painted at another
    // scale (a page saved larger, a screen of another density), it is made for
    // that scale once, from the bytes.
    const double scale = drawnScale(p);
    const picture::Size wanted = pictureArea(width(), height(), scale);
    if (picture_.size() != wanted && otherScale_.size() != wanted) {
        otherScale_ = player_.shownAt(picture_, wanted);
        otherOpaque_ = otherScale_.isOpaque();
    }
    const bool own = picture_.size() == wanted;
    QImage view = viewOf(own ? picture_ : otherScale_, own ? opaque_ : otherOpaque_);
    view.setDevicePixelRatio(scale);
    p.drawImage(QRectF(inner), view);
}

// A press on the picture stays here: it must not reach the canvas beneath.
void PicBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace gui
