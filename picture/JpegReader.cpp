#include <bit>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/Decoders.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace picture {

namespace {

// A source larger than this is refused even though it would be decoded scaled down.
constexpr std::int64_t kMaxSourcePixels = 300'000'000;
// A picture of several scans (progressive ones) keeps every DCT coefficient in
// memory until its last scan: 128 bytes a block. This holds a 4:4:4 photo of
// about 16 megapixels (a 4:2:0 one of about 32), and refuses a tiny header that
// declares a huge progressive picture before anything is allocated.
constexpr std::int64_t kMaxCoefficientBytes = 96LL * 1024 * 1024;
// libjpeg's own ceiling: the coefficients and its smaller working buffers.
constexpr long kMaxLibjpegMemory = kMaxCoefficientBytes + 32L * 1024 * 1024;
// Real encoders write a dozen scans or so; thousands of them only make a decode
// slow, each one a pass over every block of the picture.
constexpr int kMaxScans = 100;

// Why a decode jumped back: a plain value, since the jump passes over destructors.
enum class Refused { Damaged, CutShort, TwelveBits, ManyScans, Memory };

// Lives across the setjmp below and is only reached through a pointer, so its
// members stay valid when a decoding error jumps back.
struct Session {
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    Image image;
    std::vector<std::uint8_t> row;
    // A picture of one scan with restart markers: damage inside an interval
    // ends at the next marker, where libjpeg picks the picture up again.
    bool resynchronises = false;
    Refused why = Refused::Damaged;
};

[[noreturn]] void refuse(j_common_ptr cinfo, Refused why) {
    auto* session = reinterpret_cast<Session*>(cinfo->err);
    session->why = why;
    std::longjmp(session->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    switch (cinfo->err->msg_code) {
    case JERR_BAD_PRECISION: refuse(cinfo, Refused::TwelveBits);
    case JERR_OUT_OF_MEMORY: refuse(cinfo, Refused::Memory);
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF: refuse(cinfo, Refused::CutShort);
    default: refuse(cinfo, Refused::Damaged);
    }
}

base::Problem problemOf(Refused why) {
    switch (why) {
    case Refused::CutShort: return cutShort();
    case Refused::TwelveBits: return notShown("12 位精度的 JPEG");
    case Refused::ManyScans: return notShown("扫描次数超过 " + std::to_string(kMaxScans) + " 次的渐进式 JPEG");
    case Refused::Memory:
        return base::problem(base::Problem::Kind::TooLarge, "解码时需要的内存超过 " +
                                                                std::to_string(kMaxLibjpegMemory >> 20) + " MiB");
    case Refused::Damaged: break;
    }
    return damaged();
}

void onMessage(j_common_ptr cinfo, int level) {
    // Data that ends too soon, at the end of the file or at the next marker,
    // would be padded with grey: a truncated or hostile file shows nothing
    // instead, and a file of empty scans stops at its first one. Only a damaged
    // restart interval of a one-scan picture goes on, from the marker that ends it.
    if (level >= 0) return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF) refuse(cinfo, Refused::CutShort);
    if (code == JWRN_HIT_MARKER) {
        const int marker = reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker;
        const bool restart = marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7;
        if (!restart || !reinterpret_cast<Session*>(cinfo->err)->resynchronises) refuse(cinfo, Refused::CutShort);
    }
}

void onProgress(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number > kMaxScans) refuse(common, Refused::ManyScans);
}

// The memory libjpeg will hold for the coefficients of a picture of several scans.
std::int64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) return 0;
    std::int64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const std::int64_t w = (std::int64_t(comp.width_in_blocks) + comp.h_samp_factor - 1) / comp.h_samp_factor;
        const std::int64_t h = (std::int64_t(comp.height_in_blocks) + comp.v_samp_factor - 1) / comp.v_samp_factor;
        blocks += w * comp.h_samp_factor * h * comp.v_samp_factor;
    }
    return blocks * std::int64_t(sizeof(JBLOCK));
}

void silent(j_common_ptr) {}

// The smallest scale M/8 whose output still covers the target.
int scaleFor(JDIMENSION width, JDIMENSION height, Size target) {
    if (target.isEmpty()) return 8;
    for (int m = 1; m < 8; ++m) {
        const std::int64_t w = (std::int64_t(width) * m + 7) / 8, h = (std::int64_t(height) * m + 7) / 8;
        if (w >= target.width && h >= target.height) return m;
    }
    return 8;
}

}  // namespace

Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Size target) {
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return notAPictureShown(data, size);
    if (size < 4) return cutShort();
    Session s;
    Session* session = &s;
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_std_error(&session->err);
    session->err.error_exit = onError;
    session->err.emit_message = onMessage;
    session->err.output_message = silent;
    if (setjmp(session->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return problemOf(session->why);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return cutShort();
    }
    const std::uint64_t width = cinfo.image_width, height = cinfo.image_height;
    if (std::int64_t(width * height) > kMaxSourcePixels) {
        jpeg_destroy_decompress(&cinfo);
        return tooLarge(width, height, "3 亿像素");
    }
    if (coefficientBytes(cinfo) > kMaxCoefficientBytes) {
        jpeg_destroy_decompress(&cinfo);
        return base::problem(base::Problem::Kind::TooLarge,
                             "尺寸过大（" + std::to_string(width) + " × " + std::to_string(height) +
                                 " 的渐进式 JPEG，解码时要把整张的系数放在内存里，超过 " +
                                 std::to_string(kMaxCoefficientBytes >> 20) + " MiB）");
    }
    session->resynchronises = cinfo.restart_interval > 0 && !jpeg_has_multiple_scans(&cinfo);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool invertedCmyk = cinfo.saw_Adobe_marker;
    // Straight into the image's 0xAARRGGBB pixels, whatever the byte order.
    constexpr J_COLOR_SPACE kPixelOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kPixelOrder;
    cinfo.scale_num = static_cast<unsigned>(scaleFor(cinfo.image_width, cinfo.image_height, target));
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    if (!affordable(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return tooLarge(width, height);
    }
    session->image = Image(int(cinfo.output_width), int(cinfo.output_height));
    if (session->image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return tooLarge(width, height);
    }
    if (cmyk) session->row.resize(std::size_t(cinfo.output_width) * 4);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? session->row.data() : reinterpret_cast<JSAMPROW>(session->image.row(y));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (!cmyk) continue;
        auto* dst = session->image.row(y);
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            int c = row[4 * x], m = row[4 * x + 1], yl = row[4 * x + 2], k = row[4 * x + 3];
            if (!invertedCmyk) c = 255 - c, m = 255 - m, yl = 255 - yl, k = 255 - k;
            dst[x] = rgba(c * k / 255, m * k / 255, yl * k / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return std::move(session->image);
}

}  // namespace picture
