#include "gui/PicturePlayer.h"

#include "picture/Picture.h"
#include "picture/Resize.h"

namespace gui {

picture::Image PicturePlayer::fitted(const picture::Image& frame) const {
    if (frame.isNull() || inner_.isEmpty() || frame.size() == inner_) return frame;
    picture::Image exact = picture::resized(frame, inner_);
    if (exact.isNull()) return frame;
    return exact;
}

picture::Image PicturePlayer::load(base::SharedBytes bytes, picture::Size inner) {
    animation_.reset();
    inner_ = inner;
    bytes_ = std::move(bytes);
    const std::uint8_t* data = bytes_ ? bytes_->data() : nullptr;
    const std::size_t size = bytes_ ? bytes_->size() : 0;
    auto animation = picture::openAnimation(data, size, inner);
    // The page shows a white box, without a word, for a picture it cannot show.
    if (!animation) return picture::decodeForBox(data, size, inner).valueOr({});
    if (!animation->advance()) return {};
    picture::Image first = fitted(animation->canvas());
    if (animation->isAnimated()) animation_ = std::move(animation);
    return first;
}

picture::Image PicturePlayer::next() {
    if (!animation_) return {};
    if (!animation_->advance()) {
        animation_.reset();
        return {};
    }
    return fitted(animation_->canvas());
}

}  // namespace gui
