/*
 * Builds picture files in memory, as byte vectors, for tests to decode. Most builders take a
 * function from x and y to a 0xAARRGGBB colour, call it for the pixels they need, and either write
 * the format byte by byte (BMP, ICO, GIF, PCX, a plain PNG) or hand samples to libjpeg, libpng or
 * libwebp. The helpers in the unnamed namespaces do the shared work: palettes, bitmap rows, packed
 * codes, checksums. A second group takes a finished file and returns a copy with a segment or
 * chunk added, or patches its size in place, so a test can chain them: encode first, then add EXIF
 * or a profile. Nothing is kept between calls, and several mistakes in the arguments end the
 * process instead of giving a broken file.
 */
#include "Fixtures.h"

#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

extern "C" {
#include <jpeglib.h>
#include <lcms2.h>
#include <zlib.h>
}

namespace fixtures {

namespace {

// Little-endian, and it overwrites bytes that are already there: the vector must reach past at +
// 1, as nothing here grows it. push16 is the one that appends.
void put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
void push16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

// GIF data as it is stored: blocks of at most 255 bytes, each after its length, then an empty one.
void pushSubBlocks(Bytes& b, const Bytes& data) {
    // 300 bytes become a block of 255, a block of 45 and the closing zero. Empty data gives the
    // closing zero alone, and exactly 255 bytes give one full block before it.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t len = std::min<std::size_t>(255, data.size() - at);
        b.push_back(std::uint8_t(len));
        b.insert(b.end(), data.begin() + long(at), data.begin() + long(at + len));
    }
    b.push_back(0);
}

// Colours in the order they are first met, row by row, with alpha forced to opaque so that two
// pixels differing only in alpha share an entry. Once max entries are held, further colours are
// dropped, and indexOf then maps them to entry 0.
std::vector<std::uint32_t> paletteOf(int width, int height, const PixelFn& pixel, std::size_t max) {
    std::vector<std::uint32_t> palette;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y) | 0xFF000000u;
            if (std::find(palette.begin(), palette.end(), c) == palette.end() && palette.size() < max)
                palette.push_back(c);
        }
    return palette;
}

// Applies the same opaque alpha as paletteOf, or translucent pixels would never be found. A colour
// missing from the palette gives 0, so the result is a valid index as long as the palette has an
// entry.
std::size_t indexOf(const std::vector<std::uint32_t>& palette, std::uint32_t c) {
    const auto it = std::find(palette.begin(), palette.end(), c | 0xFF000000u);
    return it == palette.end() ? 0 : std::size_t(it - palette.begin());
}

// Pixel rows of a device-independent bitmap, bottom row first unless topDown.
Bytes dibPixels(int width, int height, const PixelFn& pixel, int bpp, const std::vector<std::uint32_t>& palette,
                bool topDown, const std::vector<std::uint32_t>& masks = {}) {
    // A bitmap row is padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 words, so 16 bytes with one of padding.
    const std::size_t stride = (std::size_t(width) * bpp + 31) / 32 * 4;
    Bytes out(stride * height, 0);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        std::uint8_t* d = out.data() + stride * row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            switch (bpp) {
            // The leftmost pixel goes into the highest bit. OR only works because the buffer
            // starts as zeros, and the index must fit in bpp bits, which holds when the palette
            // was cut to 2^bpp entries.
            case 1: d[x / 8] |= std::uint8_t(indexOf(palette, c) << (7 - x % 8)); break;
            case 4: d[x / 2] |= std::uint8_t(indexOf(palette, c) << (x % 2 ? 0 : 4)); break;
            case 8: d[x] = std::uint8_t(indexOf(palette, c)); break;
            case 24: d[3 * x] = c & 0xFF; d[3 * x + 1] = (c >> 8) & 0xFF; d[3 * x + 2] = (c >> 16) & 0xFF; break;
            case 16:
            case 32: {
                // 32 bits without masks store the pixel unchanged, which puts blue, green, red and
                // alpha in that byte order.
                std::uint32_t v = c;
                // Each channel scaled to its mask's width and moved to where it says;
                // 16 bits without masks: five bits a colour.
                const std::vector<std::uint32_t> fields =
                    !masks.empty() ? masks : bpp == 16 ? std::vector<std::uint32_t>{0x7C00, 0x03E0, 0x001F}
                                                       : std::vector<std::uint32_t>{};
                if (!fields.empty()) {
                    v = 0;
                    // Where each channel sits in the source pixel, in the order the masks are
                    // listed: red, green, blue, alpha.
                    const int from[4] = {16, 8, 0, 24};
                    for (std::size_t m = 0; m < fields.size() && m < 4; ++m) {
                        // A mask of zero means the channel is not stored. It has to be skipped
                        // before the next line, since __builtin_ctz is undefined for 0.
                        if (!fields[m]) continue;
                        const int shift = __builtin_ctz(fields[m]);
                        const std::uint64_t max = fields[m] >> shift;
                        // Scales 0..255 to 0..max with rounding: 128 in a five-bit field is (128 *
                        // 31 + 127) / 255 = 16, and 255 gives the full 31. The 64-bit max keeps
                        // the product from overflowing under a wide mask. The division happens
                        // before the shift, which then moves the result into place.
                        v |= std::uint32_t((((c >> from[m]) & 0xFF) * max + 127) / 255 << shift) & fields[m];
                    }
                }
                for (int i = 0; i < bpp / 8; ++i) d[bpp / 8 * x + i] = (v >> (8 * i)) & 0xFF;
                break;
            }
            default: break;
            }
        }
    }
    return out;
}

}  // namespace

// With an odd width the right half is the larger: 5 pixels are 2 red and 3 blue.
std::uint32_t halves(int x, int, int width) { return x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu; }

