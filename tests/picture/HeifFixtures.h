#pragma once
// HEIC and AVIF pictures written by libheif (x265 and aom), where the program
// is built with it: the tests' fixtures and the fuzzer's seeds.

#include "Fixtures.h"

namespace fixtures {

struct HeifOptions {
    bool av1 = false;          // AVIF; else HEIC
    int bitDepth = 8;          // 8, or 10 (HEIC)
    bool alpha = false;
    int orientation = 1;       // as EXIF numbers them, written as irot and imir
    bool displayP3 = false;    // CICP codes of Display P3 (12) with sRGB's curve (13)
};
Bytes heif(int width, int height, const PixelFn& pixel, HeifOptions options = {});

}  // namespace fixtures
