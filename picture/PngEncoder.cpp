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

// Lives across the setjmp below and is only reached through a pointer.
struct Session {
    base::Bytes out;
    std::vector<png_byte> row;
    std::string message;
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    static_cast<Session*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length) {
    base::Bytes& out = static_cast<Session*>(png_get_io_ptr(png))->out;
    out.insert(out.end(), data, data + length);
}

void noFlush(png_structp) {}

struct WriteStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    WriteStruct() = default;
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;
    ~WriteStruct() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

}  // namespace

base::Outcome<base::Bytes> encodePng(const Image& image, PngCompression compression) {
    if (image.isNull()) return base::failure("没有可编码的图片。");
    Session session;
    Session* s = &session;
    WriteStruct writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s, onError, onWarning);
    if (!writer.png) return base::failure("无法编码 PNG：内存不足。");
    writer.info = png_create_info_struct(writer.png);
    if (!writer.info) return base::failure("无法编码 PNG：内存不足。");
    png_structp png = writer.png;
    png_infop info = writer.info;
    if (setjmp(png_jmpbuf(png))) return base::failure("无法编码 PNG：" + s->message);
    // A page compresses to about a tenth of its pixels' bytes.
    s->out.reserve(std::size_t(image.width()) * std::size_t(image.height()) / 3);
    png_set_write_fn(png, s, append, noFlush);
    png_set_compression_level(png, compression.level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    s->row.resize(std::size_t(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        const Pixel* from = image.row(y);
        png_byte* to = s->row.data();
        for (int x = 0; x < image.width(); ++x, to += 3) {
            to[0] = png_byte(redOf(from[x]));
            to[1] = png_byte(greenOf(from[x]));
            to[2] = png_byte(blueOf(from[x]));
        }
        png_write_row(png, s->row.data());
    }
    png_write_end(png, nullptr);
    return std::move(s->out);
}

}  // namespace picture
