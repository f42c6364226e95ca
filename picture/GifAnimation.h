#pragma once
// GIF pictures and their animation, decoded by our own code. The file is read
// a frame at a time, straight from its bytes, and every frame is composed onto
// a canvas only as large as the box needs (one screen pixel out of each block
// of pixels the box could not show anyway). So an animation of any length, on
// a logical screen of any affordable size, holds about the box's size in memory
// and each frame costs what its own data costs to decode.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/Animation.h"
#include "picture/Image.h"
#include "picture/Refusal.h"

namespace picture {

class GifAnimation final : public Animation {
public:
    // Reads the header; the bytes must outlive the animation. `target` is the
    // area the picture will fill (empty: full size). isValid() is false for
    // bytes that are no GIF the program can afford.
    GifAnimation(const std::uint8_t* data, std::size_t size, Size target = {});

    bool isValid() const { return !canvas_.isNull(); }

    // Each frame is drawn after the last one's disposal.
    bool advance() override;
    // Why the header, or the last frame advance() tried, could not be shown.
    const base::Problem& refusal() const { return refusal_; }
    const Image& canvas() const override { return canvas_; }
    // In steps of 10 ms.
    int delayMs() const override { return delayMs_; }
    bool isAnimated() const override { return animated_; }
    // The repeat count of the NETSCAPE2.0 extension: 0 for for ever, -1 when none is given.
    int loopCount() const { return loopCount_; }

private:
    struct Frame;
    bool readFrame(std::size_t& at, Frame& frame, bool& ended);
    bool draw(const Frame& frame);
    void paintRow(const Frame& frame, const std::vector<std::uint16_t>& line, int screenRow, int count);
    void dispose();

    const std::uint8_t* data_;
    std::size_t size_;
    Size screen_;
    int fx_ = 1, fy_ = 1;  // one screen pixel is kept out of each fx x fy block
    std::size_t firstBlock_ = 0, next_ = 0;
    const std::uint8_t* globalPalette_ = nullptr;
    int globalColours_ = 0;
    Image canvas_, saved_;
    // What the frame shown asked to be done before the next one is drawn.
    int disposal_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int delayMs_ = 0;
    int loopCount_ = -1;
    bool animated_ = false;
    bool restarted_ = false;
    base::Problem refusal_ = cutShort();  // a file that ends before any frame
};

// The first frame alone: what a still picture box shows.
Decoded decodeGifFirstFrame(const std::uint8_t* data, std::size_t size, Size target = {});

}  // namespace picture
