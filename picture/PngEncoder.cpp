/*
 * Packs image rows into 8-bit RGB or RGBA and has libpng compress them into a byte buffer in
 * memory. The base class calls start, then encode for each band, then end, so the header is
 * written first and the bytes leave only at the end. The callbacks and the methods share one
 * Session, which libpng holds by pointer. An error in libpng comes back through onError as a jump
 * into whichever method is running, and that method turns it into a failure.
 */
#include "picture/PngEncoder.h"

#include <csetjmp>
#include <string>
#include <vector>

#include <png.h>

namespace picture {

// zlib's default level and libpng's adaptive row filters: a page's photo
// compresses a third smaller with them than without, its flat parts take no
// filter anyway, and the pages come out within 0.5 % of ImageMagick's.
const PngCompression kPagePng{6, PNG_ALL_FILTERS};

namespace {

// Lives on the heap for the whole encoding and is only reached through a pointer.
struct Session {
    base::Bytes out;
    // One packed row, reused for each row of each band.
    std::vector<png_byte> row;
    std::string message;
};

// Must not return to libpng, so it keeps the text for failed() and then jumps to the setjmp point
// set last.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    static_cast<Session*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length) {
    base::Bytes& out = static_cast<Session*>(png_get_io_ptr(png))->out;
    out.insert(out.end(), data, data + length);
}

// The bytes are already in memory. A null here instead would make libpng fall back to its own
// flush, which treats the io pointer as a FILE.
void noFlush(png_structp) {}

class PngRowEncoder final : public RowEncoder {
public:
    PngRowEncoder(PngCompression compression, PngAlpha alpha)
        : compression_(compression), channels_(alpha == PngAlpha::Kept ? 4 : 3), s_(std::make_unique<Session>()) {}
    PngRowEncoder(const PngRowEncoder&) = delete;
    PngRowEncoder& operator=(const PngRowEncoder&) = delete;
    // The body runs before the members are destroyed, so libpng's structures go before the Session
    // they point to. Either pointer may still be null if start failed early or never ran.
    ~PngRowEncoder() override { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }

private:
    base::Done start(Size size) override {
        Session* s = s_.get();
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, s, onError, onWarning);
        if (!png_) return base::failure("无法编码 PNG：内存不足。");
        info_ = png_create_info_struct(png_);
        if (!info_) return base::failure("无法编码 PNG：内存不足。");
        if (setjmp(png_jmpbuf(png_))) return failed();
        // A page compresses to about a tenth of its pixels' bytes.
        s->out.reserve(std::size_t(size.width) * std::size_t(size.height) / 3);
        png_set_write_fn(png_, s, append, noFlush);
        png_set_compression_level(png_, compression_.level);
        png_set_filter(png_, PNG_FILTER_TYPE_BASE, compression_.filters);
        png_set_IHDR(png_, info_, png_uint_32(size.width), png_uint_32(size.height), 8,
                     channels_ == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png_, info_);
        s->row.resize(std::size_t(size.width) * std::size_t(channels_));
        size_ = size;
        return {};
    }

    base::Done encode(const Image& band, int rows) override {
        Session* s = s_.get();
        // Set again in each method, because a jump into a start that has already returned would be
        // undefined.
        if (setjmp(png_jmpbuf(png_))) return failed();
        for (int y = 0; y < rows; ++y) {
            const Pixel* from = band.row(y);
            png_byte* to = s->row.data();
            for (int x = 0; x < size_.width; ++x, to += channels_) {
                // Channels are written one by one, so the file gets R, G, B order whatever the
                // machine's byte order. With three channels the alpha is left out without
                // blending: a half-transparent red is saved as full red.
                to[0] = png_byte(redOf(from[x]));
                to[1] = png_byte(greenOf(from[x]));
                to[2] = png_byte(blueOf(from[x]));
                if (channels_ == 4) to[3] = png_byte(alphaOf(from[x]));
            }
            png_write_row(png_, s->row.data());
        }
        return {};
    }

    base::Outcome<base::Bytes> end() override {
        if (setjmp(png_jmpbuf(png_))) return failed();
        png_write_end(png_, nullptr);
        // The buffer is moved out, which is sound because finish() lets end() run only once.
        return std::move(s_->out);
    }

    base::Problem failed() {
        return base::failure("无法编码 PNG：" + s_->message);
    }

    PngCompression compression_;
    int channels_;
    std::unique_ptr<Session> s_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    Size size_;
};

}  // namespace

std::unique_ptr<RowEncoder> pngEncoder(PngCompression compression, PngAlpha alpha) {
    return std::make_unique<PngRowEncoder>(compression, alpha);
}

base::Outcome<base::Bytes> encodePng(const Image& image, PngCompression compression, PngAlpha alpha) {
    return encodeWith(*pngEncoder(compression, alpha), image);
}

}  // namespace picture
