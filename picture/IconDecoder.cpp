#include <cstring>
#include <optional>
#include <vector>

#include "picture/ByteReader.h"
#include "picture/Decoders.h"

namespace picture {

namespace {

// One image of an icon or cursor directory, as its own bitmap header describes it.
struct IconImage {
    std::size_t offset = 0, length = 0;
    int width = 0, height = 0, bitsPerPixel = 0;
    std::uint32_t headerSize = 0, colours = 0;
};

// Reads the bitmap header of a directory entry; false for entries that cannot
// be shown (PNG-compressed, compressed bitmaps, odd depths, out of the file).
bool describe(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t length, IconImage& out) {
    ByteReader file(data, size);
    if (!file.has(offset, length) || length < 40) return false;
    ByteReader r(data + offset, length);
    out.offset = offset;
    out.length = length;
    out.headerSize = r.u32(0);
    if (out.headerSize < 40 || out.headerSize > length) return false;
    out.width = r.i32(4);
    const std::int32_t doubled = r.i32(8);  // the colour bitmap and its mask, one above the other
    out.bitsPerPixel = r.u16(14);
    out.colours = r.u32(32);
    if (!r.ok() || r.u32(16) != 0 || doubled <= 0 || doubled % 2 != 0) return false;
    out.height = doubled / 2;
    switch (out.bitsPerPixel) {
    case 1: case 4: case 8: case 24: case 32: break;
    default: return false;
    }
    return affordable(out.width, out.height);
}

bool better(const IconImage& a, const IconImage& b) {
    const std::int64_t areaA = std::int64_t(a.width) * a.height, areaB = std::int64_t(b.width) * b.height;
    if (areaA != areaB) return areaA > areaB;
    return a.bitsPerPixel > b.bitsPerPixel;
}

// The best image of the directory: the largest, then the deepest colour. What
// the others were tells why, when none is shown.
base::Outcome<IconImage> bestImage(const std::uint8_t* data, std::size_t size, ByteReader& r, int count) {
    IconImage best;
    bool found = false;
    int pngs = 0, cut = 0;
    std::optional<IconImage> huge;
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = 6 + std::size_t(i) * 16;
        if (!r.has(entry, 16)) {
            ++cut;
            break;
        }
        const std::size_t offset = r.u32(entry + 12), length = r.u32(entry + 8);
        IconImage candidate;
        if (!describe(data, size, offset, length, candidate)) {
            if (!r.has(offset, length)) ++cut;
            else if (length >= 8 && std::memcmp(data + offset, "\x89PNG\r\n\x1a\n", 8) == 0) ++pngs;
            else if (candidate.width > 0 && !affordable(candidate.width, candidate.height)) huge = candidate;
            continue;
        }
        if (!found || better(candidate, best)) best = candidate;
        found = true;
    }
    if (found) return best;
    if (cut > 0) return cutShort();
    if (pngs > 0 && pngs == count) return notShown("图标里只有以 PNG 格式保存的图像");
    if (huge) return tooLarge(std::uint64_t(huge->width), std::uint64_t(huge->height));
    return notShown("图标里没有能显示的图像（压缩的，或颜色深度不支持）");
}

}  // namespace

Decoded decodeIcon(const std::uint8_t* data, std::size_t size, Size target) {
    ByteReader r(data, size);
    const int type = r.u16(2);
    const int count = r.u16(4);
    if (!r.ok() || r.u16(0) != 0 || (type != 1 && type != 2) || count == 0) return notAPictureShown(data, size);
    base::Outcome<IconImage> chosen = bestImage(data, size, r, count);
    if (!chosen) return chosen.problem();
    const IconImage& best = *chosen;

    const std::uint8_t* image = data + best.offset;
    Pixel palette[256];
    int paletteSize = 0;
    if (best.bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << best.bitsPerPixel;
        paletteSize = static_cast<int>(best.colours == 0 || best.colours > full ? full : best.colours);
        if (std::size_t(best.headerSize) + std::size_t(paletteSize) * 4 > best.length) return cutShort();
        for (int i = 0; i < paletteSize; ++i) {
            const std::uint8_t* e = image + best.headerSize + i * 4;
            palette[i] = rgba(e[2], e[1], e[0]);
        }
    }
    const std::size_t pixelsAt = best.headerSize + std::size_t(paletteSize) * 4;
    const DibLayout layout{best.width, best.height, best.bitsPerPixel, true};
    const std::int64_t stride = dibStride(best.width, best.bitsPerPixel);
    if (stride * best.height > std::int64_t(best.length - pixelsAt)) return cutShort();

    // A 32-bit icon may carry its own alpha channel; the mask is then redundant.
    bool hasAlpha = false;
    if (best.bitsPerPixel == 32) {
        const std::uint8_t* p = image + pixelsAt;
        for (std::int64_t i = 3; i < stride * best.height && !hasAlpha; i += 4) hasAlpha = p[i] != 0;
    }
    // Otherwise the one-bit mask after the colours marks the transparent pixels;
    // an icon without a whole mask is opaque.
    const std::size_t maskAt = pixelsAt + std::size_t(stride) * best.height;
    const std::int64_t maskStride = dibStride(best.width, 1);
    const bool hasMask = !hasAlpha && maskAt <= best.length && std::int64_t(best.length - maskAt) >= maskStride * best.height;
    RowFinish finish;
    if (hasAlpha) {
        finish = [&](int y, Pixel* row) {
            const std::uint8_t* src = image + pixelsAt + stride * (best.height - 1 - y);
            for (int x = 0; x < best.width; ++x) row[x] = (row[x] & 0x00FFFFFF) | (Pixel(src[4 * x + 3]) << 24);
        };
    } else if (hasMask) {
        finish = [&](int y, Pixel* row) {
            const std::uint8_t* mask = image + maskAt + maskStride * (best.height - 1 - y);
            for (int x = 0; x < best.width; ++x)
                if ((mask[x >> 3] >> (7 - (x & 7))) & 1) row[x] = 0;
        };
    }
    Downscale out(best.width, best.height, target);
    if (!readDibPixels(image + pixelsAt, best.length - pixelsAt, layout, palette, paletteSize, out, finish)) return cutShort();
    return out.take();
}

}  // namespace picture
