/*
 * Tells a picture's format from its first twelve bytes at most, without checking that the rest
 * decodes, and gives each format a fixed lowercase name.
 */
#include "picture/PictureFormat.h"

#include <cstring>
#include <initializer_list>

namespace picture {

const char* formatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::None: return "none";
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Icon: return "icon";
    case PictureFormat::Cursor: return "cursor";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Pcx8: return "pcx8";
    case PictureFormat::Pcx1: return "pcx1";
    case PictureFormat::Png: return "png";
    case PictureFormat::Webp: return "webp";
    case PictureFormat::Heif: return "heif";
    }
    // Reached only by a value that matches no case, such as one cast from an integer.
    return "?";
}

PictureFormat recognise(const std::uint8_t* d, std::size_t size) {
    // Six bytes cover the tests down to PCX; the longer signatures check size again before they
    // read further.
    if (!d || size < 6) return PictureFormat::None;
    // Tested in this order; the first that fits decides.
    if (d[0] == 'B' && d[1] == 'M') return PictureFormat::Bmp;
    if (d[0] == 0xFF && d[1] == 0xD8) return PictureFormat::Jpeg;
    // An icon or cursor that declares no images is not recognised: 00 00 01 00 00 00 is no icon.
    const bool imageCount = d[4] != 0 || d[5] != 0;
    if (d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0 && imageCount) return PictureFormat::Icon;
    if (d[0] == 0 && d[1] == 0 && d[2] == 2 && d[3] == 0 && imageCount) return PictureFormat::Cursor;
    if (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0) return PictureFormat::Gif;
    // Byte 3 is the bits per pixel of a plane: with 8 any version byte up to 5 passes, with 1 only
    // version 3. The number of planes is left to decodePcx.
    if (d[0] == 0x0A && d[2] == 1) {
        if (d[1] <= 5 && d[3] == 8) return PictureFormat::Pcx8;
        if (d[1] == 3 && d[3] == 1) return PictureFormat::Pcx1;
    }
    if (size >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return PictureFormat::Png;
    // Bytes 4 to 7 hold the RIFF length, which varies from file to file, so they are not compared.
    if (size >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0) return PictureFormat::Webp;
    if (size >= 12 && std::memcmp(d + 4, "ftyp", 4) == 0) {
        // The major brand at bytes 8 to 11 alone decides; the compatible brands after it are not
        // read.
        for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"})
            if (std::memcmp(d + 8, brand, 4) == 0) return PictureFormat::Heif;
    }
    return PictureFormat::None;
}

}  // namespace picture
