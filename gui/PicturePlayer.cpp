#include "gui/PicturePlayer.h"

#include "picture/Picture.h"
#include "picture/Resize.h"

namespace gui {

picture::Size pictureArea(int boxWidth, int boxHeight, double scale) {
    return {scaledLength(boxWidth - 2 * kPictureFrame, scale), scaledLength(boxHeight - 2 * kPictureFrame, scale)};
}

picture::Image PicturePlayer::fitted(const picture::Image& frame, picture::Size inner) {
    if (frame.isNull() || inner.isEmpty() || frame.size() == inner) return frame;
    picture::Image exact = picture::resized(frame, inner);
    if (exact.isNull()) return frame;
    return exact;
}

picture::Image PicturePlayer::load(base::SharedBytes bytes, picture::Size inner,
                                   const std::shared_ptr<const picture::Image>& decoded) {
    animation_.reset();
    ended_ = false;
    inner_ = inner;
    bytes_ = std::move(bytes);
    const std::uint8_t* data = bytes_ ? bytes_->data() : nullptr;
    const std::size_t size = bytes_ ? bytes_->size() : 0;
    auto animation = picture::openAnimation(data, size, inner);
    if (!animation && decoded && decoded->size() == inner) return *decoded;
    // The page shows a white box, without a word, for a picture it cannot show.
    if (!animation) return picture::decodeForBox(data, size, inner).valueOr({});
    if (!animation->advance()) return {};
    picture::Image first = fitted(animation->canvas(), inner_);
    if (animation->isAnimated()) animation_ = std::move(animation);
    return first;
}

picture::Image PicturePlayer::next() {
    if (!animation_) return {};
    if (!animation_->advance()) {
        animation_.reset();
        ended_ = true;
        return {};
    }
    return fitted(animation_->canvas(), inner_);
}

picture::Image PicturePlayer::shownAt(const picture::Image& shown, picture::Size inner) const {
    if (shown.isNull() || shown.size() == inner) return shown;
    if (animation_ || ended_) return fitted(animation_ ? animation_->canvas() : shown, inner);
    // One picture: decoded again for that size, as it was for the box.
    PicturePlayer again;
    picture::Image redone = again.load(bytes_, inner);
    return redone.isNull() ? fitted(shown, inner) : redone;
}

}  // namespace gui
