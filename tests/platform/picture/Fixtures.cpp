/*
 * Builds small BMP, JPEG, icon, GIF, PCX and PNG pictures as byte vectors from a pixel function.
 * JPEG goes through libjpeg and PNG through Qt; the other formats are written by hand, multi-byte
 * numbers low byte first. The indexed formats call paletteOf to gather the colours in scan order,
 * then indexOf to turn each pixel into its place there, so the pixel function runs more than once
 * for a point and must answer the same each time. dibPixels lays out the rows for both bmp and
 * icon. No state is kept from one call to the next.
 */
#include "Fixtures.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <map>

extern "C" {
#include <jpeglib.h>
}

namespace fixtures {

namespace {

// Overwrites two bytes in place, so b must already reach at + 2. Bits above the sixteenth are
// dropped: 300 is stored as 2C 01.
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

// Colours stand in the order they are first met, row by row. Alpha is forced to opaque, so colours
// that differ in alpha alone share an entry. Once max entries are held, further colours are
// dropped and indexOf gives them entry 0.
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

// Forces alpha just as paletteOf does, or a translucent pixel would not be found. A colour missing
// from the palette falls back to 0.
std::size_t indexOf(const std::vector<std::uint32_t>& palette, std::uint32_t c) {
    const auto it = std::find(palette.begin(), palette.end(), c | 0xFF000000u);
    return it == palette.end() ? 0 : std::size_t(it - palette.begin());
}

// Pixel rows of a device-independent bitmap, bottom row first unless topDown.
Bytes dibPixels(int width, int height, const PixelFn& pixel, int bpp, const std::vector<std::uint32_t>& palette,
                bool topDown, const std::vector<std::uint32_t>& masks = {}) {
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, so 12 bytes for 9 of data. The padding stays zero.
    const std::size_t stride = (std::size_t(width) * bpp + 31) / 32 * 4;
    Bytes out(stride * height, 0);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        std::uint8_t* d = out.data() + stride * row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixel(x, y);
            switch (bpp) {
            // The leftmost pixel takes the highest bit: x = 10 lands in byte 1, shifted by 5. The
            // |= relies on the buffer starting at zero.
            case 1: d[x / 8] |= std::uint8_t(indexOf(palette, c) << (7 - x % 8)); break;
            // An even x takes the upper half of the byte, an odd x the lower.
            case 4: d[x / 2] |= std::uint8_t(indexOf(palette, c) << (x % 2 ? 0 : 4)); break;
            case 8: d[x] = std::uint8_t(indexOf(palette, c)); break;
            // Stored blue, green, red; alpha has no place here and is lost.
            case 24: d[3 * x] = c & 0xFF; d[3 * x + 1] = (c >> 8) & 0xFF; d[3 * x + 2] = (c >> 16) & 0xFF; break;
            case 32: {
                std::uint32_t v = c;
                if (!masks.empty()) {
                    // Each channel moved to where its mask says.
                    v = 0;
                    // Shifts of red, green, blue and alpha within 0xAARRGGBB, in the order the
                    // masks are given. A red mask of 0x000000FF has no trailing zeros, so red
                    // moves from bit 16 to bit 0. A zero mask is skipped below, since
                    // __builtin_ctz is undefined for 0.
                    const int from[4] = {16, 8, 0, 24};
                    for (std::size_t m = 0; m < masks.size() && m < 4; ++m)
                        if (masks[m]) v |= (((c >> from[m]) & 0xFF) << __builtin_ctz(masks[m])) & masks[m];
                }
                for (int i = 0; i < 4; ++i) d[4 * x + i] = (v >> (8 * i)) & 0xFF;
                break;
            }
            default: break;
            }
        }
    }
    return out;
}

}  // namespace

// With an odd width the middle column is blue: for width 5 the columns 0 and 1 are red, 2 to 4
// blue.
std::uint32_t halves(int x, int, int width) { return x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu; }

