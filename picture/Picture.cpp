#include "picture/Picture.h"

#include "picture/Decoders.h"
#include "picture/Embedded.h"
#include "picture/GifAnimation.h"
#include "picture/Orientation.h"
#include "picture/Resize.h"

namespace picture {

namespace {

// `toSrgb`: the picture's own profile, when it has one that converts.
Decoded decodeStored(const std::uint8_t* data, std::size_t size, PictureFormat format, Size target, const ToSrgb* toSrgb) {
    switch (format) {
    case PictureFormat::Bmp: return decodeBmp(data, size, target);
    case PictureFormat::Jpeg: return decodeJpeg(data, size, target, toSrgb);
    case PictureFormat::Icon:
    case PictureFormat::Cursor: return decodeIcon(data, size, target);
    case PictureFormat::Gif: return decodeGifFirstFrame(data, size, target);
    case PictureFormat::Pcx8:
    case PictureFormat::Pcx1: return decodePcx(data, size, target);
    case PictureFormat::Png: return decodePng(data, size, target, !toSrgb);
    case PictureFormat::Webp: return decodeWebp(data, size, target);
    case PictureFormat::Heif:
        if constexpr (kShowsHeif) return decodeHeif(data, size, target);
        break;
    case PictureFormat::None: break;
    }
    return notAPictureShown(data, size);
}

}  // namespace

// The pixels as stored, decoded for the target turned the way they lie; their
// colours brought to sRGB at the size they are kept, then turned upright.
Decoded decodePicture(const std::uint8_t* data, std::size_t size, Size target) {
    const PictureFormat format = recognise(data, size);
    const Embedded embedded = readEmbedded(data, size, format);
    const std::shared_ptr<const ToSrgb> toSrgb = ToSrgb::forProfile(embedded.iccProfile);
    Decoded decoded = decodeStored(data, size, format, turned(target, embedded.orientation), toSrgb.get());
    if (!decoded) return decoded;
    if (toSrgb) toSrgb->convert(*decoded);
    const Size stored = decoded->size();
    Image shown = oriented(std::move(*decoded), embedded.orientation);
    if (shown.isNull()) return tooLarge(std::uint64_t(stored.height), std::uint64_t(stored.width));
    return shown;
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
