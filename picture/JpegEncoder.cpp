#include "picture/JpegEncoder.h"

#include <bit>
#include <csetjmp>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

namespace picture {

namespace {

struct Session {
    jpeg_error_mgr err{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* s = reinterpret_cast<Session*>(cinfo->err);
    cinfo->err->format_message(cinfo, s->message);
    std::longjmp(s->jump, 1);
}

}  // namespace

base::Outcome<base::Bytes> encodeJpeg(const Image& source, int quality) {
    if (source.isNull()) return base::failure("没有可编码的图片。");
    const Image& image = source;
    Session s;
    Session* session = &s;
    jpeg_compress_struct cinfo{};
    cinfo.err = jpeg_std_error(&session->err);
    session->err.error_exit = onError;
    if (setjmp(session->jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(session->out);
        return base::failure(std::string("JPEG 编码失败：") + session->message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &session->out, &session->outSize);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    // The image's rows go to libjpeg as they are; the alpha byte is passed over.
    cinfo.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i) {  // 4:4:4
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<Pixel*>(image.row(int(cinfo.next_scanline))));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    base::Bytes bytes(session->out, session->out + session->outSize);
    std::free(session->out);
    return bytes;
}

}  // namespace picture