// Everything before the pixels is sized and zeroed first, then filled in at fixed offsets; a field
// that is not written therefore reads as 0. The pixels are appended last, which is why their start
// can be computed up front.
Bytes bmp(int width, int height, const PixelFn& pixel, BmpOptions o) {
    const bool paletted = o.bitsPerPixel <= 8;
    auto palette = paletted ? paletteOf(width, height, pixel, std::size_t(1) << o.bitsPerPixel)
                            : std::vector<std::uint32_t>{};
    // The 12-byte header has no field for the number of colours, so a reader expects all of them:
    // at 4 bits the palette is padded with black to 16 entries.
    if (paletted && o.headerSize == 12) palette.resize(std::size_t(1) << o.bitsPerPixel, 0xFF000000u);  // always full
    // Core-header entries are blue, green, red; the later headers add a fourth byte, which stays
    // zero.
    const int entrySize = o.headerSize == 12 ? 3 : 4;
    const Bytes pixels = dibPixels(width, height, pixel, o.bitsPerPixel, palette, o.topDown, o.masks);
    // After a 40-byte header the masks are extra bytes that push the pixels back: three masks give
    // 14 + 40 + 12 = 66. A longer header has room for them inside itself, at the same offset 54,
    // so nothing is added.
    const std::size_t maskBytes = o.headerSize == 40 ? o.masks.size() * 4 : 0;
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
        // A negative height tells the reader that the top row comes first, so it has to agree with
        // the row order dibPixels was given.
        put32(b, 22, std::uint32_t(o.topDown ? -height : height));
        put16(b, 26, 1);
        put16(b, 28, unsigned(o.bitsPerPixel));
        put32(b, 30, o.compression);
        put32(b, 34, std::uint32_t(pixels.size()));
        // The palette may be shorter than the bit depth allows, and this count says so: two
        // colours at 8 bits take 8 bytes, not 1024.
        put32(b, 46, std::uint32_t(palette.size()));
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
Bytes encodeJpeg(int width, int height, const PixelFn& pixel, bool grey, int quality, int planes) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // Must be set before jpeg_create_compress, which reports its own errors through it. The
    // standard handler ends the process on a fatal error, so no return code is checked below.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null makes jpeg_mem_dest allocate the buffer and grow it as needed. The final
    // pointer and size are known only after jpeg_finish_compress, and the buffer is then ours to
    // free.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    // The input colour space has to be known before jpeg_set_defaults, which chooses the file's
    // colour space and components from it.
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // Lives until the end of the function because libjpeg keeps only a pointer to it; data() is
    // taken after the last push_back, so the pointer stays valid.
    std::vector<jpeg_scan_info> script;
    if (planes < 0) jpeg_simple_progression(&c);
    if (planes > 0) {
        // The first scan holds the DC coefficient whole. Each AC coefficient k then gets one scan
        // for its upper bits and one for each lower bit: with planes = 3 the pairs of previous and
        // current bit position are (0, 2), (2, 1), (1, 0).
        script.push_back({1, {0}, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k) {
            script.push_back({1, {0}, k, k, 0, planes - 1});
            for (int al = planes - 2; al >= 0; --al) script.push_back({1, {0}, k, k, al + 1, al});
        }
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    // next_scanline is moved on by jpeg_write_scanlines, which is what ends the loop. All rows
    // must be written before jpeg_finish_compress, which treats missing rows as an error.
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            const std::uint8_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
            // The weights add up to 1000, so white stays 255; pure red gives 255 x 299 / 1000 =
            // 76. Grey uses only the first third of the row buffer.
            if (grey) row[x] = std::uint8_t((r * 299 + g * 587 + bl * 114) / 1000);
            else row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = bl;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Copied out before the buffer is freed.
    Bytes bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

}  // namespace

Bytes jpeg(int width, int height, const PixelFn& pixel, bool grey, int quality) {
    return encodeJpeg(width, height, pixel, grey, quality, 0);
}

Bytes progressiveJpeg(int width, int height, const PixelFn& pixel) {
    return encodeJpeg(width, height, pixel, false, 90, -1);
}

// Values below 1 are raised to 1, because 0 and negative numbers would select the baseline or the
// usual progressive script in encodeJpeg.
Bytes manyScanJpeg(int width, int height, const PixelFn& pixel, int bitPlanes) {
    return encodeJpeg(width, height, pixel, true, 90, bitPlanes < 1 ? 1 : bitPlanes);
}

// The directory is reserved first, 16 bytes an entry, and filled by index as each image is
// appended behind it. An image is a 40-byte header, a palette if it has one, the colour rows and
// then a one-bit mask.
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
        // The height counts the colour rows and the mask rows together: a 16-pixel icon says 32.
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
        // Without alpha the fourth byte of a 32-bit pixel is cleared, which leaves the mask alone
        // to tell what is transparent.
        const PixelFn colour = [&](int x, int y) { return e.bitsPerPixel == 32 && !e.alpha ? e.pixel(x, y) & 0x00FFFFFF : e.pixel(x, y); };
        const Bytes pixels = dibPixels(s, s, colour, e.bitsPerPixel, palette, false);
        dib.insert(dib.end(), pixels.begin(), pixels.end());
        // The mask: set where the pixel is transparent.
        const PixelFn mask = [&](int x, int y) { return (e.pixel(x, y) >> 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u; };
        // With black as entry 0 and white as entry 1, a transparent pixel becomes a set bit: alpha
        // 127 gives 1, alpha 128 gives 0.
        const Bytes maskBits = dibPixels(s, s, mask, 1, {0xFF000000u, 0xFFFFFFFFu}, false);
        dib.insert(dib.end(), maskBits.begin(), maskBits.end());

        const std::size_t entry = 6 + 16 * i;
        // The size has a single byte, in which 0 stands for 256.
        b[entry] = std::uint8_t(s >= 256 ? 0 : s);
        b[entry + 1] = std::uint8_t(s >= 256 ? 0 : s);
        // In a cursor these two fields are the hotspot, here the top left corner; in an icon they
        // are the planes and the bit depth.
        put16(b, entry + 4, cursor ? 0 : 1);
        put16(b, entry + 6, cursor ? 0 : unsigned(e.bitsPerPixel));
        put32(b, entry + 8, std::uint32_t(dib.size()));
        // Read before the image is appended, while the end of b is still the place where this
        // image will start.
        put32(b, entry + 12, std::uint32_t(b.size()));
        b.insert(b.end(), dib.begin(), dib.end());
    }
    return b;
}

// The first frame sets the size of the whole picture, and at(0) throws when there are no frames. A
// third colour met in any frame finds no room in the shared table and is drawn as entry 0.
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
        // sizeof counts the closing zero of the literal, hence the - 1; the zeros inside the
        // literal belong to the data and are kept.
        const char app[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
        b.insert(b.end(), app, app + sizeof app - 1);
    }
    for (const GifFrame& f : frames) {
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
        // 0 and 1 are the colours, 4 clears the table and 5 ends the data. The pixels 0, 1, 1
        // become 4, 0, 1, 4, 1, 5.
        std::vector<int> codes;
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                if (n++ % 2 == 0) codes.push_back(4);
                codes.push_back(int(indexOf(palette, f.pixel(x, y))));
            }
        codes.push_back(5);
        Bytes data;
        std::uint32_t acc = 0;
        int bits = 0;
        // Codes are packed from the lowest bit up: 4, 0, 1 fill nine bits, giving the byte 0x44
        // and one bit carried over to the next.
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
        // Data goes out in blocks led by a length byte, so 255 at most: 600 bytes become 255, 255
        // and 90. A length of 0 closes the list, so no empty block may be written before it.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t len = std::min<std::size_t>(255, data.size() - at);
            b.push_back(std::uint8_t(len));
            b.insert(b.end(), data.begin() + long(at), data.begin() + long(at + len));
        }
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

