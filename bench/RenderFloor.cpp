// The floor of one `mockshot render`: a process that does only what any
// program making that page must do. It reads the picture, decodes it with
// libjpeg at the smallest M/8 scale that still covers the picture box, and
// encodes a page-sized picture as a JPEG of quality 95, written to a file.
// No toolkit, no fonts, no template: less than the real work, never more.
// With PAGES, the floor of that many pages of one picture: one decode, and a
// page encoded and written for each (OUTPUT-1, OUTPUT-2, ...).
// Usage: render_floor PICTURE BOX_WIDTH BOX_HEIGHT PAGE_WIDTH PAGE_HEIGHT OUTPUT [PAGES]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) return 2;
    const int pages = argc == 8 ? std::atoi(argv[7]) : 1;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    const int boxW = std::atoi(argv[2]), boxH = std::atoi(argv[3]);
    const int pageW = std::atoi(argv[4]), pageH = std::atoi(argv[5]);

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
    std::vector<unsigned char> picture(std::size_t(d.output_width) * d.output_height * 4);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = picture.data() + std::size_t(d.output_scanline) * d.output_width * 4;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);

    // The page: the decoded picture repeated over it, so the encoder sees photo-like content.
    std::vector<unsigned char> page(std::size_t(pageW) * pageH * 4);
    for (int y = 0; y < pageH; ++y)
        for (int x = 0; x < pageW; ++x)
            for (int c = 0; c < 4; ++c)
                page[(std::size_t(y) * pageW + x) * 4 + c] =
                    picture[(std::size_t(y % d.output_height) * d.output_width + x % d.output_width) * 4 + c];

    for (int n = 1; n <= pages; ++n) {
        jpeg_compress_struct e{};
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
            JSAMPROW row = page.data() + std::size_t(e.next_scanline) * pageW * 4;
            jpeg_write_scanlines(&e, &row, 1);
        }
        jpeg_finish_compress(&e);
        jpeg_destroy_compress(&e);
        const std::string name = pages == 1 ? std::string(argv[6]) : std::string(argv[6]) + "-" + std::to_string(n);
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (!f || std::fwrite(out, 1, outSize, f) != outSize) return 1;
        std::fclose(f);
        std::free(out);
    }
    return 0;
}
