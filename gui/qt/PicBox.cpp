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

void PicBox::setPicture(base::SharedBytes bytes) {
    frameTimer_.stop();
    const QRect inner = innerRect();
    show(player_.load(std::move(bytes), {inner.width(), inner.height()}));
    if (player_.playing()) frameTimer_.start(player_.delayMs());
}

QImage PicBox::currentImage() const { return viewOf(picture_).copy(); }

void PicBox::show(picture::Image frame) {
    scaled_ = QImage();  // a view of the picture it replaces
    picture_ = std::move(frame);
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
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor::fromRgb(kFrameColour));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = innerRect();
    if (picture_.isNull() || inner.isEmpty()) return;
    if (scaled_.size() != inner.size()) {
        // A picture comes at the box's size, drawn as it is (a photo as opaque,
        // which draws fastest); only a box resized since is scaled to.
        const QImage view = viewOf(picture_, picture_.isOpaque());
        scaled_ = picture_.size() == picture::Size{inner.width(), inner.height()}
                      ? view
                      : view.scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    p.drawImage(inner.topLeft(), scaled_);
}

void PicBox::resizeEvent(QResizeEvent*) { scaled_ = QImage(); }

// A press on the picture stays here: it must not reach the canvas beneath.
void PicBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace gui
