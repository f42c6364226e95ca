/*
 * Turns picture bytes into the frame a box draws. load chooses between a still picture and an
 * animation, next moves the animation on, and both pass their frame through show, which applies
 * the finish and drops the copy kept for another size. shownAt makes that copy when it is asked
 * for.
 */
#include "gui/PicturePlayer.h"

#include "gui/Scale.h"
#include "picture/Picture.h"
#include "picture/Resize.h"

namespace gui {

picture::Size pictureArea(int boxWidth, int boxHeight, double scale) {
    return {scaledLength(boxWidth - 2 * kPictureFrame, scale), scaledLength(boxHeight - 2 * kPictureFrame, scale)};
}

picture::Image PicturePlayer::fitted(const picture::Image& frame, picture::Size inner) {
    if (frame.isNull() || inner.isEmpty() || frame.size() == inner) return frame;
    picture::Image exact = picture::resized(frame, inner);
    // Without memory for the resized copy the frame comes back at its own size, so callers cannot
    // rely on the result measuring `inner`.
    if (exact.isNull()) return frame;
    return exact;
}

ShownFrame PicturePlayer::finished(picture::Image image) const {
    if (finish_ && !image.isNull()) image = finish_(std::move(image));
    // Opacity is read after the finish, which may remove the alpha, and before the image is moved
    // away.
    const bool opaque = image.isOpaque();
    return {std::move(image), opaque};
}

void PicturePlayer::show(picture::Image image) {
    // This copy was made from the frame now being replaced.
    other_ = {};
    shown_ = finished(std::move(image));
}

bool PicturePlayer::load(base::SharedBytes bytes, picture::Size inner,
                         const std::shared_ptr<const picture::Image>& decoded) {
    // The old animation goes first, as it reads from the bytes that bytes_ is about to let go.
    animation_.reset();
    ended_ = false;
    inner_ = inner;
    bytes_ = std::move(bytes);
    const std::uint8_t* data = bytes_ ? bytes_->data() : nullptr;
    const std::size_t size = bytes_ ? bytes_->size() : 0;
    auto animation = picture::openAnimation(data, size, inner);
    if (!animation && decoded && decoded->size() == inner) {
        show(*decoded);
    } else if (!animation) {
        // The page shows a white box, without a word, for a picture it cannot show.
        show(picture::decodeForBox(data, size, inner).valueOr({}));
    } else if (!animation->advance()) {
        show({});
    } else {
        show(fitted(animation->canvas(), inner_));
        // An animation of a single frame is not kept, so from here on it counts as a still
        // picture.
        if (animation->isAnimated()) animation_ = std::move(animation);
    }
    return !shown_.image.isNull();
}

bool PicturePlayer::next() {
    if (!animation_) return false;
    if (!animation_->advance()) {
        animation_.reset();
        // Remembers that the frame shown may be a later one than loading the bytes again would
        // give.
        ended_ = true;
        return false;
    }
    show(fitted(animation_->canvas(), inner_));
    return true;
}

// The reference points into this player: a new frame, or a call for a third size, changes what it
// holds.
const ShownFrame& PicturePlayer::shownAt(picture::Size inner) {
    if (shown_.image.isNull() || shown_.image.size() == inner) return shown_;
    if (other_.image.size() == inner) return other_;
    picture::Image made;
    // An animation is resized from its current canvas, or from the frame it stopped on; decoding
    // its bytes again would start at the first frame.
    if (animation_ || ended_) {
        made = fitted(animation_ ? animation_->canvas() : shown_.image, inner);
    } else {
        // One picture: loaded again for that size, as it was for the box.
        PicturePlayer again;
        // This second player has no finish, so its frame gets one just once, below.
        again.load(bytes_, inner);
        made = again.shown_.image.isNull() ? fitted(shown_.image, inner) : std::move(again.shown_.image);
    }
    other_ = finished(std::move(made));
    return other_;
}

}  // namespace gui
