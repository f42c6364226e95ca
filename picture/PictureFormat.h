#pragma once
// Which picture a byte string holds, told from its first bytes alone. Only the
// formats listed here are ever shown; anything else is not.

#include <cstddef>
#include <cstdint>

namespace picture {

// Heif: HEIC and AVIF, told by their file type box; shown where the program
// is built with libheif (showsHeif), refused as another format elsewhere.
enum class PictureFormat { None, Bmp, Jpeg, Icon, Cursor, Gif, Pcx8, Pcx1, Png, Webp, Heif };

#ifdef MOCKSHOT_HEIF
inline constexpr bool kShowsHeif = true;
#else
inline constexpr bool kShowsHeif = false;
#endif

const char* formatName(PictureFormat format);

PictureFormat recognise(const std::uint8_t* data, std::size_t size);

}  // namespace picture
