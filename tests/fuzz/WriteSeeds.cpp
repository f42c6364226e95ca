// Writes a seed corpus of tiny files of every format into the folder given.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Fixtures.h"
#ifdef MOCKSHOT_HEIF
#include "HeifFixtures.h"
#endif

// Takes exactly one argument, the folder. It returns 2 when the arguments are wrong and 1 when a
// file could not be written, so a build step can tell the two apart. The files hold only what the
// fixtures make from the pixel functions below, so no input has to be read.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Makes missing parent folders too, and a folder that is already there is no error. This form
    // throws when it cannot make one, so nothing below runs without the folder.
    std::filesystem::create_directories(argv[1]);
    using namespace fixtures;
    // Four quarters of an 8 x 4 picture, parted at x = 4 and y = 2: the column adds 0 or 1 to the
    // index and the row 0 or 2, so (5, 3) takes c[3], white. The parting does not move with the
    // size; in a 16 x 8 picture the last colour fills all from (4, 2) on. Four colours at most, so
    // the pictures with a palette can hold it exactly.
    const PixelFn four = [](int x, int y) {
        static const std::uint32_t c[4] = {0xFFFF0000, 0xFF00A000, 0xFF0000FF, 0xFFFFFFFF};
        return c[(x < 4 ? 0 : 1) + (y < 2 ? 0 : 2)];
    };
    // Black left of x = 4 and white from there on, whatever the row. Two colours are all that a
    // picture of one bit per pixel can tell apart, so the seeds of that depth use this function.
    const PixelFn two = [](int x, int) { return x < 4 ? 0xFF000000u : 0xFFFFFFFFu; };
    // Only the first column is clear, its alpha and its colour both 0; the rest is opaque green.
    // One picture so holds both ends of alpha.
    const PixelFn seeThrough = [](int x, int) { return x == 0 ? 0u : 0xFF00A000u; };
    // One row for each file. All the bytes are made before the first file is opened. A name must
    // stand here once, since a second row with it would overwrite the first row's file. The sizes
    // matter as well: a row of 7 pixels at 24 bits is 21 bytes, which BMP pads to 24, while 8
    // pixels at 32 bits need no padding. The rows under MOCKSHOT_HEIF are there only when it is
    // defined, and the loop below takes its count from the array.
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"bmp1.bmp", bmp(8, 4, two, {.bitsPerPixel = 1})},
        {"bmp4.bmp", bmp(8, 4, four, {.bitsPerPixel = 4})},
        {"bmp8.bmp", bmp(8, 4, four, {.bitsPerPixel = 8})},
        {"bmp8core.bmp", bmp(8, 4, four, {.bitsPerPixel = 8, .headerSize = 12})},
        {"bmp24.bmp", bmp(7, 3, four, {.bitsPerPixel = 24})},
        {"bmp24top.bmp", bmp(7, 3, four, {.bitsPerPixel = 24, .topDown = true})},
        {"bmp32.bmp", bmp(8, 4, four, {.bitsPerPixel = 32})},
        {"colour.jpg", jpeg(16, 16, four)},
        {"progressive.jpg", progressiveJpeg(24, 16, four)},
        {"manyscans.jpg", manyScanJpeg(16, 8, two, 1)},
        {"grey.jpg", jpeg(16, 8, two, true)},
        {"icon32.ico", icon({{.size = 8, .bitsPerPixel = 32, .pixel = seeThrough}})},
        {"icon4.ico", icon({{.size = 8, .bitsPerPixel = 4, .alpha = false, .pixel = four},
                            {.size = 16, .bitsPerPixel = 1, .alpha = false, .pixel = two}})},
        {"cursor.cur", icon({{.size = 8, .bitsPerPixel = 1, .alpha = false, .pixel = two}}, true)},
        {"still.gif", gif({{8, 4, two, 10}})},
        {"moving.gif", gif({{8, 4, two, 10}, {8, 4, [](int, int) { return 0xFF000000u; }, 10}})},
        {"three.gif", gif({{8, 4, two, 2}, {8, 4, four, 5}, {4, 4, two, 0}})},
        {"composed.gif", gifOf({.width = 12, .height = 9, .palette = {0xFFFF0000, 0xFF0000FF, 0xFF00A000, 0xFFFFFFFF},
                                .images = {{.width = 12, .height = 9, .index = [](int x, int y) { return (x + y) % 4; },
                                            .interlaced = true},
                                           {.left = 2, .top = 2, .width = 5, .height = 4, .index = [](int x, int) { return x % 3; },
                                            .localPalette = {0xFF000000, 0xFFFFFFFF, 0xFF808080}, .transparent = 2, .disposal = 3},
                                           {.left = 6, .top = 1, .width = 3, .height = 3, .index = [](int, int) { return 1; },
                                            .disposal = 2}},
                                .loopCount = 0})},
        {"pcx8.pcx", pcx8(7, 4, four)},
        {"pcx1.pcx", pcx1(12, 3, two)},
        {"pcx24.pcx", pcx24(7, 4, four)},
        {"bitfields.bmp", bmp(8, 4, four, {.bitsPerPixel = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF}})},
        {"rgba.png", pngOf(8, 4, seeThrough)},
        {"grey2.png", pngOf(8, 4, two, {.colour = PngColour::Grey, .bitDepth = 2})},
        {"grey16alpha.png", pngOf(7, 3, seeThrough, {.colour = PngColour::GreyAlpha, .bitDepth = 16})},
        {"rgb16.png", pngOf(5, 3, four, {.colour = PngColour::Rgb, .bitDepth = 16})},
        {"palette.png", pngOf(8, 4, seeThrough, {.colour = PngColour::Palette, .bitDepth = 4})},
        {"interlaced.png", pngOf(9, 9, four, {.colour = PngColour::Rgb, .interlaced = true})},
        {"lossy.webp", webp(16, 8, four)},
        {"lossyalpha.webp", webp(16, 8, seeThrough)},
        {"lossless.webp", webp(8, 4, seeThrough, true)},
        {"animated.webp", webpAnimation(8, 4, {{four, 50}, {two, 70}, {seeThrough, 0}})},
        {"animatedlossy.webp", webpAnimation(16, 8, {{four, 100}, {two, 100}}, false)},
        // What cameras and phones put beside the pixels: an orientation and a profile.
        {"turned.jpg", withJpegProfile(withJpegExif(jpeg(16, 8, four), exifWithOrientation(6)), adobeRgbProfile(), 200)},
        {"cmyk.jpg", withJpegProfile(cmykJpeg(8, 8, [](int x, int) { return x < 4 ? 0x00FF0000u : 0x00000080u; }),
                                     halfMagentaCmykProfile())},
        {"turned.png", withPngProfile(withPngChunk(pngOf(8, 4, four), "eXIf", exifWithOrientation(8, true)),
                                      adobeRgbProfile())},
