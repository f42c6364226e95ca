#pragma once
// What the floors of one page share: a JPEG read in one go and decoded by
// libjpeg at the smallest M/8 scale that still covers a box, and a page
// encoded as a JPEG of quality 95 (no chroma subsampling) and written.

#include <string>
#include <vector>

namespace floors {

struct Decoded {
    std::vector<unsigned char> pixels;  // BGRX
    unsigned width = 0, height = 0;
};

Decoded decode(const char* path, int boxW, int boxH);

// With `durable`, the file and then its folder are synced, as a save that must last is.
bool encodeAndWrite(const unsigned char* bgrx, int pageW, int pageH, const std::string& name, bool durable = false);

}  // namespace floors
