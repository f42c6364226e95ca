/*
 * Shows a still picture or plays a GIF, one frame at a time. setPicture decodes the bytes and
 * passes the result to show; for an animated GIF it also keeps the decoder and starts the timer,
 * after which nextFrame and scheduleNextFrame keep each other going. Painting scales the current
 * frame once and reuses that copy until the frame or the size changes.
 */
#include "platform/qt/PicBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/picture/Decoders.h"
#include "platform/picture/Picture.h"
#include "platform/qt/Capture.h"

namespace platform {

PicBox::PicBox(QWidget* parent) : QWidget(parent) {
    // Single shot, because each frame sets its own delay.
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &PicBox::nextFrame);
}

PicBox::~PicBox() = default;

void PicBox::setPicture(SharedBytes bytes) {
    frameTimer_.stop();
    // The old animation reads from bytes_, so it goes before they are replaced.
    animation_.reset();
    bytes_ = std::move(bytes);
    const std::uint8_t* data = bytes_ ? bytes_->data() : nullptr;
    const std::size_t size = bytes_ ? bytes_->size() : 0;
    const QRect inner = innerRect();
    const picture::Size target{inner.width(), inner.height()};
    if (picture::recognise(data, size) != picture::PictureFormat::Gif) {
        show(picture::decodePicture(data, size, target));
        return;
    }
    auto gif = std::make_unique<picture::GifAnimation>(data, size, target);
    if (!gif->advance()) {
        show({});
        return;
    }
    show(gif->canvas());
    // A still GIF needs no decoder any more: its one frame is already in picture_.
    if (!gif->isAnimated()) return;
    animation_ = std::move(gif);
    scheduleNextFrame();
}

// The view shares picture_'s pixels; the copy stays valid when the next frame replaces them.
QImage PicBox::currentImage() const { return viewOf(picture_).copy(); }

void PicBox::show(picture::Image frame) {
    picture_ = std::move(frame);
    // paintEvent compares sizes only, so a new frame of the same size would otherwise show the old
    // pixels.
    scaled_ = QImage();
    update();
}

void PicBox::scheduleNextFrame() {
    frameTimer_.start(animation_->shownDelayMs());
}

void PicBox::nextFrame() {
    if (!animation_) return;
    // After the last frame the animation starts again from the first; it ends
    // only when not even that can be shown.
    if (!animation_->advance()) {
        animation_.reset();
        return;
    }
    show(animation_->canvas());
    scheduleNextFrame();
}

void PicBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor::fromRgb(kFrameColour));
    // drawRect's outline reaches one pixel beyond the given width and height: a box 100 wide
    // passes 99.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = innerRect();
    if (picture_.isNull() || inner.isEmpty()) return;
    if (scaled_.size() != inner.size())
        scaled_ = viewOf(picture_).scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(inner.topLeft(), scaled_);
}

void PicBox::resizeEvent(QResizeEvent*) { scaled_ = QImage(); }

// A press on the picture stays here: it must not reach the canvas beneath.
void PicBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace platform
