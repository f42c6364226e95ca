/*
 * Decodes uncompressed BMP files, and the raw pixel rows of device-independent bitmaps in general.
 * decodeBmp() reads the header into a DibLayout, loads the palette if the depth needs one, and
 * checks sizes before a Downscale is allocated. readDibPixels() then expands one stored row at a
 * time into the buffer Downscale lends it, and hands the row back with rowDone(). A failure at any
 * step gives a null image, never a partial one.
 */
#include <climits>

#include "platform/picture/ByteReader.h"
#include "platform/picture/Decoders.h"

namespace picture {

std::int64_t dibStride(int width, int bitsPerPixel) {
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 used. The 64-bit product keeps wide rows from overflowing.
    return (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

bool readDibPixels(const std::uint8_t* pixels, std::size_t available, const DibLayout& l, const Pixel* palette,
                   int paletteSize, Downscale& out, const RowFinish& finish) {
    const std::int64_t stride = dibStride(l.width, l.bitsPerPixel);
    // This one check covers the whole pixel block, so the loops below read rows without testing
    // bounds again.
    if (stride * l.height > static_cast<std::int64_t>(available)) return false;  // truncated
    if (!out.ok()) return false;
    auto colour = [&](unsigned index) { return index < static_cast<unsigned>(paletteSize) ? palette[index] : 0xFF000000u; };
    const int rs = l.redShift, gs = l.greenShift, bs = l.blueShift;
    for (int y = 0; y < l.height; ++y) {
        // Rows are read in file order, front to back, whichever way up they are stored.
        const std::uint8_t* row = pixels + stride * y;
        // In a bottom-up bitmap of 3 rows, the first stored row is output row 2, so rowDone() then
        // sees descending row numbers.
        const int outY = l.bottomUp ? l.height - 1 - y : y;
        Pixel* dst = out.row(outY);
        switch (l.bitsPerPixel) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            for (int x = 0; x < l.width; ++x) dst[x] = colour((row[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            for (int x = 0; x < l.width; ++x) dst[x] = colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
            break;
        case 8:
            for (int x = 0; x < l.width; ++x) dst[x] = colour(row[x]);
            break;
        case 24:
            // The file stores blue, green, red.
            for (int x = 0; x < l.width; ++x) dst[x] = rgba(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            // The fourth byte of an uncompressed 32-bit bitmap is not alpha.
            for (int x = 0; x < l.width; ++x) {
                const std::uint32_t p = std::uint32_t(row[4 * x]) | std::uint32_t(row[4 * x + 1]) << 8 |
                                        std::uint32_t(row[4 * x + 2]) << 16 | std::uint32_t(row[4 * x + 3]) << 24;
                dst[x] = rgba(int(p >> rs) & 0xFF, int(p >> gs) & 0xFF, int(p >> bs) & 0xFF);
            }
            break;
        default:
            return false;
        }
        // finish may still change the row here, before Downscale adds it to its sums.
        if (finish) finish(outY, dst);
        out.rowDone(outY);
    }
    return true;
}

// The shift of a colour mask that is one whole byte of a 32-bit pixel, or -1.
static int byteShift(std::uint32_t mask) {
    // A mask of 0x00FF0000 gives 16; one that is narrower, wider or straddles two bytes gives -1.
    for (int shift = 0; shift < 32; shift += 8)
        if (mask == 0xFFu << shift) return shift;
    return -1;
}

Image decodeBmp(const std::uint8_t* data, std::size_t size, Size target) {
    ByteReader r(data, size);
    if (r.u8(0) != 'B' || r.u8(1) != 'M') return {};
    const std::uint32_t pixelOffset = r.u32(10);
    const std::uint32_t headerSize = r.u32(14);

    DibLayout layout;
    std::int64_t height = 0;
    int paletteEntrySize = 4;
    std::uint32_t colours = 0;
    if (headerSize == 12) {  // the old core header: 16-bit sides, three-byte palette entries
        layout.width = r.i16(18);
        height = r.i16(20);
        layout.bitsPerPixel = r.u16(24);
        paletteEntrySize = 3;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108 ||
               headerSize == 124) {
        layout.width = r.i32(18);
        height = r.i32(22);
        layout.bitsPerPixel = r.u16(28);
        const std::uint32_t compression = r.u32(30);
        colours = r.u32(46);
        if (compression == 3 && layout.bitsPerPixel == 32) {
            // Bit fields: uncompressed pixels whose colours sit where the masks
            // (right behind the 40-byte header) say. Whole bytes only.
            layout.redShift = byteShift(r.u32(54));
            layout.greenShift = byteShift(r.u32(58));
            layout.blueShift = byteShift(r.u32(62));
            // Two colours sharing one byte are refused as well.
            if (layout.redShift < 0 || layout.greenShift < 0 || layout.blueShift < 0 ||
                layout.redShift == layout.greenShift || layout.redShift == layout.blueShift ||
                layout.greenShift == layout.blueShift)
                return {};
        } else if (compression != 0) {
            return {};  // compressed: not shown
        }
    } else {
        return {};
    }
    if (!r.ok()) return {};
    switch (layout.bitsPerPixel) {
    case 1: case 4: case 8: case 24: case 32: break;
    default: return {};
    }
    // A negative height marks rows stored top-down. Held in 64 bits, even -2147483648 can be
    // negated, and affordable() bounds the result before it is narrowed to int.
    layout.bottomUp = height > 0;
    height = height < 0 ? -height : height;
    if (!affordable(layout.width, height)) return {};
    layout.height = static_cast<int>(height);

    Pixel palette[256];
    int paletteSize = 0;
    if (layout.bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << layout.bitsPerPixel;
        // A count of zero, or one above what the depth can index, means the full table: 16 entries
        // at 4 bits. A smaller count is kept, and pixels beyond it draw black.
        paletteSize = static_cast<int>(colours == 0 || colours > full ? full : colours);
        const std::size_t at = 14 + std::size_t{headerSize};
        // The loop below indexes data directly, so the whole table must be known to lie inside the
        // file first.
        if (!r.has(at, std::size_t(paletteSize) * paletteEntrySize)) return {};
        for (int i = 0; i < paletteSize; ++i) {
            const std::size_t e = at + std::size_t(i) * paletteEntrySize;
            palette[i] = rgba(data[e + 2], data[e + 1], data[e]);
        }
    }
    // Must come before the subtraction below, which would wrap around for an offset beyond the
    // end.
    if (pixelOffset >= size) return {};
    if (dibStride(layout.width, layout.bitsPerPixel) * layout.height > std::int64_t(size - pixelOffset)) return {};
    Downscale out(layout.width, layout.height, target);
    if (!readDibPixels(data + pixelOffset, size - pixelOffset, layout, palette, paletteSize, out)) return {};
    return out.take();
}

}  // namespace picture