// Lays out file header, info header, masks, palette and pixels. The sizes are worked out first, so
// the front part can be allocated as zeros and filled by position; fields not written here stay 0.
Bytes bmp(int width, int height, const PixelFn& pixel, BmpOptions o) {
    const bool paletted = o.bitsPerPixel <= 8;
    auto palette = paletted ? paletteOf(width, height, pixel, std::size_t(1) << o.bitsPerPixel)
                            : std::vector<std::uint32_t>{};
    // The 12-byte header has no field for the number of colours, so a reader takes the table to
    // hold 2^bits entries. Opaque black fills the rest.
    if (paletted && o.headerSize == 12) palette.resize(std::size_t(1) << o.bitsPerPixel, 0xFF000000u);  // always full
    const int entrySize = o.headerSize == 12 ? 3 : 4;
    const Bytes pixels = dibPixels(width, height, pixel, o.bitsPerPixel, palette, o.topDown, o.masks);
    // Only after a 40-byte header do the masks take space of their own. A longer header holds them
    // inside itself, so it must be long enough for them.
    const std::size_t maskBytes = o.headerSize == 40 ? o.masks.size() * 4 : 0;
    // Where the pixels start: an 8-bit picture of two colours with a 40-byte header has them at 14
    // + 40 + 0 + 2 * 4 = 62.
    const std::size_t offset = 14 + o.headerSize + maskBytes + palette.size() * entrySize;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(offset + pixels.size()));
    put32(b, 10, std::uint32_t(offset));
    put32(b, 14, std::uint32_t(o.headerSize));
    if (o.headerSize == 12) {
        put16(b, 18, unsigned(width));
        put16(b, 20, unsigned(height));
        put16(b, 22, 1);
        put16(b, 24, unsigned(o.bitsPerPixel));
    } else {
        put32(b, 18, std::uint32_t(width));
        // A negative height is how the format says that the first stored row is the top one. It
        // must agree with the order dibPixels used.
        put32(b, 22, std::uint32_t(o.topDown ? -height : height));
        put16(b, 26, 1);
        put16(b, 28, unsigned(o.bitsPerPixel));
        put32(b, 30, o.compression);
        put32(b, 34, std::uint32_t(pixels.size()));
        put32(b, 46, std::uint32_t(palette.size()));
        // 54 is 14 + 40, so the same position serves both cases: just behind a 40-byte header, or
        // the mask fields within a longer one. Three masks end at byte 66, the end of a 52-byte
        // header.
        for (std::size_t m = 0; m < o.masks.size(); ++m) put32(b, 54 + 4 * m, o.masks[m]);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t e = 14 + o.headerSize + i * entrySize;
        b[e] = palette[i] & 0xFF;
        b[e + 1] = (palette[i] >> 8) & 0xFF;
        b[e + 2] = (palette[i] >> 16) & 0xFF;
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

namespace {

// `planes`: 0 for a baseline picture; -1 for libjpeg's usual progressive
// script; n > 0 for a grey picture of one scan a coefficient and bit plane,
// 1 + 63 x n scans.
// A JPEG of `components` samples a pixel in `space`, each row filled by `fill`.
Bytes writeJpeg(int width, int height, J_COLOR_SPACE space, int components, int quality, int planes, int restartRows,
                const std::function<void(int y, std::uint8_t* row)>& fill) {
    // Runs libjpeg from start to finish on a memory destination. Its standard error handler exits
    // the process on a fatal error, so no failure is returned to the caller.
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = space;
    // Has to follow the input colour space, from which it picks the stored one, and come before
    // the settings below, since it resets them.
    jpeg_set_defaults(&c);  // CMYK as YCCK, with Adobe's marker
    jpeg_set_quality(&c, quality, TRUE);
    c.restart_in_rows = restartRows;
    // Declared out here because libjpeg keeps only a pointer to the script, which must stay alive
    // and unmoved until the compression is finished.
    std::vector<jpeg_scan_info> script;
    if (planes < 0) jpeg_simple_progression(&c);
    if (planes > 0) {
        // The fields are the number of components, their indexes, the first and last coefficient,
        // then the bit position of the previous scan and of this one. This first scan sends the DC
        // coefficient whole; AC coefficients must come after it.
        script.push_back({1, {0}, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k) {
            // The first scan of coefficient k leaves out its lowest planes - 1 bits, and the loop
            // below sends them one at a time, from high to low. With planes = 2 that is (0, 1) and
            // then (1, 0), two scans a coefficient and 127 in all.
            script.push_back({1, {0}, k, k, 0, planes - 1});
            for (int al = planes - 2; al >= 0; --al) script.push_back({1, {0}, k, k, al + 1, al});
        }
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * std::size_t(components));
    while (c.next_scanline < c.image_height) {
        // The same row buffer is refilled for each line, so fill must write all its samples. The
        // call to jpeg_write_scanlines moves next_scanline on and so ends the loop.
        fill(int(c.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The pointer and size are final only after jpeg_finish_compress. The library allocated the
    // buffer with malloc and leaves it to the caller, so it is copied and then freed.
    Bytes bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

// Turns the pixel function into rows for writeJpeg and ignores alpha. It asks for each pixel once,
// row by row from the top left; photoLike depends on that order.
Bytes encodeJpeg(int width, int height, const PixelFn& pixel, bool grey, int quality, int planes, int restartRows = 0) {
    return writeJpeg(width, height, grey ? JCS_GRAYSCALE : JCS_RGB, grey ? 1 : 3, quality, planes, restartRows,
                     [&](int y, std::uint8_t* row) {
                         for (int x = 0; x < width; ++x) {
                             const std::uint32_t p = pixel(x, y);
                             const std::uint8_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                             // Integer luma weights that add up to 1000, rounded down: white stays
                             // 255 and pure green becomes 149.
                             if (grey) row[x] = std::uint8_t((r * 299 + g * 587 + bl * 114) / 1000);
                             else row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = bl;
                         }
                     });
}

}  // namespace

// Rewrites the size in the frame header, baseline (C0) or progressive (C2), and leaves the coded
// data as it was. It looks for the marker byte by byte, not segment by segment, so the segments
// before the frame header must not contain that pair. Without a match nothing changes.
void setJpegSize(Bytes& b, unsigned width, unsigned height) {
    for (std::size_t i = 2; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            // After the marker come two bytes of length and one of precision, then the height
            // before the width, high byte first. 640 x 480 is written as 01 E0 02 80.
            b[i + 5] = std::uint8_t(height >> 8), b[i + 6] = std::uint8_t(height);
            b[i + 7] = std::uint8_t(width >> 8), b[i + 8] = std::uint8_t(width);
            return;
        }
}

// Gives the position of the first start-of-scan marker and, through end if it is not null, the
// position where the coded data begins. Both are 0 when there is no scan, which cannot be mistaken
// for a match because the search starts at 2.
std::size_t firstScanHeader(const Bytes& b, std::size_t* end) {
    for (std::size_t i = 2; i + 3 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            // The stored length counts its own two bytes but not the marker's, hence i + 2. A scan
            // of three components has length 12, so its data starts at i + 14.
            if (end) *end = i + 2 + (std::size_t(b[i + 2]) << 8 | b[i + 3]);
            return i;
        }
    if (end) *end = 0;
    return 0;
}

Bytes jpeg(int width, int height, const PixelFn& pixel, bool grey, int quality) {
    return encodeJpeg(width, height, pixel, grey, quality, 0);
}

// rows counts rows of coding blocks, not of pixels. With libjpeg's default colour subsampling such
// a row is 16 pixels high.
Bytes restartJpeg(int width, int height, const PixelFn& pixel, int rows, bool progressive) {
    return encodeJpeg(width, height, pixel, false, 90, progressive ? -1 : 0, rows);
}

Bytes progressiveJpeg(int width, int height, const PixelFn& pixel) {
    return encodeJpeg(width, height, pixel, false, 90, -1);
}

// Grey, because the script in writeJpeg names component 0 alone. Counts below 1 are raised to 1,
// since 0 and negative values mean another kind of picture there. Three bit planes give 1 + 63 * 3
// = 190 scans.
Bytes manyScanJpeg(int width, int height, const PixelFn& pixel, int bitPlanes) {
    return encodeJpeg(width, height, pixel, true, 90, bitPlanes < 1 ? 1 : bitPlanes);
}

// Reserves the whole directory first and then appends the images one by one, filling in each entry
// when its image's size and position are known.
Bytes icon(const std::vector<IconEntry>& entries, bool cursor) {
    Bytes b(6 + 16 * entries.size(), 0);
    put16(b, 2, cursor ? 2 : 1);
    put16(b, 4, unsigned(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& e = entries[i];
        const int s = e.size;
        const bool paletted = e.bitsPerPixel <= 8;
        const auto palette = paletted ? paletteOf(s, s, e.pixel, std::size_t(1) << e.bitsPerPixel)
                                      : std::vector<std::uint32_t>{};
        Bytes dib(40, 0);
        put32(dib, 0, 40);
        put32(dib, 4, std::uint32_t(s));
        // The height covers the colour rows and the mask rows below them, so it is twice the
        // visible one.
        put32(dib, 8, std::uint32_t(2 * s));
        put16(dib, 12, 1);
        put16(dib, 14, unsigned(e.bitsPerPixel));
        put32(dib, 32, std::uint32_t(palette.size()));
        for (std::uint32_t c : palette) {
            dib.push_back(c & 0xFF);
            dib.push_back((c >> 8) & 0xFF);
            dib.push_back((c >> 16) & 0xFF);
            dib.push_back(0);
        }
        // A 32-bit entry without alpha gets zero in its fourth byte throughout, which leaves the
        // mask as the only record of what is transparent.
        const PixelFn colour = [&](int x, int y) { return e.bitsPerPixel == 32 && !e.alpha ? e.pixel(x, y) & 0x00FFFFFF : e.pixel(x, y); };
        const Bytes pixels = dibPixels(s, s, colour, e.bitsPerPixel, palette, false);
        dib.insert(dib.end(), pixels.begin(), pixels.end());
        // The mask: set where the pixel is transparent.
        const PixelFn mask = [&](int x, int y) { return (e.pixel(x, y) >> 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u; };
        // Alpha below 128 maps to white, entry 1 of this palette, and so to a set bit: 127 is
        // transparent, 128 is not. Mask rows are padded to four bytes too, so a 16-pixel icon has
        // 64 bytes of mask.
        const Bytes maskBits = dibPixels(s, s, mask, 1, {0xFF000000u, 0xFFFFFFFFu}, false);
        dib.insert(dib.end(), maskBits.begin(), maskBits.end());

        const std::size_t entry = 6 + 16 * i;
        // The size has one byte, and 0 stands for 256.
        b[entry] = std::uint8_t(s >= 256 ? 0 : s);
        b[entry + 1] = std::uint8_t(s >= 256 ? 0 : s);
        // In a cursor these two fields are the hot spot, here the top left corner. In an icon they
        // are the planes and the bits per pixel.
        put16(b, entry + 4, cursor ? 0 : 1);
        put16(b, entry + 6, cursor ? 0 : unsigned(e.bitsPerPixel));
        put32(b, entry + 8, std::uint32_t(dib.size()));
        // The image's position is the current end of the file, so this must be read before the
        // insert below.
        put32(b, entry + 12, std::uint32_t(b.size()));
        b.insert(b.end(), dib.begin(), dib.end());
    }
    return b;
}

// A minimal GIF writer: two colours, full frames at the top left, no transparency. The first frame
// sets the screen size, and at() throws when there is none. From the third colour on, pixels are
// drawn as entry 0.
Bytes gif(const std::vector<GifFrame>& frames) {
    const int width = frames.at(0).width, height = frames.at(0).height;
    // One global table of two colours for all frames.
    std::vector<std::uint32_t> palette;
    for (const GifFrame& f : frames)
        for (std::uint32_t c : paletteOf(f.width, f.height, f.pixel, 2))
            if (std::find(palette.begin(), palette.end(), c) == palette.end() && palette.size() < 2) palette.push_back(c);
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    push16(b, unsigned(width));
    push16(b, unsigned(height));
    b.push_back(0x80);  // a global colour table of two entries
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t c = i < int(palette.size()) ? palette[i] : 0xFF000000u;
        b.push_back((c >> 16) & 0xFF);
        b.push_back((c >> 8) & 0xFF);
        b.push_back(c & 0xFF);
    }
    if (frames.size() > 1) {  // loop for ever
        const char app[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
        // The literal already ends with the block's own zero byte, so the terminator that C++ adds
        // is left off.
        b.insert(b.end(), app, app + sizeof app - 1);
    }
    for (const GifFrame& f : frames) {
        // A graphic control block with no disposal and no transparency. Its delay is in hundredths
        // of a second.
        b.insert(b.end(), {0x21, 0xF9, 0x04, 0x00});
        push16(b, unsigned(f.delayCs));
        b.insert(b.end(), {0x00, 0x00});
        b.push_back(0x2C);
        push16(b, 0);
        push16(b, 0);
        push16(b, unsigned(f.width));
        push16(b, unsigned(f.height));
        b.push_back(0);
        // Codes of three bits: a clear code before every two pixels keeps the
        // table from growing, so no compression is needed.
        b.push_back(2);
        std::vector<int> codes;
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                // With a code size of 2 the clear code is 4, the end code is 5 and the first free
                // one is 6. After two pixels a decoder has added only entry 6; a third would add
                // 7, fill the three-bit range and make it read four bits.
                if (n++ % 2 == 0) codes.push_back(4);
                codes.push_back(int(indexOf(palette, f.pixel(x, y))));
            }
        codes.push_back(5);
        Bytes data;
        std::uint32_t acc = 0;
        int bits = 0;
        // Codes are packed from the lowest bit up, across byte borders. For pixels 0, 1 the codes
        // 4, 0, 1 make the first byte 4 | 0 << 3 | 1 << 6 = 0x44, with one bit carried over.
        for (int code : codes) {
            acc |= std::uint32_t(code) << bits;
            bits += 3;
            while (bits >= 8) {
                data.push_back(acc & 0xFF);
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits) data.push_back(acc & 0xFF);
        pushSubBlocks(b, data);
    }
    b.push_back(0x3B);
    return b;
}

// Fills the fixed 128 bytes for run-length coded data. The plane count at byte 65 starts as 1, and
// pcx24 changes it. bytesPerLine is the length of one plane's line and must match what the caller
// encodes.
static Bytes pcxHeader(int width, int height, int version, int bpp, int bytesPerLine) {
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = std::uint8_t(version);
    b[2] = 1;
    b[3] = std::uint8_t(bpp);
    // The header stores the last column and row, not the size: a width of 100 is written as 99.
    // The first ones stay 0.
    put16(b, 8, unsigned(width - 1));
    put16(b, 10, unsigned(height - 1));
    b[65] = 1;
    put16(b, 66, unsigned(bytesPerLine));
    return b;
}

// Writes count copies of value, at most 63 at a time because the count has six bits. Seventy bytes
// of 0x10 become FF 10 C7 10.
static void pcxRun(Bytes& b, std::uint8_t value, int count) {
    while (count > 0) {
        const int n = std::min(count, 63);
        // A byte with its two top bits set would be read as a count, so even a single one needs a
        // count before it: 0xC5 alone is written C1 C5.
        if (n > 1 || (value & 0xC0) == 0xC0) {
            b.push_back(std::uint8_t(0xC0 | n));
        }
        b.push_back(value);
        count -= n;
    }
}

// Encodes one scan line by itself, so no run crosses into the next line. In pcx24 a line is three
// planes long, and a run may pass from one plane to the next.
static void pcxLine(Bytes& b, const std::vector<std::uint8_t>& line) {
    for (std::size_t i = 0; i < line.size();) {
        std::size_t j = i;
        while (j < line.size() && line[j] == line[i]) ++j;
        pcxRun(b, line[i], int(j - i));
        i = j;
    }
}

Bytes pcx8(int width, int height, const PixelFn& pixel) {
    const auto palette = paletteOf(width, height, pixel, 256);
    // Rounded up to an even number of bytes, as PCX lines must be: 5 pixels take 6 bytes, the last
    // of them 0.
    const int bpl = (width + 1) / 2 * 2;
    Bytes b = pcxHeader(width, height, 5, 8, bpl);
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> line(std::size_t(bpl), 0);
        for (int x = 0; x < width; ++x) line[x] = std::uint8_t(indexOf(palette, pixel(x, y)));
        pcxLine(b, line);
    }
    // The marker byte and 256 colours form the last 769 bytes of the file. The table has a fixed
    // length, so missing colours are written as black.
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i < int(palette.size()) ? palette[i] : 0;
        b.push_back((c >> 16) & 0xFF);
        b.push_back((c >> 8) & 0xFF);
        b.push_back(c & 0xFF);
    }
    return b;
}

namespace {

// Writes exactly the given number of entries, in red, green, blue order. Black fills a short
// palette, and colours beyond the count are left out, because a reader relies on the size the
// header declares.
void pushPalette(Bytes& b, const std::vector<std::uint32_t>& palette, int entries) {
    for (int i = 0; i < entries; ++i) {
        const std::uint32_t c = i < int(palette.size()) ? palette[std::size_t(i)] : 0;
        b.insert(b.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
}

// The size field of a colour table: 2^(n+1) entries hold the palette.
int tableBits(std::size_t colours) {
    // Smallest n that fits, up to 7: five colours need 2^(2+1) = 8 entries, so n is 2. The callers
    // turn it back into an entry count with 2 << n.
    int n = 0;
    while ((std::size_t(2) << n) < colours && n < 7) ++n;
    return n;
}

// A GIF's LZW coder: prefix is the code for the longest string matched so far, and table maps a
// code and the index after it to a longer string's code. With a code size of 2, four zeros come
// out as 4 (clear), 0, 6, 0, 5 (end). The indexes must be below 1 << minCodeSize, or they would
// collide with the clear and end codes.
Bytes lzw(const std::vector<std::uint8_t>& indexes, int minCodeSize, bool fillTable) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2, codeSize = minCodeSize + 1;
    Bytes out;
    std::uint32_t acc = 0;
    int bits = 0;
    auto emit = [&](int code) {
        acc |= std::uint32_t(code) << bits;
        bits += codeSize;
        // After this loop fewer than 8 bits are waiting, so a code of up to 12 bits always fits in
        // the 32-bit accumulator.
        while (bits >= 8) {
            out.push_back(std::uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    };
    emit(clear);
    int prefix = -1;
    for (std::uint8_t k : indexes) {
        if (prefix < 0) { prefix = k; continue; }
        const auto it = table.find({prefix, k});
        if (it != table.end()) { prefix = it->second; continue; }
        emit(prefix);
        if (next < 4096) {
            table[{prefix, k}] = next++;
            // Strictly greater, because a decoder adds its entries one code later than this side
            // does. With a code size of 2, the third new entry takes next to 9, while the decoder
            // is at 8 and only now moves to four bits. Comparing with >= would widen too early and
            // garble what follows.
            if (next > (1 << codeSize) && codeSize < 12) ++codeSize;
        } else if (!fillTable) {
            // With all 4096 codes in use, the clear code goes out at the old width and only then
            // is the state reset. When fillTable is set the table is kept as it is, and coding
            // goes on with 12-bit codes and no new entries.
            emit(clear);
            table.clear();
            next = clear + 2;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    // The last matched string has not been written yet. prefix is still -1 only if there were no
    // pixels, and then clear and end are all there is.
    if (prefix >= 0) emit(prefix);
    emit(end);
    if (bits) out.push_back(std::uint8_t(acc));
    return out;
}

}  // namespace

// The full GIF writer: palettes, loop count, placed frames, disposal, transparency and interlacing
// all come from the description, and lzw compresses the pixels. An empty global palette leaves out
// both the table and its flag, so the frames then need palettes of their own.
Bytes gifOf(const GifFile& file) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    push16(b, unsigned(file.width));
    push16(b, unsigned(file.height));
    const int globalBits = tableBits(file.palette.size());
    b.push_back(file.palette.empty() ? 0 : std::uint8_t(0x80 | globalBits));
    b.push_back(0);
    b.push_back(0);
    if (!file.palette.empty()) pushPalette(b, file.palette, 2 << globalBits);
    // A negative count leaves the loop block out altogether, while 0 is written and means looping
    // without end.
    if (file.loopCount >= 0) {
        const char app[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
        b.insert(b.end(), app, app + sizeof app - 1);
        push16(b, unsigned(file.loopCount));
        b.push_back(0);
    }
    for (const GifImage& f : file.images) {
        // The disposal method sits in bits 2 to 4 and the transparency flag in bit 0: method 2
        // with a transparent index gives 2 << 2 | 1 = 9. A negative index turns the flag off, and
        // 0 is written in its place.
        b.insert(b.end(), {0x21, 0xF9, 0x04,
                           std::uint8_t((f.disposal & 7) << 2 | (f.transparent >= 0 ? 1 : 0))});
        push16(b, unsigned(f.delayCs));
        b.insert(b.end(), {std::uint8_t(f.transparent >= 0 ? f.transparent : 0), 0x00});
        b.push_back(0x2C);
        push16(b, unsigned(f.left));
        push16(b, unsigned(f.top));
        push16(b, unsigned(f.width));
        push16(b, unsigned(f.height));
        const int localBits = tableBits(f.localPalette.size());
        // Bit 7 announces a local table, the low three bits give its size and bit 6 marks
        // interlaced rows.
        b.push_back(std::uint8_t((f.localPalette.empty() ? 0 : 0x80 | localBits) | (f.interlaced ? 0x40 : 0)));
        if (!f.localPalette.empty()) pushPalette(b, f.localPalette, 2 << localBits);
        std::vector<std::uint8_t> indexes;
        std::vector<int> rows;
        if (f.interlaced) {
            // Rows in the order of GIF's four passes. For a height of 10 that is 0 8, then 4, then
            // 2 6, then 1 3 5 7 9. Only the order changes: index is still asked for the row's real
            // position.
            static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < f.height; y += kStep[pass]) rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows)
            for (int x = 0; x < f.width; ++x) indexes.push_back(std::uint8_t(f.index(x, y)));
        b.push_back(std::uint8_t(file.minCodeSize));
        const Bytes data = lzw(indexes, file.minCodeSize, file.fillTable);
        pushSubBlocks(b, data);
    }
    b.push_back(0x3B);
    return b;
}

// Unlike pcx8, nothing follows the lines, as the colours are in the planes themselves. The padding
// and extra bytes stay 0 in each plane: a width of 5 with 2 extra bytes gives 8 a plane, so green
// starts at 8 and blue at 16.
Bytes pcx24(int width, int height, const PixelFn& pixel, int extraBytesPerLine) {
    const int bpl = (width + 1) / 2 * 2 + extraBytesPerLine;
    Bytes b = pcxHeader(width, height, 5, 8, bpl);
    b[65] = 3;
    for (int y = 0; y < height; ++y) {
        // One line holds the red plane, then the green, then the blue.
        std::vector<std::uint8_t> line(std::size_t(bpl) * 3, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            line[std::size_t(x)] = (c >> 16) & 0xFF;
            line[std::size_t(bpl + x)] = (c >> 8) & 0xFF;
            line[std::size_t(2 * bpl + x)] = c & 0xFF;
        }
        pcxLine(b, line);
    }
    return b;
}

// One bit a pixel, set for pure white and clear for other colours, whatever the alpha. Twenty
// pixels need 3 bytes, which the rounding to an even count makes 4.
Bytes pcx1(int width, int height, const PixelFn& pixel) {
    const int bpl = ((width + 7) / 8 + 1) / 2 * 2;
    Bytes b = pcxHeader(width, height, 3, 1, bpl);
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> line(std::size_t(bpl), 0);
        for (int x = 0; x < width; ++x)
            if ((pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) line[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        pcxLine(b, line);
    }
    return b;
}

namespace {

// The checksum PNG chunks carry, one bit at a time. Inside this namespace it hides zlib's function
// of the same name, which takes other arguments.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// The length, high byte first, counts the body alone, while the checksum covers the type and the
// body but not the length. That is why from is taken after the length has been written.
void pngChunk(Bytes& b, const char* type, const Bytes& body) {
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(body.size() >> (8 * i)));
    const std::size_t from = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), body.begin(), body.end());
    const std::uint32_t crc = crc32(b.data() + from, b.size() - from);
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(crc >> (8 * i)));
}

}  // namespace

// A real PNG (RGBA, rows stored in uncompressed deflate blocks), written by hand.
Bytes png(int width, int height, const PixelFn& pixel) {
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            raw.insert(raw.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), std::uint8_t(c >> 24)});
        }
    }
    Bytes z{0x78, 0x01};
    // A stored block holds at most 65535 bytes. A 200 x 100 picture has 100 rows of 801 bytes,
    // 80100 in all, and is split into 65535 and 14565. The test for at == 0 lets even empty data
    // produce the final block that deflate requires.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        // The length, low byte first, then its complement, which a decoder compares with it.
        z.insert(z.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        if (raw.empty()) break;
    }
    // Adler-32 over the unpacked bytes, filter bytes included, which closes the zlib stream high
    // byte first. Reducing at each byte keeps both sums far from overflowing.
    std::uint32_t a = 1, b2 = 0;
    for (std::uint8_t v : raw) a = (a + v) % 65521, b2 = (b2 + a) % 65521;
    const std::uint32_t adler = b2 << 16 | a;
    for (int i = 3; i >= 0; --i) z.push_back(std::uint8_t(adler >> (8 * i)));

    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header(13, 0);
    for (int i = 0; i < 4; ++i) header[std::size_t(3 - i)] = std::uint8_t(width >> (8 * i)), header[std::size_t(7 - i)] = std::uint8_t(height >> (8 * i));
    header[8] = 8, header[9] = 6;  // 8 bits, RGBA
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", z);
    pngChunk(out, "IEND", {});
    return out;
}

// Two gradients and a pattern of 40-pixel squares, with noise from a generator of fixed seed. The
// noise depends on how many pixels were asked for before, so the result is repeatable because
// encodeJpeg visits each pixel once in a fixed order.
Bytes photoLike(int width, int height) {
    std::uint32_t seed = 12345;
    return jpeg(width, height, [&](int x, int y) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so the grain runs from -8 to 7. The clamps below keep it
        // from wrapping a channel at either end.
        const int grain = int(seed >> 28) - 8;
        const int r = std::clamp(x * 255 / width + grain, 0, 255), g = std::clamp(y * 255 / height + grain, 0, 255);
        const int b = std::clamp(128 + ((x / 40 + y / 40) % 2) * 60 + grain, 0, 255);
        return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    });
}

// Changes the size a PNG claims without touching its image data. It counts on IHDR being the first
// chunk: width in bytes 16 to 19, height in 20 to 23, checksum in 29 to 32. A vector too short for
// these makes at() throw.
void setPngSize(Bytes& b, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        b.at(std::size_t(19 - i)) = std::uint8_t(width >> (8 * i));
        b.at(std::size_t(23 - i)) = std::uint8_t(height >> (8 * i));
    }
    // Computed after the new size is in place, as otherwise a reader would reject the header for
    // its checksum.
    const std::uint32_t crc = crc32(b.data() + 12, 17);  // the type and the body
    for (int i = 0; i < 4; ++i) b.at(std::size_t(32 - i)) = std::uint8_t(crc >> (8 * i));
}

namespace {

// libpng writes into `out`.
void writeTo(png_structp png, Bytes& out) {
    // libpng keeps the address of out, so the vector must outlive the last write. The final
    // nullptr leaves out a flush function, which memory does not need.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
}

}  // namespace

Bytes pngOf(int width, int height, const PixelFn& pixel, PngOptions options) {
    // A fixture libpng cannot write is a mistake in the test.
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp, png_const_charp message) {
            // A libpng error handler must not return. Ending the process here means the code below
            // needs neither setjmp nor checks.
            std::fprintf(stderr, "pngOf: %s\n", message);
            std::abort();
        },
        nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    writeTo(png, out);
    const int depth = options.bitDepth;
    const int type = options.colour == PngColour::Grey        ? PNG_COLOR_TYPE_GRAY
                     : options.colour == PngColour::GreyAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA
                     : options.colour == PngColour::Rgb       ? PNG_COLOR_TYPE_RGB
                     : options.colour == PngColour::Rgba      ? PNG_COLOR_TYPE_RGB_ALPHA
                                                              : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, type,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::uint32_t> colours;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        // Unlike paletteOf, this keeps alpha, which goes into tRNS, and sets no limit: the colours
        // must fit in 2^depth entries. As pixel is called again when the rows are packed, it must
        // give the same answer for the same point.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::find(colours.begin(), colours.end(), pixel(x, y)) == colours.end()) colours.push_back(pixel(x, y));
        std::vector<png_color> palette;
        std::vector<png_byte> alpha;
        for (std::uint32_t c : colours) {
            palette.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
            alpha.push_back(png_byte(c >> 24));
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    }
    png_write_info(png, info);
    // Samples of `depth` bits, packed from the left of each byte, 16-bit ones big-endian.
    const int channels = type == PNG_COLOR_TYPE_GRAY ? 1 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : type == PNG_COLOR_TYPE_RGB ? 3
                         : type == PNG_COLOR_TYPE_RGB_ALPHA                                 ? 4 : 1;
    // Rounded up to whole bytes and zeroed, since the small samples are ORed in: five grey pixels
    // of one bit take one byte.
    std::vector<Bytes> rows(std::size_t(height), Bytes((std::size_t(width) * std::size_t(channels) * std::size_t(depth) + 7) / 8));
    for (int y = 0; y < height; ++y) {
        std::size_t bit = 0;
        auto put = [&](unsigned value8) {
            // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 255 reaches the full
            // 65535. Below 8 bits only the top bits are kept: 0xAB at depth 4 is 0xA.
            const unsigned value = depth == 16 ? value8 * 257 : value8 >> (8 - std::min(depth, 8));
            Bytes& row = rows[std::size_t(y)];
            if (depth == 16) {
                row[bit / 8] = png_byte(value >> 8);
                row[bit / 8 + 1] = png_byte(value);
            } else {
                // At depth 4 the first sample is shifted by 4 and the second by 0. At depth 8 the
                // shift is always 0.
                row[bit / 8] |= png_byte(value << (8 - depth - int(bit % 8)));
            }
            bit += std::size_t(depth);
        };
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            switch (type) {
            // Grey samples are taken from the green channel, with no weighting, so a grey picture
            // should be given colours with equal channels.
            case PNG_COLOR_TYPE_GRAY: put((c >> 8) & 0xFF); break;
            case PNG_COLOR_TYPE_GRAY_ALPHA: put((c >> 8) & 0xFF), put(c >> 24); break;
            case PNG_COLOR_TYPE_RGB: put((c >> 16) & 0xFF), put((c >> 8) & 0xFF), put(c & 0xFF); break;
            case PNG_COLOR_TYPE_RGB_ALPHA: put((c >> 16) & 0xFF), put((c >> 8) & 0xFF), put(c & 0xFF), put(c >> 24); break;
            default: {
                const unsigned index = unsigned(std::find(colours.begin(), colours.end(), c) - colours.begin());
                Bytes& row = rows[std::size_t(y)];
                row[bit / 8] |= png_byte(index << (8 - depth - int(bit % 8)));
                bit += std::size_t(depth);
            }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    // Takes whole rows for interlaced pictures too and makes the passes itself. The pointers lead
    // into rows, which must not be resized before this.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A picture of zeros whose pixels are never held in memory: a single row is handed in again and
// again, so even a very large size needs little more than its compressed bytes.
Bytes zeroPng(std::uint32_t width, std::uint32_t height, bool interlaced) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    writeTo(png, out);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::vector<png_byte> row(width, 0);
    // Interlacing takes seven passes and a plain picture one. The full row goes in for each line
    // of each pass, and libpng picks out the pixels that belong to the pass.
    for (int pass = 0, passes = png_set_interlace_handling(png); pass < passes; ++pass)
        for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

// Rows follow one another without padding, which is why webp passes width * 4 as the stride.
std::vector<std::uint8_t> bgraOf(int width, int height, const PixelFn& pixel) {
    std::vector<std::uint8_t> bgra;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            bgra.insert(bgra.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), std::uint8_t(c >> 24)});
        }
    return bgra;
}

}  // namespace

