/*
 * Writes pictures as 24-bit bitmaps, either as a bare DIB or as a whole file. Both ways share the
 * header and row writers, so their pixels are laid out alike. The file encoder reserves the
 * complete file in start, puts each row in place in encode and gives the buffer away in end, so
 * the calls must come in that order.
 */
#include "picture/BitmapEncoder.h"

#include <new>

namespace picture {

namespace {

// Stores the low byte first whatever the processor's order, and needs no alignment of `at`.
void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

std::size_t dibSize(Size size) {
    return kBitmapInfoHeader + std::size_t(bitmapStride(size.width)) * std::size_t(size.height);
}

// The information header of a DIB of this size, at `h`.
void writeInfoHeader(std::uint8_t* h, Size size) {
    put32(h, kBitmapInfoHeader);
    put32(h + 4, std::uint32_t(size.width));
    put32(h + 8, std::uint32_t(size.height));  // positive: bottom row first
    put16(h + 12, 1);
    put16(h + 14, 24);
    put32(h + 16, 0);  // uncompressed
    put32(h + 20, bitmapStride(size.width) * std::uint32_t(size.height));
    // Resolutions, colours used and important colours stay 0.
}

// Row `y` (from the top) of a picture `size` big, into the DIB at `dib`.
void writeRow(std::uint8_t* dib, Size size, int y, const Pixel* src) {
    // Rows are stored upside down. For 5 by 3 pixels the stride is 16: row 0 goes to byte 40 + 16
    // * 2 = 72 and row 2 to byte 40.
    std::uint8_t* dst =
        dib + kBitmapInfoHeader + std::size_t(bitmapStride(size.width)) * std::size_t(size.height - 1 - y);
    for (int x = 0; x < size.width; ++x) {
        dst[3 * x] = std::uint8_t(blueOf(src[x]));
        dst[3 * x + 1] = std::uint8_t(greenOf(src[x]));
        dst[3 * x + 2] = std::uint8_t(redOf(src[x]));
    }
}

class BitmapRowEncoder final : public RowEncoder {
public:
private:
    base::Done start(Size size) override {
        try {
            // The zeros matter: they are the row padding and the header fields that nobody writes.
            file_.assign(kBitmapFileHeader + dibSize(size), 0);
        } catch (const std::bad_alloc&) {
            return base::problem(base::Problem::Kind::TooLarge, "内存不足，无法编码位图。");
        }
        file_[0] = 'B';
        file_[1] = 'M';
        put32(file_.data() + 2, std::uint32_t(file_.size()));
        // The pixels begin at 14 + 40 = 54, as a 24-bit bitmap has no colour table here.
        put32(file_.data() + 10, kBitmapFileHeader + kBitmapInfoHeader);
        writeInfoHeader(file_.data() + kBitmapFileHeader, size);
        size_ = size;
        return {};
    }

    // y counts within the band while written_ runs on over the whole picture, so bands must arrive
    // from top to bottom.
    base::Done encode(const Image& band, int rows) override {
        for (int y = 0; y < rows; ++y, ++written_)
            writeRow(file_.data() + kBitmapFileHeader, size_, written_, band.row(y));
        return {};
    }

    // Moves the buffer out, so an encoder serves for one picture only.
    base::Outcome<base::Bytes> end() override { return std::move(file_); }

    base::Bytes file_;
    Size size_;
    int written_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeDib(const Image& picture) {
    if (picture.isNull()) return {};
    std::vector<std::uint8_t> dib(dibSize(picture.size()), 0);
    writeInfoHeader(dib.data(), picture.size());
    for (int y = 0; y < picture.height(); ++y) writeRow(dib.data(), picture.size(), y, picture.row(y));
    return dib;
}

std::unique_ptr<RowEncoder> bitmapFileEncoder() { return std::make_unique<BitmapRowEncoder>(); }

// The temporary encoder lives until the full expression ends, which covers the whole encodeWith
// call.
base::Outcome<base::Bytes> encodeBitmapFile(const Image& picture) { return encodeWith(*bitmapFileEncoder(), picture); }

}  // namespace picture
