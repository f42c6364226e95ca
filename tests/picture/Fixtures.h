#pragma once
// Small pictures of every format, made in memory: test fixtures, the fuzzer's
// seeds and the benchmark's input. A pixel function gives 0xAARRGGBB at x, y.

#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;
using PixelFn = std::function<std::uint32_t(int x, int y)>;

// Two colours split down the middle: red on the left, blue on the right.
std::uint32_t halves(int x, int y, int width);

struct BmpOptions {
    int bitsPerPixel = 24;
    bool topDown = false;
    std::uint32_t compression = 0;
    int headerSize = 40;  // 12 for the old core header
    // With compression 3 (bit fields): the red, green and blue masks, then
    // alpha if given. They follow a 40-byte header, or lie inside a larger one.
    std::vector<std::uint32_t> masks;
};
// Palette bitmaps take their palette from the distinct colours of `pixel`.
Bytes bmp(int width, int height, const PixelFn& pixel, BmpOptions options = {});

Bytes jpeg(int width, int height, const PixelFn& pixel, bool grey = false, int quality = 90);
// Writes a new size into a JPEG's frame header, baseline or progressive.
void setJpegSize(Bytes& b, unsigned width, unsigned height);
// Where the header of the first scan (FF DA) starts, and in `end` where it ends; 0 if none.
std::size_t firstScanHeader(const Bytes& b, std::size_t* end = nullptr);
// A colour JPEG with a restart marker after every `rows` rows of blocks (16 pixels at 4:2:0).
Bytes restartJpeg(int width, int height, const PixelFn& pixel, int rows, bool progressive = false);
// libjpeg's usual progressive script: ten scans.
Bytes progressiveJpeg(int width, int height, const PixelFn& pixel);
// A grey progressive JPEG of 1 + 63 x bitPlanes scans: each coefficient alone,
// sent a bit plane at a time. Every scan holds real data.
Bytes manyScanJpeg(int width, int height, const PixelFn& pixel, int bitPlanes);

struct IconEntry {
    int size = 16;
    int bitsPerPixel = 32;
    bool alpha = true;       // 32-bit: use the pixel's alpha; otherwise the mask
    PixelFn pixel;
};
Bytes icon(const std::vector<IconEntry>& entries, bool cursor = false);

struct GifFrame {
    int width = 0, height = 0;
    PixelFn pixel;  // at most two colours
    int delayCs = 10;
};
Bytes gif(const std::vector<GifFrame>& frames);

// A GIF written in full: palettes, places, transparency, disposal, interlace,
// and real LZW codes whose table grows to its 4096 entries.
struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::function<int(int x, int y)> index;  // palette index at x, y of the frame
    std::vector<std::uint32_t> localPalette;  // empty: the global one
    int transparent = -1;
    int disposal = 0;  // 0 or 1 keep, 2 clear to the background, 3 back to before
    bool interlaced = false;
    int delayCs = 10;
};
struct GifFile {
    int width = 0, height = 0;
    std::vector<std::uint32_t> palette;  // global; empty: none
    std::vector<GifImage> images;
    int loopCount = -1;  // -1: no NETSCAPE2.0 extension
    // Once the table is full, go on with 12-bit codes instead of clearing it.
    bool fillTable = false;
    // The LZW minimum code size of every frame: 8 as most encoders write, up to 11 as some do.
    int minCodeSize = 8;
};
Bytes gifOf(const GifFile& file);

Bytes pcx8(int width, int height, const PixelFn& pixel);
Bytes pcx1(int width, int height, const PixelFn& pixel);
// Three planes of 8 bits, no palette; lines padded by `extraBytesPerLine` more than needed.
Bytes pcx24(int width, int height, const PixelFn& pixel, int extraBytesPerLine = 0);  // white where the pixel is white
Bytes png(int width, int height, const PixelFn& pixel);
// A PNG written by libpng, of any colour type and depth. A palette is made of
// the distinct colours (their alpha in tRNS); grey takes the green channel.
enum class PngColour { Grey, GreyAlpha, Rgb, Rgba, Palette };
struct PngOptions {
    PngColour colour = PngColour::Rgba;
    int bitDepth = 8;  // 1, 2, 4, 8 or 16, as the colour type allows
    bool interlaced = false;
};
Bytes pngOf(int width, int height, const PixelFn& pixel, PngOptions options = {});
// A PNG of black grey pixels written a row at a time: a zlib bomb of any size,
// kept small while it is made. Interlaced, it cannot be shown before it is whole.
Bytes zeroPng(std::uint32_t width, std::uint32_t height, bool interlaced = false);
// Writes a new size into a PNG's header, with the header's checksum made right.
void setPngSize(Bytes& b, std::uint32_t width, std::uint32_t height);

// WebP pictures written by libwebp: lossy (alpha kept) or lossless, and an
// animation of frames of one size.
Bytes webp(int width, int height, const PixelFn& pixel, bool lossless = false, int quality = 90);
struct WebpFrame {
    PixelFn pixel;
    int durationMs = 100;
};
Bytes webpAnimation(int width, int height, const std::vector<WebpFrame>& frames, bool lossless = true);
// An animation of frames placed by hand, each lossless in its own rectangle
// (even offsets), blended onto the canvas or given back to the background as
// it says, with a transparent canvas behind them.
struct WebpPlacedFrame {
    int x = 0, y = 0, width = 0, height = 0;
    PixelFn pixel;  // of the frame's own coordinates
    int durationMs = 100;
    bool disposeToBackground = false;
};
Bytes webpAnimationOf(int width, int height, const std::vector<WebpPlacedFrame>& frames);

// A JPEG that compresses like a photo: broad gradients with a fine grain.
Bytes photoLike(int width, int height);

// What a camera or a phone puts beside the pixels. An EXIF block (a TIFF
// header and one directory) holding an Orientation tag, in either byte order.
Bytes exifWithOrientation(int orientation, bool bigEndian = false);
// The same picture with a segment right after its start (JPEG: marker and
// body), a chunk after its header (PNG), or chunks through libwebp's muxer
// (WebP: "EXIF", "ICCP").
Bytes withJpegSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& body);
// An EXIF block in JPEG's APP1, after "Exif\0\0".
Bytes withJpegExif(const Bytes& jpeg, const Bytes& exif);
Bytes withPngChunk(const Bytes& png, const char* type, const Bytes& body);
Bytes withWebpChunk(const Bytes& webp, const char* fourcc, const Bytes& body);
// An ICC profile in each container's own wrapping: JPEG's APP2 pieces of at
// most `pieceSize` bytes, PNG's deflated iCCP.
Bytes withJpegProfile(const Bytes& jpeg, const Bytes& profile, std::size_t pieceSize = 65519);
Bytes withPngProfile(const Bytes& png, const Bytes& profile);
// A CMYK JPEG as print software writes it: YCCK with Adobe's marker, the
// samples inverted (255 meaning no ink). `ink` gives C, M, Y, K at x, y as
// 0xCCMMYYKK, 0 meaning no ink.
Bytes cmykJpeg(int width, int height, const std::function<std::uint32_t(int x, int y)>& ink);
// A print profile for CMYK, made for the tests: each ink takes its share of
// one primary (cyan red, magenta green, yellow blue) and black of all three,
// except that magenta takes only half of the green. `profile` is the ICC file.
Bytes halfMagentaCmykProfile();
// A camera's wide-gamut profile, Adobe RGB (1998): its primaries, D65 white
// and a gamma of 563/256, written by Little CMS.
Bytes adobeRgbProfile();

}  // namespace fixtures
