#pragma once
// A picture of several frames, played in turn: a GIF or a WebP animation. Each
// frame is composed onto a canvas only as large as the box needs, and read from
// the file's bytes when its turn comes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "picture/Image.h"

namespace picture {

class Animation {
public:
    virtual ~Animation() = default;

    // Composes the next frame onto the canvas; after the last frame it starts
    // again from the first. False when no frame could be shown: the first one
    // is broken or cut short.
    virtual bool advance() = 0;
    virtual const Image& canvas() const = 0;
    // The delay of the frame shown, in milliseconds, as stored.
    virtual int delayMs() const = 0;
    // Whether the file holds a second frame (known once the first is shown).
    virtual bool isAnimated() const = 0;

    // How long the frame shown stays up: browsers treat delays under 20 ms as a
    // mistake of the encoder and wait 100 ms instead; so do we, or a box would
    // spin the processor.
    int shownDelayMs() const {
        const int delay = delayMs();
        return delay < 20 ? 100 : delay;
    }
};

// The animation of a GIF or an animated WebP file, decoded to cover `target`
// (empty: full size); null for other bytes (a still WebP among them), or a
// file that is no animation the program can afford. The bytes must outlive it.
std::unique_ptr<Animation> openAnimation(const std::uint8_t* data, std::size_t size, Size target = {});
// Whether the bytes are a GIF or an animated WebP, from their header alone.
bool isAnimation(const std::uint8_t* data, std::size_t size);

}  // namespace picture
