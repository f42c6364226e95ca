#include "picture/ByteReader.h"
#include "picture/Decoders.h"
#include "picture/PictureFormat.h"

#include <algorithm>
#include <vector>

namespace picture {

namespace {

// The run-length stream of a PCX file. A run may carry on into the next line.
class RunReader {
public:
    RunReader(const std::uint8_t* data, std::size_t at, std::size_t end) : data_(data), at_(at), end_(end) {}

    // The next `count` bytes; false when the data ends first.
    bool read(std::uint8_t* out, std::size_t count) {
        while (count > 0) {
            if (left_ == 0 && !nextRun()) return false;
            const std::size_t n = std::min(count, left_);
            std::fill_n(out, n, value_);
            out += n;
            count -= n;
            left_ -= n;
        }
        return true;
    }
    // Passes over `count` bytes a run at a time, without expanding them: a
    // header may declare lines far longer than the picture needs.
    bool skip(std::size_t count) {
        while (count > 0) {
            if (left_ == 0 && !nextRun()) return false;
            const std::size_t n = std::min(count, left_);
            count -= n;
            left_ -= n;
        }
        return true;
    }

private:
    bool nextRun() {
        // Every run costs at least one byte of the file, so a pass is bounded by its size.
        while (at_ < end_) {
            const std::uint8_t b = data_[at_++];
            if ((b & 0xC0) != 0xC0) {
                value_ = b;
                left_ = 1;
                return true;
            }
            if (at_ >= end_) return false;
            value_ = data_[at_++];
            left_ = b & 0x3F;
            if (left_ > 0) return true;  // an empty run draws nothing
        }
        return false;
    }

    const std::uint8_t* data_;
    std::size_t at_, end_;
    std::size_t left_ = 0;
    std::uint8_t value_ = 0;
};

}  // namespace

Decoded decodePcx(const std::uint8_t* data, std::size_t size, Size target) {
    const PictureFormat format = recognise(data, size);
    if (format != PictureFormat::Pcx8 && format != PictureFormat::Pcx1) return notAPictureShown(data, size);
    ByteReader r(data, size);
    const int xMin = r.u16(4), yMin = r.u16(6), xMax = r.u16(8), yMax = r.u16(10);
    const int planes = r.u8(65);
    const int bytesPerLine = r.u16(66);
    if (!r.ok() || size < 128) return cutShort();
    if (xMax < xMin || yMax < yMin) return damaged();
    const int width = xMax - xMin + 1, height = yMax - yMin + 1;
    const int bits = format == PictureFormat::Pcx8 ? 8 : 1;
    // One plane of palette indexes, or three planes of red, green and blue.
    const bool rgb = bits == 8 && planes == 3;
    if (planes != 1 && !rgb) return notAPictureShown(data, size);
    const int needed = (width * bits + 7) / 8;
    if (!affordable(width, height)) return tooLarge(std::uint64_t(width), std::uint64_t(height));
    if (bytesPerLine < needed) return damaged();

    Pixel palette[256];
    std::size_t end = size;  // where the run-length data stops
    if (format == PictureFormat::Pcx8 && !rgb) {
        // The 256-colour palette closes the file, behind a marker byte.
        if (size < 128 + 769 || data[size - 769] != 0x0C) return cutShort();
        const std::uint8_t* p = data + size - 768;
        for (int i = 0; i < 256; ++i) palette[i] = rgba(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        end = size - 769;
    } else {
        palette[0] = rgba(0, 0, 0);
        palette[1] = rgba(255, 255, 255);
    }

    Downscale out(width, height, target);
    if (!out.ok()) return tooLarge(std::uint64_t(width), std::uint64_t(height));
    RunReader runs(data, 128, end);
    const std::size_t excess = std::size_t(bytesPerLine - needed);
    std::vector<std::uint8_t> line(std::size_t(needed) * planes);
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < planes; ++plane)
            if (!runs.read(line.data() + std::size_t(needed) * plane, std::size_t(needed)) || !runs.skip(excess))
                return cutShort();
        Pixel* dst = out.row(y);
        const std::uint8_t* l = line.data();
        if (rgb) {
            for (int x = 0; x < width; ++x) dst[x] = rgba(l[x], l[needed + x], l[2 * needed + x]);
        } else if (bits == 8) {
            for (int x = 0; x < width; ++x) dst[x] = palette[l[x]];
        } else {
            for (int x = 0; x < width; ++x) dst[x] = palette[(l[x >> 3] >> (7 - (x & 7))) & 1];
        }
        out.rowDone(y);
    }
    return out.take();
}

}  // namespace picture
