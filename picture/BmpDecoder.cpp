/*
 * Reads bitmaps, from files and from the clipboard, into images. decodeBmp parses the headers,
 * checks size and palette, then lets readDibPixels convert row by row into a Downscale, which
 * yields the result. A clipboard DIB lacks the file header, so one is put before a copy of it and
 * the same decoder runs; its alpha is restored afterwards. Lengths are checked before the raw
 * reads, and sizes are worked out in 64 bits so that large header values don't wrap.
 */
#include <algorithm>
#include <bit>
#include <climits>
#include <optional>
#include <vector>

#include "picture/BitmapEncoder.h"
#include "picture/ByteReader.h"
#include "picture/Decoders.h"

namespace picture {

// Rows are padded to 4 bytes: 10 pixels of 1 bit give (10 + 31) / 32 * 4 = 4. The 64-bit product
// can't overflow for any int width.
std::int64_t dibStride(int width, int bitsPerPixel) {
    return (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

namespace {

// One colour of a bit-field pixel, scaled to 0..255 through a table: a 5-bit
// 31 is 255, not 248. Fields wider than 16 bits are looked up by their top 16.
class FieldScale {
public:
    // The mask must be one unbroken, non-zero run of bits, as validBitFields checks: a zero mask
    // would shift by 32 and divide by zero. For 0x7C00 the shift is 10 and mask_ is 31, so a field
    // of 16 becomes (4080 + 15) / 31 = 132.
    explicit FieldScale(std::uint32_t mask) {
        shift_ = std::countr_zero(mask);
        const int width = std::popcount(mask);
        // Caps the table at 65536 entries: a 20-bit field gives up its lowest 4 bits.
        if (width > 16) shift_ += width - 16;
        mask_ = mask >> shift_;
        table_.resize(std::size_t{mask_} + 1);
        for (std::uint32_t v = 0; v <= mask_; ++v)
            table_[v] = std::uint8_t((std::uint64_t{v} * 255 + mask_ / 2) / mask_);
    }
    int operator()(std::uint32_t pixel) const { return table_[(pixel >> shift_) & mask_]; }

private:
    int shift_ = 0;
    std::uint32_t mask_ = 0;
    std::vector<std::uint8_t> table_;
};

}  // namespace

// True when each mask is a single run of bits inside the pixel and no two overlap. FieldScale
// relies on the first part.
bool validBitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue, int bitsPerPixel) {
    // Shifting a 32-bit 1 by 32 is undefined, so the full width gets its own value.
    const std::uint32_t pixel = bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
    for (const std::uint32_t m : {red, green, blue}) {
        if (m == 0 || (m & ~pixel) != 0) return false;
        const std::uint32_t run = m >> std::countr_zero(m);
        // A run moved down to bit 0 shares no bit with its successor: 0111 & 1000 is 0, while 0101
        // & 0110 leaves 0100.
        if ((run & (run + 1)) != 0) return false;  // scattered bits
    }
    return (red & green) == 0 && (red & blue) == 0 && (green & blue) == 0;
}

// Converts `available` bytes of stored rows into `out`, at full width and one row at a time. False
// means too few bytes, an unusable `out`, bad masks or an unknown depth. Palette and masks are
// used only at the depths that need them.
bool readDibPixels(const std::uint8_t* pixels, std::size_t available, const DibLayout& l, const Pixel* palette,
                   int paletteSize, Downscale& out, const RowFinish& finish) {
    const std::int64_t stride = dibStride(l.width, l.bitsPerPixel);
    // Counts the last row with its padding too, so no read in the loop passes the end.
    if (stride * l.height > static_cast<std::int64_t>(available)) return false;  // truncated
    if (!out.ok()) return false;
    // A pixel may name a colour beyond a shortened palette; it becomes opaque black instead of
    // reading past the entries in use.
    auto colour = [&](unsigned index) { return index < static_cast<unsigned>(paletteSize) ? palette[index] : 0xFF000000u; };
    std::optional<FieldScale> red, green, blue;
    if (l.bitsPerPixel == 16 || l.bitsPerPixel == 32) {
        // Must come before the emplace calls, since FieldScale doesn't check its mask.
        if (!validBitFields(l.redMask, l.greenMask, l.blueMask, l.bitsPerPixel)) return false;
        red.emplace(l.redMask), green.emplace(l.greenMask), blue.emplace(l.blueMask);
    }
    for (int y = 0; y < l.height; ++y) {
        // Rows are read in file order, front to back, whichever way up they are stored.
        const std::uint8_t* row = pixels + stride * y;
        // In a bottom-up bitmap of 3 rows, the first stored row is output row 2.
        const int outY = l.bottomUp ? l.height - 1 - y : y;
        Pixel* dst = out.row(outY);
        switch (l.bitsPerPixel) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            for (int x = 0; x < l.width; ++x) dst[x] = colour((row[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            // Two pixels share a byte, the even x in the upper half: x = 3 is the lower half of
            // byte 1.
            for (int x = 0; x < l.width; ++x) dst[x] = colour((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
            break;
        case 8:
            for (int x = 0; x < l.width; ++x) dst[x] = colour(row[x]);
            break;
        case 16:
            for (int x = 0; x < l.width; ++x) {
                // Put together from single bytes, so it works at any address and byte order.
                const std::uint32_t p = std::uint32_t(row[2 * x]) | std::uint32_t(row[2 * x + 1]) << 8;
                dst[x] = rgba((*red)(p), (*green)(p), (*blue)(p));
            }
            break;
        case 24:
            // Stored as blue, green, red.
            for (int x = 0; x < l.width; ++x) dst[x] = rgba(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            // What the masks leave out, the alpha byte among it, is not shown:
            // the system draws bitmaps the same way.
            for (int x = 0; x < l.width; ++x) {
                const std::uint32_t p = std::uint32_t(row[4 * x]) | std::uint32_t(row[4 * x + 1]) << 8 |
                                        std::uint32_t(row[4 * x + 2]) << 16 | std::uint32_t(row[4 * x + 3]) << 24;
                dst[x] = rgba((*red)(p), (*green)(p), (*blue)(p));
            }
            break;
        default:
            return false;
        }
        // The hook gets the row once all its pixels are set and before rowDone reports it
        // complete.
        if (finish) finish(outY, dst);
        out.rowDone(outY);
    }
    return true;
}

namespace {

// What a bitmap's headers say: where its pixels are and how they are laid out.
struct BmpHeader {
    DibLayout layout;
    // 64 bits wide so that the lowest 32-bit height, -2147483648, can be negated.
    std::int64_t height = 0;  // as written: negative for rows from the top
    // A colour count of 0 stands for the full palette of the depth; the 12-byte header has no such
    // field and leaves it 0.
    std::uint32_t pixelOffset = 0, headerSize = 0, colours = 0;
    int paletteEntrySize = 4;
};

// The information header's fields, of the versions the program reads; why not, else.
base::Outcome<BmpHeader> readBmpHeader(ByteReader& r) {
    BmpHeader h;
    // Offsets count from the start of the file: the information header begins at 14, so its own
    // field at 4 is read at 18.
    h.pixelOffset = r.u32(10);
    h.headerSize = r.u32(14);
    DibLayout& layout = h.layout;
    if (h.headerSize == 12) {  // the old core header: 16-bit sides, three-byte palette entries
        layout.width = r.i16(18);
        h.height = r.i16(20);
        layout.bitsPerPixel = r.u16(24);
        h.paletteEntrySize = 3;
    } else if (h.headerSize == 40 || h.headerSize == 52 || h.headerSize == 56 || h.headerSize == 64 ||
               h.headerSize == 108 || h.headerSize == 124) {
        layout.width = r.i32(18);
        h.height = r.i32(22);
        layout.bitsPerPixel = r.u16(28);
        const std::uint32_t compression = r.u32(30);
        h.colours = r.u32(46);
        if (layout.bitsPerPixel == 16) {
            // Without masks, five bits a colour.
            layout.redMask = 0x7C00, layout.greenMask = 0x03E0, layout.blueMask = 0x001F;
        }
        // Bit fields (with an alpha mask too, 6): uncompressed pixels whose colours
        // sit where the masks say, right behind the 40-byte header or inside a longer one.
        if ((compression == 3 || compression == 6) && (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32)) {
            // Byte 54 is 14 + 40, which fits both cases. Without bit fields, 32-bit pixels keep
            // the masks DibLayout starts with.
            layout.redMask = r.u32(54), layout.greenMask = r.u32(58), layout.blueMask = r.u32(62);
            if (!validBitFields(layout.redMask, layout.greenMask, layout.blueMask, layout.bitsPerPixel))
                return notShown("颜色的位域掩码零散、重叠或为空的位图");
        } else if (compression != 0) {
            // Also reached by compression 3 or 6 at a depth other than 16 or 32, where masks have
            // no meaning.
            return notShown("压缩的位图（RLE 等）");
        }
    } else {
        return notShown("位图的头是不认识的版本（" + std::to_string(h.headerSize) + " 字节）");
    }
    // Asked once for the fields read above, before the depth is judged.
    if (!r.ok()) return cutShort();
    switch (layout.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return notShown("每像素 " + std::to_string(layout.bitsPerPixel) + " 位的位图");
    }
    return h;
}

}  // namespace

// The steps are ordered by what they rely on: headers, then the cost of the size, then palette,
// then the extent of the pixels, and only then the Downscale and the conversion.
Decoded decodeBmp(const std::uint8_t* data, std::size_t size, Size target) {
    ByteReader r(data, size);
    if (r.u8(0) != 'B' || r.u8(1) != 'M') return notAPictureShown(data, size);
    base::Outcome<BmpHeader> header = readBmpHeader(r);
    if (!header) return header.problem();
    DibLayout& layout = header->layout;
    std::int64_t height = header->height;
    // The sign is kept as a flag before it is dropped: positive means the bottom row is stored
    // first.
    layout.bottomUp = height > 0;
    height = height < 0 ? -height : height;
    // The height is still 64-bit here; the cast to int waits until affordable has passed it. A
    // negative width is reported as 0, not as a huge unsigned number.
    if (!affordable(layout.width, height)) return tooLarge(std::uint64_t(std::max(0, layout.width)), std::uint64_t(height));
    layout.height = static_cast<int>(height);

    Pixel palette[256];
    int paletteSize = 0;
    if (layout.bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << layout.bitsPerPixel;
        // An 8-bit file naming 0 or 300 colours is read with 256 entries; one naming 16 has 16,
        // and higher indexes turn black in readDibPixels.
        paletteSize = static_cast<int>(header->colours == 0 || header->colours > full ? full : header->colours);
        const std::size_t at = 14 + std::size_t{header->headerSize};
        const int entry = header->paletteEntrySize;
        // The loop below indexes data directly, so the whole palette must be present first.
        if (!r.has(at, std::size_t(paletteSize) * entry)) return cutShort();
        for (int i = 0; i < paletteSize; ++i) {
            const std::size_t e = at + std::size_t(i) * entry;
            // Entries are blue, green, red; a fourth byte, where the entry has one, is skipped.
            palette[i] = rgba(data[e + 2], data[e + 1], data[e]);
        }
    }
    const std::uint32_t pixelOffset = header->pixelOffset;
    // Must precede the subtraction below: with an offset past the end, size - pixelOffset would
    // wrap to a huge value.
    if (pixelOffset >= size) return cutShort();
    // Turns away a short file before the Downscale is built for it.
    if (dibStride(layout.width, layout.bitsPerPixel) * layout.height > std::int64_t(size - pixelOffset)) return cutShort();
    Downscale out(layout.width, layout.height, target);
    if (!readDibPixels(data + pixelOffset, size - pixelOffset, layout, palette, paletteSize, out)) return cutShort();
    return out.take();
}

// Takes a DIB, which starts at the information header, so offsets here are 14 lower than in
// readBmpHeader. The bytes are copied behind a new file header for decodeBmp, while the alpha is
// read from the original.
Decoded decodeClipboardBitmap(const std::uint8_t* dib, std::size_t size) {
    ByteReader r(dib, size);
    const std::uint32_t headerSize = r.u32(0);
    const int bits = r.u16(14);
    const std::uint32_t compression = r.u32(16), used = r.u32(32);
    if (!r.ok() || headerSize < kBitmapInfoHeader || headerSize > size) return cutShort();
    // The pixels follow the header, the bit fields' masks (after a 40-byte header) and the colour table.
    const std::uint32_t masks = headerSize == kBitmapInfoHeader && compression == 3 ? 12 : 0;
    // At 8 bits or fewer a count of 0 means the full table; above that it means no table at all.
    const std::uint64_t colours = bits <= 8 ? (used ? used : 1u << bits) : used;
    // With a 40-byte header, 8 bits and no count, pixels start at 40 + 4 * 256 = 1064; 32 bits
    // with masks start at 40 + 12 = 52. The sum is 64-bit, so a huge count is caught by the check
    // below instead of wrapping.
    const std::uint64_t pixels = std::uint64_t(headerSize) + masks + 4 * colours;
    if (pixels > size) return cutShort();
    std::vector<std::uint8_t> file(kBitmapFileHeader, 0);
    file[0] = 'B', file[1] = 'M';
    auto put32 = [&](std::size_t at, std::uint64_t v) {
        for (int k = 0; k < 4; ++k) file[at + std::size_t(k)] = std::uint8_t(v >> (8 * k));
    };
    // Capped to what the 32-bit field holds; decodeBmp doesn't read it.
    put32(2, std::min<std::uint64_t>(0xFFFFFFFFu, file.size() + size));
    // Counted from the start of the file, so the new 14 bytes are added: 1064 becomes 1078.
    put32(10, kBitmapFileHeader + pixels);
    file.insert(file.end(), dib, dib + size);
    Decoded decoded = decodeBmp(file.data(), file.size());
    // Only headers of 108 bytes or more are asked for an alpha mask, at byte 52, and only a mask
    // of the top byte counts, since the code below takes byte 3 of each pixel as alpha.
    const bool alphaMask = headerSize >= 108 && bits == 32 && (compression == 0 || compression == 3) && r.u32(52) == 0xFF000000u;
    if (!decoded || !alphaMask) return decoded;
    // The decoder shows bitmaps opaque, as the system draws them; a pasted one keeps its alpha.
    Image& image = *decoded;
    const int width = image.width(), height = image.height();
    const bool bottomUp = std::int32_t(r.u32(8)) > 0;
    // Four bytes a pixel is already a multiple of 4, so these rows have no padding.
    const std::size_t stride = std::size_t(width) * 4;
    if (pixels + stride * std::size_t(height) > size) return decoded;
    bool anyAlpha = false;
    // Stops at the first non-zero alpha byte. If they are all 0, applying them would make the
    // whole picture vanish, so the opaque version is returned instead.
    for (std::size_t i = 0; i < stride * std::size_t(height) && !anyAlpha; i += 4) anyAlpha = dib[pixels + i + 3] != 0;
    if (!anyAlpha) return decoded;
    for (int y = 0; y < height; ++y) {
        // The decoded image has its top row first, so a bottom-up DIB of 3 rows gives the alpha of
        // image row 0 from stored row 2.
        const std::uint8_t* row = dib + pixels + stride * std::size_t(bottomUp ? height - 1 - y : y);
        Pixel* to = image.row(y);
        // Swaps in the stored alpha and leaves the decoded colours as they are.
        for (int x = 0; x < width; ++x) to[x] = (to[x] & 0x00FFFFFFu) | Pixel(row[4 * std::size_t(x) + 3]) << 24;
    }
    return decoded;
}

}  // namespace picture