// A failed encode returns size 0 and so an empty vector. In lossless mode quality is not used, and
// libwebp's default settings may still change the colours under fully transparent pixels.
Bytes webp(int width, int height, const PixelFn& pixel, bool lossless, int quality) {
    const std::vector<std::uint8_t> bgra = bgraOf(width, height, pixel);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = lossless ? WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &encoded)
                                      : WebPEncodeBGRA(bgra.data(), width, height, width * 4, float(quality), &encoded);
    Bytes out(encoded, encoded + size);
    WebPFree(encoded);
    return out;
}

// Uses libwebp's animation encoder, which may store only the part of a frame that changed.
// webpAnimationOf is the one to use when the placing of the frames matters.
Bytes webpAnimation(int width, int height, const std::vector<WebpFrame>& frames, bool lossless) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = lossless;
    int timestamp = 0;
    for (const WebpFrame& frame : frames) {
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = width;
        picture.height = height;
        picture.use_argb = 1;
        WebPPictureAlloc(&picture);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture.argb[y * picture.argb_stride + x] = frame.pixel(x, y);
        // The encoder takes start times, not durations, so a frame lasts until the next one is
        // added. Durations of 100 and 50 give starts of 0 and 100.
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        timestamp += frame.durationMs;
    }
    // The call without a picture gives the end time, 150 in that example; from it the last frame
    // gets its duration.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    Bytes out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

