#include "picture/JpegRows.h"

#include <bit>
#include <csetjmp>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace picture {

namespace {

// libjpeg's error manager, and where its errors jump back to.
struct Errors {
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
};

[[noreturn]] void onError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1); }

// Data that is corrupt or ends early would be patched with grey: it fails instead.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0) onError(cinfo);
}

void silent(j_common_ptr) {}

}  // namespace

// Lives on the heap for as long as the reader and is only reached through a
// pointer, so that its members stay valid when an error jumps back.
struct JpegRows::State {
    Errors errors;  // first: libjpeg's error manager is where its errors are found
    jpeg_decompress_struct cinfo{};
    std::vector<Pixel> scratch;  // a row passed over
    bool failed = false;
};

JpegRows::JpegRows(std::unique_ptr<State> state) : state_(std::move(state)) {}

JpegRows::~JpegRows() { jpeg_destroy_decompress(&state_->cinfo); }

std::unique_ptr<JpegRows> JpegRows::open(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return nullptr;
    auto state = std::make_unique<State>();
    State* s = state.get();
    jpeg_decompress_struct& cinfo = s->cinfo;
    cinfo.err = jpeg_std_error(&s->errors.err);
    s->errors.err.error_exit = onError;
    s->errors.err.emit_message = onMessage;
    s->errors.err.output_message = silent;
    jpeg_create_decompress(&cinfo);
    // From here on the reader owns the libjpeg object and destroys it.
    std::unique_ptr<JpegRows> reader(new JpegRows(std::move(state)));
    if (setjmp(s->errors.jump)) return nullptr;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return nullptr;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK ||
        std::int64_t(cinfo.image_width) * cinfo.image_height > kMaxRowsPixels)
        return nullptr;
    // Straight into the image's 0xAARRGGBB pixels, whatever the byte order.
    cinfo.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&cinfo);
    s->scratch.resize(cinfo.output_width);
    return reader;
}

Size JpegRows::size() const { return {int(state_->cinfo.output_width), int(state_->cinfo.output_height)}; }

int JpegRows::nextRow() const { return int(state_->cinfo.output_scanline); }

bool JpegRows::read(Image& band, int rows) {
    State* s = state_.get();
    if (s->failed || band.width() != int(s->cinfo.output_width) || rows > band.height()) return false;
    if (setjmp(s->errors.jump)) return !(s->failed = true);
    for (int y = 0; y < rows && s->cinfo.output_scanline < s->cinfo.output_height; ++y) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(band.row(y));
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) return !(s->failed = true);
    }
    return true;
}

bool JpegRows::skip(int rows) {
    State* s = state_.get();
    if (s->failed) return false;
    if (setjmp(s->errors.jump)) return !(s->failed = true);
    for (int y = 0; y < rows && s->cinfo.output_scanline < s->cinfo.output_height; ++y) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(s->scratch.data());
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) return !(s->failed = true);
    }
    return true;
}

}  // namespace picture
