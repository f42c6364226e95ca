/*
 * Chooses the decoder by what recognise() finds in the bytes and passes the target area on;
 * unrecognised bytes give a null image.
 */
#include "platform/picture/Picture.h"

#include "platform/picture/Decoders.h"
#include "platform/picture/GifAnimation.h"

namespace picture {

Image decodePicture(const std::uint8_t* data, std::size_t size, Size target) {
    switch (recognise(data, size)) {
    case PictureFormat::Bmp: return decodeBmp(data, size, target);
    case PictureFormat::Jpeg: return decodeJpeg(data, size, target);
    case PictureFormat::Icon:
    case PictureFormat::Cursor: return decodeIcon(data, size, target);
    case PictureFormat::Gif: return decodeGifFirstFrame(data, size, target);
    case PictureFormat::Pcx8:
    case PictureFormat::Pcx1: return decodePcx(data, size, target);
    // Named instead of a default, so compilers can warn about a format left out here.
    case PictureFormat::None: break;
    }
    return {};
}

}  // namespace picture
