#pragma once
// What a picture box shows of its bytes: a still picture, or the frames of an
// animation in turn, looping; and the frame shown made once for a box drawn at
// another scale (a page saved larger or smaller than the screen shows it).
// Neutral: each window layer draws the frames and drives the animation with a
// timer of its own system.

#include <functional>
#include <memory>

#include "base/Bytes.h"
#include "gui/WindowDef.h"
#include "picture/Animation.h"
#include "picture/Image.h"

namespace gui {

// The inside of a picture box of that size (at 100 %) drawn at a scale: the
// pixels a picture is decoded for, each side rounded as scaledLength rounds.
picture::Size pictureArea(int boxWidth, int boxHeight, double scale);

// A frame as a box draws it, and whether it has no see-through pixel (it then
// draws fastest as it is).
struct ShownFrame {
    picture::Image image;
    bool opaque = false;
};

class PicturePlayer {
public:
    // What a layer does to every frame before it is shown (the Win32 layer puts
    // it over the box's white, as its drawing calls ignore alpha); none by default.
    using Finish = std::function<picture::Image(picture::Image)>;
    explicit PicturePlayer(Finish finish = {}) : finish_(std::move(finish)) {}

    // Takes the bytes (nothing shown for none) and shows the first frame, or the
    // still picture, at the size of `inner`; nothing when they show nothing.
    // Only where the memory for that size cannot be had is a frame of another.
    // A still picture the caller decoded already at that size (`decoded`) is
    // taken as it is, not decoded again. Whether something is shown.
    bool load(base::SharedBytes bytes, picture::Size inner,
              const std::shared_ptr<const picture::Image>& decoded = nullptr);
    // Whether frames follow the one shown, and how long the one shown stays.
    bool playing() const { return animation_ != nullptr; }
    int delayMs() const { return animation_ ? animation_->shownDelayMs() : 0; }
    // Shows the next frame: after the last, the first again. False, and the
    // playing ends on the frame shown, when not even that can be shown.
    bool next();

    // The frame shown, at the size it was loaded for; a null image for none.
    const ShownFrame& shown() const { return shown_; }
    // The frame shown at the size of another inner area, for a box drawn at
    // another scale: a picture decoded again for that size, an animation's frame
    // resized from its own pixels. Made once and kept until the frame changes,
    // so that a page saved band by band at that scale makes it once.
    const ShownFrame& shownAt(picture::Size inner);
    // The bytes it shows.
    const base::SharedBytes& bytes() const { return bytes_; }

private:
    static picture::Image fitted(const picture::Image& frame, picture::Size inner);
    ShownFrame finished(picture::Image image) const;
    void show(picture::Image image);

    Finish finish_;
    picture::Size inner_;
    base::SharedBytes bytes_;  // what an animation reads its frames from
    std::unique_ptr<picture::Animation> animation_;
    bool ended_ = false;  // an animation that stopped on the frame it showed
    ShownFrame shown_;
    ShownFrame other_;  // the frame shown at another size, made when first asked for
};

}  // namespace gui