// The file a muxer holds, the muxer deleted.
static Bytes assembled(WebPMux* mux) {
    WebPData data;
    WebPDataInit(&data);
    if (WebPMuxAssemble(mux, &data) != WEBP_MUX_OK) std::abort();  // a mistake in the test
    Bytes out(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPMuxDelete(mux);
    return out;
}

// Puts lossless frames exactly where the caller says and blends them over the canvas. Offsets
// should be even, since WebP stores them halved.
Bytes webpAnimationOf(int width, int height, const std::vector<WebpPlacedFrame>& frames) {
    WebPMux* mux = WebPMuxNew();
    WebPMuxSetCanvasSize(mux, width, height);
    WebPMuxAnimParams params{.bgcolor = 0xFFFFFFFF, .loop_count = 0};
    WebPMuxSetAnimationParams(mux, &params);
    for (const WebpPlacedFrame& frame : frames) {
        const Bytes still = webp(frame.width, frame.height, frame.pixel, true);
        WebPMuxFrameInfo info{};
        info.bitstream = {still.data(), still.size()};
        info.x_offset = frame.x;
        info.y_offset = frame.y;
        info.duration = frame.durationMs;
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = frame.disposeToBackground ? WEBP_MUX_DISPOSE_BACKGROUND : WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_BLEND;
        // The 1 asks for a copy of the data. It is needed because still is gone at the end of each
        // turn, while the muxer is read only in assembled.
        if (WebPMuxPushFrame(mux, &info, 1) != WEBP_MUX_OK) std::abort();  // a mistake in the test
    }
    return assembled(mux);
}

// Writes a bare TIFF block of 38 bytes, without the Exif prefix that withJpegExif adds. The local
// put16 and put32 append in the chosen byte order and hide the positional ones above. Tests alter
// this block by position, so its layout must stay: directory offset at 4, the orientation's type
// at 24 and its value at 30.
Bytes exifWithOrientation(int orientation, bool bigEndian) {
    Bytes b;
    auto put16 = [&](unsigned v) {
        if (bigEndian) b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    auto put32 = [&](std::uint32_t v) {
        if (bigEndian) put16(v >> 16), put16(v & 0xFFFF);
        else put16(v & 0xFFFF), put16(v >> 16);
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    put32(8);
    put16(2);  // two entries: a resolution unit, then the orientation
    put16(0x0128), put16(3), put32(1), put16(2), put16(0);
    // Tag, type 3 (a 16-bit number), a count of one, then a four-byte value field. A short value
    // fills the first two of those bytes in either byte order, so the zero padding follows it: 6
    // is 06 00 00 00 or 00 06 00 00.
    put16(0x0112), put16(3), put32(1), put16(unsigned(orientation)), put16(0);
    put32(0);
    return b;
}

// Inserts the segment right after the two-byte start marker, ahead of whatever was there, so of
// several insertions the last comes first. The length counts its own two bytes, which limits the
// body to 65533.
Bytes withJpegSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& body) {
    if (body.size() + 2 > 0xFFFF) std::abort();  // a mistake in the test
    Bytes b(jpeg.begin(), jpeg.begin() + 2);
    const std::size_t length = body.size() + 2;
    b.insert(b.end(), {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)});
    b.insert(b.end(), body.begin(), body.end());
    b.insert(b.end(), jpeg.begin() + 2, jpeg.end());
    return b;
}

Bytes withJpegExif(const Bytes& jpeg, const Bytes& exif) {
    Bytes body{'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), exif.begin(), exif.end());
    return withJpegSegment(jpeg, 0xE1, body);
}

Bytes withPngChunk(const Bytes& png, const char* type, const Bytes& body) {
    // The 8-byte signature and the IHDR chunk: 4 of length, 4 of type, 13 of body and 4 of
    // checksum. A chunk put here comes before the palette and the image data, as iCCP and gAMA
    // must.
    constexpr std::size_t kAfterHeader = 8 + 25;
    Bytes chunk;
    const std::uint32_t length = std::uint32_t(body.size());
    chunk.insert(chunk.end(), {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8), std::uint8_t(length)});
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // Skips the four length bytes, which the checksum does not cover.
    const std::uint32_t crc = crc32(chunk.data() + 4, chunk.size() - 4);
    chunk.insert(chunk.end(), {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
    Bytes b(png.begin(), png.begin() + kAfterHeader);
    b.insert(b.end(), chunk.begin(), chunk.end());
    b.insert(b.end(), png.begin() + kAfterHeader, png.end());
    return b;
}

Bytes withWebpChunk(const Bytes& webp, const char* fourcc, const Bytes& body) {
    const WebPData image{webp.data(), webp.size()}, chunk{body.data(), body.size()};
    // The views above only point at the arguments. The 1 in this call and in the next makes the
    // muxer keep copies. assembled deletes the muxer, so it must not be used after that.
    WebPMux* mux = WebPMuxCreate(&image, 1);
    if (!mux || WebPMuxSetChunk(mux, fourcc, &chunk, 1) != WEBP_MUX_OK) std::abort();  // a mistake in the test
    return assembled(mux);
}

// Splits the profile over APP2 segments. pieceSize must not be 0 and may be at most 65519, to
// leave room for the 14-byte heading and the length, and the count has to fit in one byte. An
// empty profile leaves the picture unchanged.
Bytes withJpegProfile(const Bytes& jpeg, const Bytes& profile, std::size_t pieceSize) {
    // Rounded up: 560 bytes in pieces of 187 make 3, the last one 186 long.
    const std::size_t count = (profile.size() + pieceSize - 1) / pieceSize;
    Bytes b = jpeg;
    // Inserted last piece first, each right after the start: they end up in order.
    for (std::size_t i = count; i-- > 0;) {
        // Pieces are numbered from 1, and each also carries the total, so a reader can tell when
        // one is absent.
        Bytes body{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, std::uint8_t(i + 1), std::uint8_t(count)};
        const auto from = profile.begin() + std::ptrdiff_t(i * pieceSize);
        body.insert(body.end(), from, from + std::ptrdiff_t(std::min(pieceSize, profile.size() - i * pieceSize)));
        b = withJpegSegment(b, 0xE2, body);
    }
    return b;
}

Bytes withPngProfile(const Bytes& png, const Bytes& profile) {
    // The worst-case size to allocate. compress replaces it with the real one, to which the buffer
    // is cut so that no stray zeros follow the stream.
    uLongf size = compressBound(uLong(profile.size()));
    Bytes deflated(size);
    if (compress(deflated.data(), &size, profile.data(), uLong(profile.size())) != Z_OK) std::abort();
    deflated.resize(size);
    // The profile's name and its closing zero, then a zero for the compression method, deflate.
    Bytes body{'i', 'c', 'c', 0, 0};
    body.insert(body.end(), deflated.begin(), deflated.end());
    return withPngChunk(png, "iCCP", body);
}

Bytes adobeRgbProfile() {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    // One curve serves all three channels, so it is freed once. It can go before the profile is
    // saved, because the profile holds its own copies.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    // Called with no buffer, this only reports the size needed; the second call fills a vector of
    // that size. saved in the tests works the same way.
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size)) std::abort();  // a mistake in the test
    Bytes b(size);
    cmsSaveProfileToMem(profile, b.data(), &size);
    cmsCloseProfile(profile);
    return b;
}

// ink gives 0xCCMMYYKK with 255 for full ink, but the samples are stored inverted, as JPEGs with
// Adobe's marker have them. Full magenta, 0x00FF0000, goes in as FF 00 FF FF.
Bytes cmykJpeg(int width, int height, const std::function<std::uint32_t(int x, int y)>& ink) {
    return writeJpeg(width, height, JCS_CMYK, 4, 98, 0, 0, [&](int y, std::uint8_t* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = ink(x, y);
            for (int k = 0; k < 4; ++k) row[std::size_t(4 * x + k)] = std::uint8_t(255 - ((v >> (24 - 8 * k)) & 0xFF));
        }
    });
}

