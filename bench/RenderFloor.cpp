// The floor of one `mockshot render`: a process that does only what any
// program making that page must do. It reads the picture, decodes it with
// libjpeg at the smallest M/8 scale that still covers the picture box, and
// encodes a page-sized picture as a JPEG of quality 95, written to a file.
// No toolkit, no fonts, no template: less than the real work, never more.
// With PAGES, the floor of that many pages of one picture: one decode, and a
// page encoded and written for each (OUTPUT-1, OUTPUT-2, ...). With "each",
// the floor of as many pages with a picture of their own: the file read and
// decoded again for every page.
// Usage: render_floor PICTURE BOX_WIDTH BOX_HEIGHT PAGE_WIDTH PAGE_HEIGHT OUTPUT [PAGES [each]]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

struct Decoded {
    std::vector<unsigned char> pixels;  // BGRX
    unsigned width = 0, height = 0;
};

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

// The page: the decoded picture repeated over it, so the encoder sees photo-like content.
void fillPage(std::vector<unsigned char>& page, int pageW, int pageH, const Decoded& picture) {
    for (int y = 0; y < pageH; ++y) {
        const unsigned char* source = picture.pixels.data() + std::size_t(unsigned(y) % picture.height) * picture.width * 4;
        unsigned char* row = page.data() + std::size_t(y) * pageW * 4;
        for (int x = 0; x < pageW; x += int(picture.width)) {
            const std::size_t pixels = std::min<std::size_t>(picture.width, std::size_t(pageW - x));
            std::memcpy(row + std::size_t(x) * 4, source, pixels * 4);
        }
    }
}

bool encodeAndWrite(const std::vector<unsigned char>& page, int pageW, int pageH, const std::string& name) {
    jpeg_compress_struct e{};
    jpeg_error_mgr err{};
    e.err = jpeg_std_error(&err);
    jpeg_create_compress(&e);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&e, &out, &outSize);
    e.image_width = unsigned(pageW);
    e.image_height = unsigned(pageH);
    e.input_components = 4;
    e.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e);
    jpeg_set_quality(&e, 95, TRUE);
    for (int i = 0; i < e.num_components; ++i) e.comp_info[i].h_samp_factor = e.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&e, TRUE);
    while (e.next_scanline < e.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(page.data()) + std::size_t(e.next_scanline) * pageW * 4;
        jpeg_write_scanlines(&e, &row, 1);
    }
    jpeg_finish_compress(&e);
    jpeg_destroy_compress(&e);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    const bool written = f && std::fwrite(out, 1, outSize, f) == outSize;
    if (f) std::fclose(f);
    std::free(out);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7 || argc > 9 || (argc == 9 && std::string(argv[8]) != "each")) return 2;
    const int pages = argc >= 8 ? std::atoi(argv[7]) : 1;
    const bool decodeEach = argc == 9;
    const int boxW = std::atoi(argv[2]), boxH = std::atoi(argv[3]);
    const int pageW = std::atoi(argv[4]), pageH = std::atoi(argv[5]);
    std::vector<unsigned char> page(std::size_t(pageW) * pageH * 4);
    Decoded picture;
    for (int n = 1; n <= pages; ++n) {
        if (n == 1 || decodeEach) {
            picture = decode(argv[1], boxW, boxH);
            fillPage(page, pageW, pageH, picture);
        }
        const std::string name = pages == 1 ? std::string(argv[6]) : std::string(argv[6]) + "-" + std::to_string(n);
        if (!encodeAndWrite(page, pageW, pageH, name)) return 1;
    }
    return 0;
}
