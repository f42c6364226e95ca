#include "picture/JpegReader.h"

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

// Why a step jumped back: a plain value, since the jump passes over destructors.
enum class Refused { Damaged, CutShort, TwelveBits, ManyScans, Memory };

// libjpeg's error manager first, so that its callbacks find the rest from it.
struct Errors {
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    // A picture of one scan with restart markers: damage inside an interval
    // ends at the next marker, where libjpeg picks the picture up again.
    bool resynchronises = false;
    Refused why = Refused::Damaged;
};

[[noreturn]] void refuse(j_common_ptr cinfo, Refused why) {
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    errors->why = why;
    std::longjmp(errors->jump, 1);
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
        if (!restart || !reinterpret_cast<Errors*>(cinfo->err)->resynchronises) refuse(cinfo, Refused::CutShort);
    }
}

void onProgress(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number > kMaxJpegScans) refuse(common, Refused::ManyScans);
}

void silent(j_common_ptr) {}

base::Problem problemOf(Refused why) {
    switch (why) {
    case Refused::CutShort: return cutShort();
    case Refused::TwelveBits: return notShown("12 位精度的 JPEG");
    case Refused::ManyScans: return notShown("扫描次数超过 " + std::to_string(kMaxJpegScans) + " 次的渐进式 JPEG");
    case Refused::Memory:
        return base::problem(base::Problem::Kind::TooLarge,
                             "解码时需要的内存超过 " + std::to_string(kMaxJpegMemory >> 20) + " MiB");
    case Refused::Damaged: break;
    }
    return damaged();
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

// The smallest scale M/8 whose output still covers the target.
int scaleFor(JDIMENSION width, JDIMENSION height, Size target) {
    if (target.isEmpty()) return 8;
    for (int m = 1; m < 8; ++m) {
        const std::int64_t w = (std::int64_t(width) * m + 7) / 8, h = (std::int64_t(height) * m + 7) / 8;
        if (w >= target.width && h >= target.height) return m;
    }
    return 8;
}

// Straight into the image's 0xAARRGGBB pixels, whatever the byte order.
constexpr J_COLOR_SPACE kPixelOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

}  // namespace

// Lives on the heap for as long as the reader and is only reached through a
// pointer, so that its members stay valid when an error jumps back.
struct JpegReader::Session {
    Errors errors;
    jpeg_progress_mgr progress{};
    jpeg_decompress_struct cinfo{};
    bool cmyk = false, invertedCmyk = false;
    const ToSrgb* cmykToSrgb = nullptr;  // the picture's own profile, when it has one
    std::vector<std::uint8_t> row;  // a CMYK row, or a row passed over
    int next = 0;
    bool failed = false;

    Session() {
        cinfo.err = jpeg_std_error(&errors.err);
        errors.err.error_exit = onError;
        errors.err.emit_message = onMessage;
        errors.err.output_message = silent;
        // Cannot fail: a failure to allocate the object itself ends the process, as new does.
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = long(kMaxJpegMemory);
        progress.progress_monitor = onProgress;
        cinfo.progress = &progress;
    }
    ~Session() { jpeg_destroy_decompress(&cinfo); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The next row into `to` (as wide as the output, in the image's pixels).
    void readRow(Pixel* to) {
        JSAMPROW row = cmyk || !to ? this->row.data() : reinterpret_cast<JSAMPROW>(to);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) refuse(reinterpret_cast<j_common_ptr>(&cinfo), Refused::CutShort);
        if (++next == int(cinfo.output_height)) jpeg_finish_decompress(&cinfo);
        if (!cmyk || !to) return;
        if (cmykToSrgb) {
            cmykToSrgb->convertCmyk(this->row.data(), to, int(cinfo.output_width), invertedCmyk);
            return;
        }
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
            if (!invertedCmyk) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            to[x] = rgba(c * k / 255, m * k / 255, y * k / 255);
        }
    }

    // `rows` rows into `band`'s top rows, or passed over without a band.
    base::Done readRows(Image* band, int rows) {
        if (failed) return problemOf(errors.why);
        if (rows < 0 || rows > int(cinfo.output_height) - next || (band && rows > band->height()) ||
            (band && band->width() != int(cinfo.output_width)))
            return base::failure("JPEG 的行对不上。");
        if (setjmp(errors.jump)) {
            failed = true;
            return problemOf(errors.why);
        }
        for (int y = 0; y < rows; ++y) readRow(band ? band->row(y) : nullptr);
        return {};
    }
};

JpegReader::JpegReader(std::unique_ptr<Session> session) : session_(std::move(session)) {}

JpegReader::~JpegReader() = default;

base::Outcome<std::unique_ptr<JpegReader>> JpegReader::open(const std::uint8_t* data, std::size_t size, Size target,
                                                               const ToSrgb* cmyk) {
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return notAPictureShown(data, size);
    if (size < 4) return cutShort();
    std::unique_ptr<JpegReader> reader(new JpegReader(std::make_unique<Session>()));
    Session* s = reader->session_.get();
    jpeg_decompress_struct& cinfo = s->cinfo;
    if (setjmp(s->errors.jump)) return problemOf(s->errors.why);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return cutShort();
    const std::uint64_t width = cinfo.image_width, height = cinfo.image_height;
    if (std::int64_t(width * height) > kMaxJpegSourcePixels) return tooManyPixels(width, height, kMaxJpegSourcePixels);
    if (coefficientBytes(cinfo) > kMaxJpegCoefficientBytes)
        return base::problem(base::Problem::Kind::TooLarge,
                             "尺寸过大（" + std::to_string(width) + " × " + std::to_string(height) +
                                 " 的渐进式 JPEG，解码时要把整张的系数放在内存里，超过 " +
                                 std::to_string(kMaxJpegCoefficientBytes >> 20) + " MiB）");
    s->errors.resynchronises = cinfo.restart_interval > 0 && !jpeg_has_multiple_scans(&cinfo);
    s->cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    s->invertedCmyk = cinfo.saw_Adobe_marker;
    if (cmyk && cmyk->input() == ToSrgb::Input::Cmyk) s->cmykToSrgb = cmyk;
    cinfo.out_color_space = s->cmyk ? JCS_CMYK : kPixelOrder;
    cinfo.scale_num = static_cast<unsigned>(scaleFor(cinfo.image_width, cinfo.image_height, target));
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    if (!affordable(cinfo.output_width, cinfo.output_height)) return tooLarge(width, height);
    jpeg_start_decompress(&cinfo);
    s->row.resize(std::size_t(cinfo.output_width) * 4);
    return reader;
}

Size JpegReader::size() const { return {int(session_->cinfo.output_width), int(session_->cinfo.output_height)}; }

Size JpegReader::sourceSize() const { return {int(session_->cinfo.image_width), int(session_->cinfo.image_height)}; }

int JpegReader::nextRow() const { return session_->next; }

base::Done JpegReader::read(Image& band, int rows) { return session_->readRows(&band, rows); }

base::Done JpegReader::skip(int rows) { return session_->readRows(nullptr, rows); }

Decoded decodeJpeg(const std::uint8_t* data, std::size_t size, Size target, const ToSrgb* cmyk) {
    base::Outcome<std::unique_ptr<JpegReader>> reader = JpegReader::open(data, size, target, cmyk);
    if (!reader) return reader.problem();
    const Size source = (*reader)->sourceSize();
    Image image((*reader)->size().width, (*reader)->size().height);
    if (image.isNull()) return tooLarge(source.width, source.height);
    if (base::Done read = (*reader)->read(image, image.height()); !read) return read.problem();
    return image;
}

}  // namespace picture