#ifdef MOCKSHOT_HEIF
        {"still.heic", heif(16, 8, four)},
        {"turned.heic", heif(16, 8, four, {.orientation = 6})},
        {"deep.heic", heif(8, 8, four, {.bitDepth = 10})},
        {"cutout.avif", heif(16, 8, seeThrough, {.av1 = true, .alpha = true})},
        {"p3.avif", heif(8, 8, four, {.av1 = true, .displayP3 = true})},
#endif
        {"turned.webp", withWebpChunk(withWebpChunk(webp(8, 4, four, true), "EXIF", exifWithOrientation(5)), "ICCP",
                                      adobeRgbProfile())},
    };
    // Writes in the order of the table and stops at the first failure; the files written before it
    // stay in the folder.
    for (const auto& s : seeds) {
        const std::string path = std::string(argv[1]) + "/" + s.name;
        // Binary mode matters on Windows, where text mode would turn each byte 0x0A into 0x0D 0x0A
        // and spoil the picture. An older file of the same name is emptied first.
        FILE* f = std::fopen(path.c_str(), "wb");
        // The null test comes first, so fwrite never gets a null file. With items of one byte
        // fwrite returns the bytes written, and a smaller number than asked for is a failure too.
        if (!f || std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) != s.bytes.size()) {
            std::perror(path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    return 0;
}
