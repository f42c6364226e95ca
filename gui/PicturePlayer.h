#pragma once
// What a picture box shows of its bytes: a still picture, or the frames of an
// animation in turn, looping. Neutral: each window layer draws the frames and
// drives the animation with a timer of its own system.

#include <memory>

#include "base/Bytes.h"
#include "gui/WindowDef.h"
#include "picture/Animation.h"
#include "picture/Image.h"

namespace gui {

// The inside of a picture box of that size (at 100 %) drawn at a scale: the
// pixels a picture is decoded for, each side rounded as scaledLength rounds.
picture::Size pictureArea(int boxWidth, int boxHeight, double scale);

class PicturePlayer {
public:
    // Takes the bytes (nothing shown for none) and gives the first frame, or the
    // still picture, at the size of `inner`; a null image when they show nothing.
    // Only where the memory for that size cannot be had is a frame of another.
    // A still picture the caller decoded already at that size (`decoded`) is
    // taken as it is, not decoded again.
    picture::Image load(base::SharedBytes bytes, picture::Size inner,
                        const std::shared_ptr<const picture::Image>& decoded = nullptr);
    // Whether frames follow the one shown, and how long the one shown stays.
    bool playing() const { return animation_ != nullptr; }
    int delayMs() const { return animation_ ? animation_->shownDelayMs() : 0; }
    // The next frame: after the last, the first again. A null image when not even
    // that can be shown, and the playing ends.
    picture::Image next();
    // What is shown (`shown`, at the size it was given for) at the size of
    // another inner area, for a box drawn at another scale: a picture decoded
    // again for that size, an animation's frame resized from its own pixels.
    picture::Image shownAt(const picture::Image& shown, picture::Size inner) const;
    // The bytes it shows.
    const base::SharedBytes& bytes() const { return bytes_; }

private:
    static picture::Image fitted(const picture::Image& frame, picture::Size inner);

    picture::Size inner_;
    base::SharedBytes bytes_;  // what an animation reads its frames from
    std::unique_ptr<picture::Animation> animation_;
    bool ended_ = false;  // an animation that stopped on the frame it showed
};

}  // namespace gui
