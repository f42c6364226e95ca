/*
 * Compresses 32-bit pixels into a JPEG in memory through libjpeg, a band of rows at a time. The
 * order is start, which sets up the compressor and its output, then encode for the bands from the
 * top down, then end, which finishes and hands over the bytes. All three share one Session on the
 * heap; a libjpeg error jumps back into the one that is running, which returns it as a problem.
 */
#include "picture/JpegEncoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <string>

extern "C" {
#include <jpeglib.h>
}

namespace picture {

namespace {

constexpr std::size_t kOutputStep = std::size_t(1) << 16;

// Lives on the heap for the whole encoding and is only reached through a
// pointer, so that its members stay valid when an error jumps back.
struct Session {
    // Must stay the first member: onError casts libjpeg's pointer to it back to the Session.
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    jpeg_destination_mgr destination{};
    base::Bytes out;  // the file, written straight here: never copied at the end
    jpeg_compress_struct cinfo{};
    bool created = false;
};

// libjpeg must not regain control after an error, so this jumps instead of returning. The message
// is formatted first, for failed() to read.
[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* s = reinterpret_cast<Session*>(cinfo->err);
    cinfo->err->format_message(cinfo, s->message);
    std::longjmp(s->jump, 1);
}

Session& sessionOf(j_compress_ptr cinfo) { return *static_cast<Session*>(cinfo->client_data); }

void startOutput(j_compress_ptr cinfo) {
    Session& s = sessionOf(cinfo);
    s.out.resize(kOutputStep);
    s.destination.next_output_byte = s.out.data();
    s.destination.free_in_buffer = s.out.size();
}

// libjpeg's buffer is full: the same vector, grown.
boolean growOutput(j_compress_ptr cinfo) {
    Session& s = sessionOf(cinfo);
    // libjpeg calls this with the whole buffer used, so the old size is where writing resumes. The
    // sizes run 64, 128, 192, 288 KiB: half is added once that exceeds one step.
    const std::size_t used = s.out.size();
    s.out.resize(used + std::max(kOutputStep, used / 2));
    s.destination.next_output_byte = s.out.data() + used;
    s.destination.free_in_buffer = s.out.size() - used;
    return TRUE;
}

void endOutput(j_compress_ptr cinfo) {
    Session& s = sessionOf(cinfo);
    // Cuts the unwritten tail: 131072 bytes with 1000 free become 130072.
    s.out.resize(s.out.size() - s.destination.free_in_buffer);
}

class JpegRowEncoder final : public RowEncoder {
public:
    explicit JpegRowEncoder(int quality) : quality_(quality), s_(std::make_unique<Session>()) {}
    ~JpegRowEncoder() override {
        if (s_->created) jpeg_destroy_compress(&s_->cinfo);
    }

private:
    base::Done start(Size size) override {
        Session* s = s_.get();
        // Each method sets its own jump point, since one set in a method that has returned cannot
        // be jumped to.
        if (setjmp(s->jump)) return failed();
        jpeg_compress_struct& cinfo = s->cinfo;
        cinfo.err = jpeg_std_error(&s->err);
        // In place before jpeg_create_compress, which can itself fail.
        s->err.error_exit = onError;
        jpeg_create_compress(&cinfo);
        s->created = true;
        cinfo.client_data = s;
        s->destination.init_destination = startOutput;
        s->destination.empty_output_buffer = growOutput;
        s->destination.term_destination = endOutput;
        cinfo.dest = &s->destination;
        cinfo.image_width = JDIMENSION(size.width);
        cinfo.image_height = JDIMENSION(size.height);
        cinfo.input_components = 4;
        // The image's rows go to libjpeg as they are; the alpha byte is passed over.
        cinfo.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        // Depends on in_color_space, and would overwrite the quality and sampling set below if
        // called later.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality_, TRUE);
        for (int i = 0; i < cinfo.num_components; ++i) {  // 4:4:4
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
        jpeg_start_compress(&cinfo, TRUE);
        return {};
    }

    base::Done encode(const Image& band, int rows) override {
        Session* s = s_.get();
        if (setjmp(s->jump)) return failed();
        for (int y = 0; y < rows; ++y) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<Pixel*>(band.row(y)));
            jpeg_write_scanlines(&s->cinfo, &row, 1);
        }
        return {};
    }

    base::Outcome<base::Bytes> end() override {
        Session* s = s_.get();
        if (setjmp(s->jump)) return failed();
        jpeg_finish_compress(&s->cinfo);
        // jpeg_finish_compress has run endOutput, so the vector already has the file's exact
        // length.
        return std::move(s->out);
    }

    base::Problem failed() {
        return base::failure(std::string("JPEG 编码失败：") + s_->message);
    }

    int quality_;
    std::unique_ptr<Session> s_;
};

}  // namespace

std::unique_ptr<RowEncoder> jpegEncoder(int quality) { return std::make_unique<JpegRowEncoder>(quality); }

base::Outcome<base::Bytes> encodeJpeg(const Image& image, int quality) {
    return encodeWith(*jpegEncoder(quality), image);
}

}  // namespace picture
