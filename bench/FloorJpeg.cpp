/*
 * Turns a JPEG file into BGRX rows and such rows back into a JPEG on disk, each call with its own
 * libjpeg object. Rows are four bytes a pixel with no padding, so decoded pixels can go to the
 * encoder unchanged. Libjpeg's standard handler ends the process on a fatal error, so the boolean
 * result of saving tells of file errors.
 */
#include "FloorJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <jpeglib.h>
#include <unistd.h>

namespace floors {

Decoded decode(const char* path, int boxW, int boxH) {
    // Read in one go, as any program that reads a whole file should.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> file(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), std::streamsize(file.size()));
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    // Sizes round up, as libjpeg's do: 4000 x 3000 for a 600 x 400 box gives 500 x 375 at 1, then
    // 1000 x 750 at 2, which is taken. At 8 the search ends even if the box is larger.
    int m = 1;
    while (m < 8 && ((d.image_width * m + 7) / 8 < unsigned(boxW) || (d.image_height * m + 7) / 8 < unsigned(boxH))) ++m;
    d.scale_num = unsigned(m);
    d.scale_denom = 8;
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    Decoded out;
    out.width = d.output_width;
    out.height = d.output_height;
    out.pixels.resize(std::size_t(out.width) * out.height * 4);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.pixels.data() + std::size_t(d.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out;
}

bool encodeAndWrite(const unsigned char* bgrx, int pageW, int pageH, const std::string& name, bool durable) {
    jpeg_compress_struct e{};
    jpeg_error_mgr err{};
    e.err = jpeg_std_error(&err);
    jpeg_create_compress(&e);
    // Libjpeg allocates this buffer and the caller owns it, hence the free after writing.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&e, &out, &outSize);
    e.image_width = unsigned(pageW);
    e.image_height = unsigned(pageH);
    e.input_components = 4;
    e.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e);
    jpeg_set_quality(&e, 95, TRUE);
    // Must follow the defaults, which would set chroma subsampling again.
    for (int i = 0; i < e.num_components; ++i) e.comp_info[i].h_samp_factor = e.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&e, TRUE);
    while (e.next_scanline < e.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(bgrx) + std::size_t(e.next_scanline) * pageW * 4;
        jpeg_write_scanlines(&e, &row, 1);
    }
    jpeg_finish_compress(&e);
    jpeg_destroy_compress(&e);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    bool written = f && std::fwrite(out, 1, outSize, f) == outSize && std::fflush(f) == 0;
    if (written && durable) written = ::fsync(fileno(f)) == 0;
    if (f) std::fclose(f);
    std::free(out);
    // Syncing the file does not cover its directory entry, so the folder is synced too:
    // "out/a.jpg" syncs "out", "a.jpg" syncs ".".
    if (written && durable) {
        const std::string folder = name.find('/') == std::string::npos ? "." : name.substr(0, name.rfind('/'));
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        written = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    return written;
}


}  // namespace floors