// Holds the last column and row, not the size: a width of 16 is stored as 15. It is set up for one
// colour plane; pcx24 changes that afterwards.
static Bytes pcxHeader(int width, int height, int version, int bpp, int bytesPerLine) {
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = std::uint8_t(version);
    b[2] = 1;
    b[3] = std::uint8_t(bpp);
    put16(b, 8, unsigned(width - 1));
    put16(b, 10, unsigned(height - 1));
    b[65] = 1;
    put16(b, 66, unsigned(bytesPerLine));
    return b;
}

// A byte with both top bits set is a count, which leaves six bits and so 63 at most. 100 times
// 0x05 becomes FF 05 E5 05. A single value that itself has both top bits set must still be led by
// a count of 1, or it would be read as one.
static void pcxRun(Bytes& b, std::uint8_t value, int count) {
    while (count > 0) {
        const int n = std::min(count, 63);
        if (n > 1 || (value & 0xC0) == 0xC0) {
            b.push_back(std::uint8_t(0xC0 | n));
        }
        b.push_back(value);
        count -= n;
    }
}

// Runs stop at the end of the line given; in pcx24 that line holds three planes, so a run may pass
// from one plane into the next.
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
    // A line has an even number of bytes: width 5 gives 6, the last one zero.
    const int bpl = (width + 1) / 2 * 2;
    Bytes b = pcxHeader(width, height, 5, 8, bpl);
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> line(std::size_t(bpl), 0);
        for (int x = 0; x < width; ++x) line[x] = std::uint8_t(indexOf(palette, pixel(x, y)));
        pcxLine(b, line);
    }
    // Readers look for this marker 769 bytes before the end of the file, so all 256 entries are
    // written even when few are used.
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i < int(palette.size()) ? palette[i] : 0;
        b.push_back((c >> 16) & 0xFF);
        b.push_back((c >> 8) & 0xFF);
        b.push_back(c & 0xFF);
    }
    return b;
}

// extraBytesPerLine lengthens the line of each plane beyond the picture with zeros: width 5 and 4
// extra give 10 bytes a plane, 30 a line.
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

Bytes pcx1(int width, int height, const PixelFn& pixel) {
    // Whole bytes first, then an even number of them: 17 pixels need 3 bytes and get 4.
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

Bytes png(int width, int height, const PixelFn& pixel) {
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, pixel(x, y));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return Bytes(out.begin(), out.end());
}

Bytes photoLike(int width, int height) {
    // Starts from the same number on each call and advances once a pixel, so the picture is
    // repeatable only because encodeJpeg asks for each point once, row by row.
    std::uint32_t seed = 12345;
    return jpeg(width, height, [&](int x, int y) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so the grain runs from -8 to 7; the clamps keep the sums
        // within a byte.
        const int grain = int(seed >> 28) - 8;
        const int r = std::clamp(x * 255 / width + grain, 0, 255), g = std::clamp(y * 255 / height + grain, 0, 255);
        const int b = std::clamp(128 + ((x / 40 + y / 40) % 2) * 60 + grain, 0, 255);
        return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    });
}

}  // namespace fixtures