namespace {

// CMYK to Lab for the test profile: the inks' sRGB, then Lab by Little CMS.
int halfMagentaSample(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
    // Little CMS passes each grid point as 16-bit values, 65535 being full ink. Magenta is halved
    // on the next line, so full magenta alone gives RGB 1, 0.5, 1, which shows as about 255, 128,
    // 255, where the plain formula gives no green at all.
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - c) * (1 - k), (1 - m / 2) * (1 - k), (1 - y) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(toLab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    // A zero here would stop the sampling.
    return TRUE;
}

}  // namespace

// Builds an output profile from nothing: header fields, a table from CMYK to Lab and a white
// point. Only that direction is written, so the profile can be converted from but not to.
Bytes halfMagentaCmykProfile() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), labProfile = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    // Nine points along each of four inks make 9^4 = 6561 nodes of three values. The sampler is
    // called for each node and uses toLab, which must therefore stay open until the sampling is
    // done.
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(grid, halfMagentaSample, toLab, 0);
    // The pipeline owns the stage from here on, so grid is not freed by itself; cmsPipelineFree
    // releases both.
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, grid);
    cmsWriteTag(profile, cmsSigAToB0Tag, lut);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size)) std::abort();  // a mistake in the test
    Bytes b(size);
    cmsSaveProfileToMem(profile, b.data(), &size);
    cmsPipelineFree(lut);
    cmsCloseProfile(profile);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(labProfile);
    cmsCloseProfile(srgb);
    return b;
}

}  // namespace fixtures
