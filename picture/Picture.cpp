#include "picture/Picture.h"

#include "picture/Decoders.h"
#include "picture/GifAnimation.h"
#include "picture/Resize.h"

namespace picture {

Decoded decodePicture(const std::uint8_t* data, std::size_t size, Size target) {
    switch (recognise(data, size)) {
    case PictureFormat::Bmp: return decodeBmp(data, size, target);
    case PictureFormat::Jpeg: return decodeJpeg(data, size, target);
    case PictureFormat::Icon:
    case PictureFormat::Cursor: return decodeIcon(data, size, target);
    case PictureFormat::Gif: return decodeGifFirstFrame(data, size, target);
    case PictureFormat::Pcx8:
    case PictureFormat::Pcx1: return decodePcx(data, size, target);
    case PictureFormat::Png: return decodePng(data, size, target);
    case PictureFormat::Webp: return decodeWebp(data, size, target);
    case PictureFormat::None: break;
    }
    return notAPictureShown(data, size);
}

// At the box's very size: a box shows it as it is, and whatever rows share it
// are not scaled again a page. Should the memory for that not be had, the box
// scales what was decoded.
Decoded decodeForBox(const std::uint8_t* data, std::size_t size, Size box) {
    Decoded decoded = decodePicture(data, size, box);
    if (!decoded || box.isEmpty() || decoded->size() == box) return decoded;
    Image exact = resized(*decoded, box);
    if (exact.isNull()) return decoded;
    return exact;
}

}  // namespace picture
