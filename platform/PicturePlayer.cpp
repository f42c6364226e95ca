/*
 * Turns picture bytes into a first image and, for an animated GIF, keeps the decoder so that
 * next() can give later frames until advance() fails and the decoder is dropped.
 */
#include "platform/PicturePlayer.h"

#include "platform/picture/Picture.h"
#include "platform/picture/PictureFormat.h"

namespace platform {

picture::Image PicturePlayer::load(base::SharedBytes bytes, picture::Size inner) {
    // The old animation goes before the bytes it was built from are replaced.
    animation_.reset();
    bytes_ = std::move(bytes);
    const std::uint8_t* data = bytes_ ? bytes_->data() : nullptr;
    const std::size_t size = bytes_ ? bytes_->size() : 0;
    if (picture::recognise(data, size) != picture::PictureFormat::Gif) return picture::decodePicture(data, size, inner);
    auto gif = std::make_unique<picture::GifAnimation>(data, size, inner);
    if (!gif->advance()) return {};
    picture::Image first = gif->canvas();
    if (gif->isAnimated()) animation_ = std::move(gif);
    return first;
}

picture::Image PicturePlayer::next() {
    if (!animation_) return {};
    if (!animation_->advance()) {
        animation_.reset();
        return {};
    }
    return animation_->canvas();
}

}  // namespace platform
