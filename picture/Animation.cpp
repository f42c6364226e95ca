/*
 * Picks the animation reader by the format recognised from the bytes, and tells whether bytes
 * count as an animation without opening one.
 */
#include "picture/Animation.h"

#include "picture/Decoders.h"
#include "picture/GifAnimation.h"
#include "picture/PictureFormat.h"

namespace picture {

std::unique_ptr<Animation> openAnimation(const std::uint8_t* data, std::size_t size, Size target) {
    switch (recognise(data, size)) {
    case PictureFormat::Gif: {
        auto gif = std::make_unique<GifAnimation>(data, size, target);
        // Construction can't return a failure, so the object is asked afterwards and dropped if it
        // can't play.
        if (!gif->isValid()) return nullptr;
        return gif;
    }
    case PictureFormat::Webp: return openWebpAnimation(data, size, target);
    default: return nullptr;
    }
}

bool isAnimation(const std::uint8_t* data, std::size_t size) {
    switch (recognise(data, size)) {
    // A GIF counts even with a single frame.
    case PictureFormat::Gif: return true;
    case PictureFormat::Webp: return isWebpAnimation(data, size);
    default: return false;
    }
}

}  // namespace picture
