#include "gui/qt/PicBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <deque>

#include "gui/qt/Capture.h"

namespace gui {

namespace {

// The rows of a sheet often share one photo, shown in the box of either
// market: the last few smooth scalings are kept, keyed by their source's pixels
// and size, so that a batch scales the photo once a box rather than once a
// page. Comparing the pixels costs a small part of scaling them again.
QImage scaledForBox(const picture::Image& source, QSize size) {
    struct Scaled {
        picture::Image source;
        QImage image;
    };
    static std::deque<Scaled> kept;  // the latest first
    constexpr std::size_t kKept = 4;
    if (source.size() == picture::Size{size.width(), size.height()}) return viewOf(source);  // nothing to scale
    const std::size_t bytes = std::size_t(source.width()) * std::size_t(source.height()) * sizeof(picture::Pixel);
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->image.size() == size && it->source.size() == source.size() &&
            std::memcmp(it->source.data(), source.data(), bytes) == 0) {
            std::rotate(kept.begin(), it, std::next(it));
            return kept.front().image;
        }
    // Premultiplied once here, the picture draws without a conversion on every paint.
    QImage scaled = viewOf(source)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    kept.push_front({source, scaled});
    if (kept.size() > kKept) kept.pop_back();
    return scaled;
}

}  // namespace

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
    picture_ = std::move(frame);
    scaled_ = QImage();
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
    if (scaled_.size() != inner.size())
        scaled_ = scaledForBox(picture_, inner.size());
    p.drawImage(inner.topLeft(), scaled_);
}

void PicBox::resizeEvent(QResizeEvent*) { scaled_ = QImage(); }

// A press on the picture stays here: it must not reach the canvas beneath.
void PicBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace gui
