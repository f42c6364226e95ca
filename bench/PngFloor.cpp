// The floor of a batch of PNG pages of one photo: what any program making them
// must do. It decodes the photo once at the picture box's size, then encodes
// the pages' own pixels (the Velora and Sundok pages in turn, as the bench's
// rows alternate, read from bitmaps the program made) with the program's PNG
// settings, and writes each to a file. No toolkit, no fonts, no drawing.
// Usage: png_floor PHOTO VELORA.bmp SUNDOK.bmp OUTPUT PAGES
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/Picture.h"
#include "picture/PngEncoder.h"

namespace {

std::vector<std::uint8_t> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    const std::vector<std::uint8_t> photo = readAll(argv[1]);
    if (!picture::decodePicture(photo.data(), photo.size(), {355, 375})) return 1;
    picture::Image pages[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::uint8_t> bitmap = readAll(argv[2 + i]);
        pages[i] = picture::decodePicture(bitmap.data(), bitmap.size()).valueOr({});
        if (pages[i].isNull()) return 1;
    }
    const int count = std::atoi(argv[5]);
    for (int n = 1; n <= count; ++n) {
        const base::Outcome<base::Bytes> png = picture::encodePng(pages[(n - 1) % 2]);
        if (!png) return 1;
        const std::string name = std::string(argv[4]) + "-" + std::to_string(n) + ".png";
        std::FILE* f = std::fopen(name.c_str(), "wb");
        const bool written = f && std::fwrite(png->data(), 1, png->size(), f) == png->size();
        if (f) std::fclose(f);
        if (!written) return 1;
    }
    return 0;
}
