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
#include <string>
#include <vector>

#include "FloorJpeg.h"

namespace {

using floors::Decoded;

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
            picture = floors::decode(argv[1], boxW, boxH);
            fillPage(page, pageW, pageH, picture);
        }
        const std::string name = pages == 1 ? std::string(argv[6]) : std::string(argv[6]) + "-" + std::to_string(n);
        if (!floors::encodeAndWrite(page.data(), pageW, pageH, name)) return 1;
    }
    return 0;
}
