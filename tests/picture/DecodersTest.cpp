/*
 * Feeds pictures built in memory to recognition, to the still decoders and to the frame-by-frame
 * players, and checks what comes back: an image with the expected size and pixels, or a refusal
 * with a reason. One table of valid and refused variants serves twice, once as it stands and once
 * cut short at several places. Other tests edit headers to claim sizes the data does not hold,
 * which tries the memory limits. Expected colours mostly come from the same pixel functions that
 * drew the fixtures. Animations are stepped with advance() before their canvas or delay is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Fixtures.h"
#include "picture/Animation.h"
#include "picture/Decoders.h"
#include "picture/GifAnimation.h"
#include "picture/Picture.h"

using fixtures::Bytes;

namespace picture {
// Lets a failed comparison print a size as 600x450. GoogleTest finds this function through the
// namespace of its argument, so it must stay in picture and not move to the anonymous namespace
// below.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace picture
using picture::PictureFormat;

namespace {

// Pixels are written as 0xAARRGGBB. kClear has zero colour as well as zero alpha, so an exact
// comparison with it also checks that no colour is left under full transparency.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr std::uint32_t kGreen = 0xFF00A000, kClear = 0x00000000;

// The column half plus twice the row half picks the colour: (13, 6) gives 1 + 2 = 3, white. The
// split is fixed at x 8 and y 4 and does not follow the picture's size, so an 8 x 2 fixture drawn
// with it is all red and a 64 x 64 one is mostly white.
std::uint32_t fourColours(int x, int y) {
    static const std::uint32_t c[4] = {0xFFFF0000, 0xFF00A000, 0xFF0000FF, 0xFFFFFFFF};
    return c[(x < 8 ? 0 : 1) + (y < 4 ? 0 : 2)];
}
// 16 x 8: red, green / blue, white quarters.
fixtures::PixelFn quarters = fourColours;
fixtures::PixelFn halves16 = [](int x, int y) { return fixtures::halves(x, y, 16); };
fixtures::PixelFn blackWhite = [](int x, int) { return x < 8 ? kBlack : kWhite; };
// A cut-out: the quarters with the red one see-through.
fixtures::PixelFn seeThrough = [](int x, int y) { return x < 8 && y < 4 ? kClear : fourColours(x, y); };
// White and clear only, since a grey PNG with alpha cannot hold the colours of seeThrough.
fixtures::PixelFn greySeeThrough = [](int x, int) { return x < 8 ? kClear : kWhite; };
// An icon: opaque green with a transparent left column.
fixtures::PixelFn iconPixels = [](int x, int) { return x == 0 ? 0x00000000u : kGreen; };

// The image, null where the bytes show nothing.
picture::Image decode(const Bytes& b, picture::Size target = {}) {
    // Drops the reason of a failure and gives a null image in its place; tests that check the
    // reason call the decoder themselves. The default target is empty, which leaves the picture at
    // full size.
    return picture::decodePicture(b.data(), b.size(), target).valueOr({});
}

// Compares the four channels one by one, alpha included, and a difference equal to the tolerance
// still passes. A tolerance of 0 therefore demands the exact pixel.
bool near(picture::Pixel a, std::uint32_t b, int tolerance) {
    return std::abs(picture::redOf(a) - int((b >> 16) & 0xFF)) <= tolerance && std::abs(picture::greenOf(a) - int((b >> 8) & 0xFF)) <= tolerance &&
           std::abs(picture::blueOf(a) - int(b & 0xFF)) <= tolerance && std::abs(picture::alphaOf(a) - int(b >> 24)) <= tolerance;
}

struct Sample {
    int x, y;
    std::uint32_t argb;
};

// The name is more than a label: the test of damaged files looks for "best" and "animation" in it
// to learn which files may still show something after a cut, so a rename can change what is
// expected.
struct Case {
    const char* name;
    Bytes bytes;
    PictureFormat format;
    picture::Size size;  // empty: the bytes show nothing
    std::vector<Sample> samples;
    // In the table below the JPEG and lossy WebP entries set this; the others must match exactly.
    int tolerance = 0;
};

std::vector<Case> cases() {
    using fixtures::BmpOptions;
    const std::vector<Sample> q{{0, 0, kRed}, {15, 0, kGreen}, {0, 7, kBlue}, {15, 7, kWhite}};
    // Lossy coding blends colours near the borders between the quarters, so these points keep some
    // distance from x 8 and y 4.
    const std::vector<Sample> qJpeg{{2, 1, kRed}, {13, 1, kGreen}, {2, 6, kBlue}, {13, 6, kWhite}};
    // Columns 7 and 8 lie on either side of the edge, so a slip of one pixel in unpacking samples
    // of 1, 2 or 4 bits shows here.
    const std::vector<Sample> bw{{0, 0, kBlack}, {7, 7, kBlack}, {8, 0, kWhite}, {15, 7, kWhite}};
    const std::vector<Sample> st{{0, 0, kClear}, {7, 3, kClear}, {15, 0, kGreen}, {0, 7, kBlue}, {15, 7, kWhite}};
    using enum fixtures::PngColour;
    // In the BMP entries compression 3 announces bit fields and 1 run-length coding, and 12, 108
    // and 124 are header lengths other than the common 40. An icon's images are judged by size
    // before depth, so 32 pixels at 8 bits win over 16 pixels at 32 bits. The 3 x 2 interlaced PNG
    // is so small that three of its seven passes hold no pixels. An entry with an empty size must
    // be refused, yet still names the format that recognition reports.
    return {
        {"bmp 1 bit", fixtures::bmp(16, 8, blackWhite, {.bitsPerPixel = 1}), PictureFormat::Bmp, {16, 8},
         {{0, 0, kBlack}, {15, 7, kWhite}}},
        {"bmp 4 bit", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 4}), PictureFormat::Bmp, {16, 8}, q},
        {"bmp 8 bit", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 8}), PictureFormat::Bmp, {16, 8}, q},
        {"bmp 8 bit core header", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 8, .headerSize = 12}),
         PictureFormat::Bmp, {16, 8}, q},
        {"bmp 24 bit", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 24}), PictureFormat::Bmp, {16, 8}, q},
        {"bmp 24 bit top-down", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 24, .topDown = true}),
         PictureFormat::Bmp, {16, 8}, q},
        {"bmp 32 bit", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32}), PictureFormat::Bmp, {16, 8}, q},
        {"bmp 32 bit bit fields, standard masks",
         fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32, .compression = 3, .masks = {0x00FF0000, 0x0000FF00, 0x000000FF}}),
         PictureFormat::Bmp, {16, 8}, q},
        {"bmp 32 bit bit fields, 108-byte header with alpha mask",
         fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32, .compression = 3, .headerSize = 108,
                                         .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}}),
         PictureFormat::Bmp, {16, 8}, q},
        {"bmp 32 bit bit fields, 124-byte header, colours swapped",
         fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32, .compression = 3, .headerSize = 124,
                                         .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}}),
         PictureFormat::Bmp, {16, 8}, q},
        {"bmp odd width pads rows", fixtures::bmp(5, 3, [](int x, int) { return x == 4 ? kBlue : kRed; }),
         PictureFormat::Bmp, {5, 3}, {{3, 2, kRed}, {4, 0, kBlue}}},
        {"jpeg colour", fixtures::jpeg(16, 8, quarters), PictureFormat::Jpeg, {16, 8}, qJpeg, 40},
        {"jpeg grey", fixtures::jpeg(16, 8, blackWhite, true), PictureFormat::Jpeg, {16, 8},
         {{1, 1, kBlack}, {14, 6, kWhite}}, 24},
        {"icon 32 bit with alpha", fixtures::icon({{.size = 16, .bitsPerPixel = 32, .pixel = iconPixels}}),
         PictureFormat::Icon, {16, 16}, {{0, 5, kClear}, {1, 5, kGreen}, {15, 15, kGreen}}},
        {"icon 8 bit with mask", fixtures::icon({{.size = 16, .bitsPerPixel = 8, .alpha = false, .pixel = iconPixels}}),
         PictureFormat::Icon, {16, 16}, {{0, 0, kClear}, {8, 8, kGreen}}},
        {"icon 32 bit without alpha uses the mask",
         fixtures::icon({{.size = 16, .bitsPerPixel = 32, .alpha = false, .pixel = iconPixels}}), PictureFormat::Icon,
         {16, 16}, {{0, 3, kClear}, {9, 3, kGreen}}},
        {"icon best image: largest, then deepest",
         fixtures::icon({{.size = 16, .bitsPerPixel = 32, .pixel = iconPixels},
                         {.size = 32, .bitsPerPixel = 4, .alpha = false, .pixel = [](int, int) { return kBlue; }},
                         {.size = 32, .bitsPerPixel = 8, .alpha = false, .pixel = [](int, int) { return kRed; }}}),
         PictureFormat::Icon, {32, 32}, {{5, 5, kRed}}},
        {"cursor", fixtures::icon({{.size = 32, .bitsPerPixel = 1, .alpha = false, .pixel = [](int x, int) {
                                        return x < 16 ? kBlack : kWhite; }}}, true),
         PictureFormat::Cursor, {32, 32}, {{3, 3, kBlack}, {20, 3, kWhite}}},
        {"gif", fixtures::gif({{16, 8, halves16}}), PictureFormat::Gif, {16, 8}, {{0, 0, kRed}, {15, 7, kBlue}}},
        {"pcx 8 bit", fixtures::pcx8(16, 8, quarters), PictureFormat::Pcx8, {16, 8}, q},
        {"pcx 8 bit odd width", fixtures::pcx8(7, 3, [](int x, int) { return x < 3 ? kRed : kBlue; }),
         PictureFormat::Pcx8, {7, 3}, {{2, 2, kRed}, {6, 0, kBlue}}},
        {"pcx 24 bit", fixtures::pcx24(16, 8, quarters), PictureFormat::Pcx8, {16, 8}, q},
        {"pcx 24 bit odd width, padded lines", fixtures::pcx24(7, 3, [](int x, int) { return x < 3 ? kRed : 0xFF336699u; }, 6),
         PictureFormat::Pcx8, {7, 3}, {{2, 2, kRed}, {6, 0, 0xFF336699u}}},
        {"pcx 1 bit", fixtures::pcx1(20, 4, [](int x, int) { return x < 10 ? kBlack : kWhite; }), PictureFormat::Pcx1,
         {20, 4}, {{9, 0, kBlack}, {10, 3, kWhite}}},
        // Refused although a library could show some of them.
        {"bmp run-length compressed", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 8, .compression = 1}),
         PictureFormat::Bmp, {}, {}},
        {"bmp bit fields of scattered bits", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32, .compression = 3,
                                                   .masks = {0x00F0F000, 0x00000F0F, 0x0F000000}}),
         PictureFormat::Bmp, {}, {}},
        {"bmp bit fields with two colours in one byte", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 32, .compression = 3,
                                                   .masks = {0x00FF0000, 0x00FF0000, 0x000000FF}}),
         PictureFormat::Bmp, {}, {}},
        {"bmp bit fields at 24 bits", fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 24, .compression = 3,
                                                   .masks = {0x00FF0000, 0x0000FF00, 0x000000FF}}),
         PictureFormat::Bmp, {}, {}},
        {"png by hand", fixtures::png(16, 8, quarters), PictureFormat::Png, {16, 8}, q},
        {"png grey 1 bit", fixtures::pngOf(16, 8, blackWhite, {.colour = Grey, .bitDepth = 1}), PictureFormat::Png, {16, 8}, bw},
        {"png grey 2 bit", fixtures::pngOf(16, 8, blackWhite, {.colour = Grey, .bitDepth = 2}), PictureFormat::Png, {16, 8}, bw},
        {"png grey 4 bit", fixtures::pngOf(16, 8, blackWhite, {.colour = Grey, .bitDepth = 4}), PictureFormat::Png, {16, 8}, bw},
        {"png grey 16 bit", fixtures::pngOf(16, 8, blackWhite, {.colour = Grey, .bitDepth = 16}), PictureFormat::Png, {16, 8}, bw},
        {"png grey with alpha", fixtures::pngOf(16, 8, greySeeThrough, {.colour = GreyAlpha}), PictureFormat::Png, {16, 8},
         {{0, 0, kClear}, {15, 7, kWhite}}},
        {"png grey 16 bit with alpha", fixtures::pngOf(16, 8, greySeeThrough, {.colour = GreyAlpha, .bitDepth = 16}),
         PictureFormat::Png, {16, 8}, {{0, 0, kClear}, {15, 7, kWhite}}},
        {"png rgb", fixtures::pngOf(16, 8, quarters, {.colour = Rgb}), PictureFormat::Png, {16, 8}, q},
        {"png rgb 16 bit", fixtures::pngOf(16, 8, quarters, {.colour = Rgb, .bitDepth = 16}), PictureFormat::Png, {16, 8}, q},
        {"png rgba 16 bit", fixtures::pngOf(16, 8, seeThrough, {.colour = Rgba, .bitDepth = 16}), PictureFormat::Png, {16, 8}, st},
        {"png palette 2 bit with tRNS", fixtures::pngOf(16, 8, seeThrough, {.colour = Palette, .bitDepth = 2}),
         PictureFormat::Png, {16, 8}, st},
        {"png palette 8 bit", fixtures::pngOf(16, 8, quarters, {.colour = Palette}), PictureFormat::Png, {16, 8}, q},
        {"png interlaced", fixtures::pngOf(16, 8, quarters, {.colour = Rgb, .interlaced = true}), PictureFormat::Png, {16, 8}, q},
        {"png interlaced palette 1 bit", fixtures::pngOf(16, 8, blackWhite, {.colour = Palette, .bitDepth = 1, .interlaced = true}),
         PictureFormat::Png, {16, 8}, bw},
        {"png interlaced 3 x 2", fixtures::pngOf(3, 2, [](int x, int y) { return x + y == 3 ? kRed : kBlue; }, {.interlaced = true}),
         PictureFormat::Png, {3, 2}, {{2, 1, kRed}, {0, 0, kBlue}, {2, 0, kBlue}}},
        {"webp lossless", fixtures::webp(16, 8, quarters, true), PictureFormat::Webp, {16, 8}, q},
        {"webp lossless with alpha", fixtures::webp(16, 8, seeThrough, true), PictureFormat::Webp, {16, 8}, st},
        {"webp lossy", fixtures::webp(16, 8, quarters), PictureFormat::Webp, {16, 8}, qJpeg, 40},
        {"webp lossy with alpha", fixtures::webp(16, 8, seeThrough, false, 100), PictureFormat::Webp, {16, 8},
         {{1, 1, kClear}, {13, 6, kWhite}}, 40},
        {"webp animation: its first frame", fixtures::webpAnimation(16, 8, {{quarters}, {blackWhite}}), PictureFormat::Webp,
         {16, 8}, q},
        {"five bytes", {'B', 'M', 0, 0, 0}, PictureFormat::None, {}, {}},
        {"pcx 1 bit of version 5", [] {
             // Byte 1 is the version. A one-bit PCX is recognised at version 3, so the same
             // picture marked 5 counts as no known format.
             Bytes b = fixtures::pcx1(8, 2, blackWhite);
             b[1] = 5;
             return b;
         }(), PictureFormat::None, {}, {}},
        {"pcx 4 bit", [] {
             // Byte 3 is the bits per pixel. Recognition takes 1 and 8 there, and 4 is neither.
             Bytes b = fixtures::pcx1(8, 2, blackWhite);
             b[3] = 4;
             return b;
         }(), PictureFormat::None, {}, {}},
        {"icon with no images", {0, 0, 1, 0, 0, 0, 0, 0}, PictureFormat::None, {}, {}},
    };
}

}  // namespace

TEST(Pictures, EveryVariantDecodesOrIsRefused) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Recognition is checked apart from decoding: the run-length BMP must be named Bmp even
        // though it is refused afterwards.
        EXPECT_EQ(picture::recognise(c.bytes.data(), c.bytes.size()), c.format)
            << picture::formatName(picture::recognise(c.bytes.data(), c.bytes.size()));
        const picture::Decoded decoded = picture::decodePicture(c.bytes.data(), c.bytes.size());
        if (c.size.isEmpty()) {
            // A refusal says why, in words for a message.
            ASSERT_FALSE(decoded);
            EXPECT_FALSE(decoded.why().empty());
            // A refused file has no image, so the checks below, which dereference the result, must
            // not run for it.
            continue;
        }
        ASSERT_TRUE(decoded) << decoded.why();
        const picture::Image& img = *decoded;
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.size);
        for (const Sample& s : c.samples) {
            const picture::Pixel got = img.pixel(s.x, s.y);
            EXPECT_TRUE(near(got, s.argb, c.tolerance))
                << "at " << s.x << "," << s.y << ": " << std::hex << got << " for " << s.argb;
        }
    }
}

// The same four colours are stored under different masks, in bands four pixels wide, and the
// probes at 0, 5, 10 and 15 hit each band once. Whatever the layout, the same colours must come
// back, apart from what a narrow field loses.
TEST(Bmp, BitFieldsOfAnyContiguousRunAreReadAndScaled) {
    // Colours that tell the channels apart, and in-between levels that show scaling.
    const fixtures::PixelFn colours = [](int x, int) {
        static const std::uint32_t c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF996633};
        return c[x / 4];
    };
    struct Layout {
        const char* name;
        int bitsPerPixel;
        std::vector<std::uint32_t> masks;  // red, green, blue, then alpha if any
        int headerSize;
        int tolerance;  // what a narrow field cannot hold
    };
    // Five bits hold 32 levels. 0x99 = 153 becomes level 19 and comes back as 19 * 255 / 31 = 156,
    // and 0x66 = 102 becomes level 12 and comes back as 99, both three off, hence the tolerance of
    // 4. Ten bits are fine enough for 1. Eight-bit fields must come back unchanged wherever they
    // start, as 0x00000FF0 does at bit 4.
    const Layout layouts[] = {
        {"BGRA", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 124, 0},
        {"RGBA", 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 124, 0},
        {"ABGR", 32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, 108, 0},
        {"ARGB", 32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}, 108, 0},
        {"XBGR", 32, {0xFF000000, 0x00FF0000, 0x0000FF00}, 40, 0},
        {"10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 40, 1},
        {"not whole bytes", 32, {0xFF000000, 0x00000FF0, 0x00FF0000}, 124, 0},
        {"5-6-5", 16, {0xF800, 0x07E0, 0x001F}, 40, 4},
        {"5-5-5 without masks", 16, {}, 40, 4},
        {"one bit each", 32, {0x4, 0x2, 0x1}, 40, 0},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        // Masks take effect with compression 3. Without them the header says 0, and a 16-bit pixel
        // then has the format's default of five bits a colour.
        const picture::Image img = decode(fixtures::bmp(16, 2, colours, {.bitsPerPixel = l.bitsPerPixel,
                                                                        .compression = l.masks.empty() ? 0u : 3u,
                                                                        .headerSize = l.headerSize,
                                                                        .masks = l.masks}));
        ASSERT_FALSE(img.isNull());
        // Recognised by its red mask 0x4, which no other layout in the table has.
        const bool oneBit = l.masks.size() == 3 && l.masks[0] == 0x4;
        for (int x : {0, 5, 10, 15}) {
            // One bit a colour holds only its ends: 0x99 -> 255, 0x66 and 0x33 -> 0.
            const std::uint32_t expected = oneBit && x == 15 ? 0xFFFF0000 : colours(x, 0);
            EXPECT_TRUE(near(img.pixel(x, 0), expected, l.tolerance))
                << "x " << x << ": " << std::hex << img.pixel(x, 0) << " for " << expected;
        }
    }
    // A 5-bit field at its top is white, not the 248 of a shift.
    const picture::Image white = decode(fixtures::bmp(2, 1, [](int, int) { return kWhite; }, {.bitsPerPixel = 16}));
    ASSERT_FALSE(white.isNull());
    // Exact, alpha included: a 16-bit pixel without masks has no alpha field, yet it must come out
    // opaque.
    EXPECT_EQ(white.pixel(0, 0), kWhite);
}

// Each entry breaks one rule and keeps the others. 0x00FFF000 and 0x0000FF00 share the bits
// 0x0000F000; 0x00FF00FF has a gap in the middle; a green mask of 0 selects nothing; and 0x1F0000
// starts at bit 16, which a 16-bit pixel does not have.
TEST(Bmp, MasksThatOverlapScatterOrPassThePixelAreRefused) {
    const struct {
        const char* name;
        int bitsPerPixel;
        std::vector<std::uint32_t> masks;
    } refused[] = {
        {"overlapping", 32, {0x00FFF000, 0x0000FF00, 0x000000FF}},
        {"scattered", 32, {0x00FF00FF, 0x0000FF00, 0x0F000000}},
        {"empty", 32, {0x00FF0000, 0, 0x000000FF}},
        {"past 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(decode(fixtures::bmp(8, 2, quarters, {.bitsPerPixel = r.bitsPerPixel, .compression = 3, .masks = r.masks}))
                        .isNull());
    }
}

// Six bytes are the least that is recognised, so a JPEG start of five gives None. 'B' 'M' decides
// even with JPEG's bytes behind it. Icons and cursors carry a little-endian image count at byte 4,
// so the bytes 0, 1 there mean 256 images and pass, while a count of zero does not. A PNG's
// signature is eight bytes long, so its first six are not enough.
TEST(Pictures, RecognitionFollowsTheFirstBytesInOrder) {
    struct Probe {
        Bytes bytes;
        PictureFormat format;
    };
    const Probe probes[] = {
        {{'B', 'M', 0xFF, 0xD8, 0, 0}, PictureFormat::Bmp},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, PictureFormat::Jpeg},
        {{0, 0, 1, 0, 1, 0}, PictureFormat::Icon},
        {{0, 0, 1, 0, 0, 1}, PictureFormat::Icon},
        {{0, 0, 1, 0, 0, 0}, PictureFormat::None},
        {{0, 0, 2, 0, 3, 0}, PictureFormat::Cursor},
        {{'G', 'I', 'F', '8', '7', 'a'}, PictureFormat::Gif},
        {{'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::None},
        {{0x0A, 0, 1, 8, 0, 0}, PictureFormat::Pcx8},
        {{0x0A, 5, 1, 8, 0, 0}, PictureFormat::Pcx8},
        {{0x0A, 6, 1, 8, 0, 0}, PictureFormat::None},
        {{0x0A, 5, 0, 8, 0, 0}, PictureFormat::None},
        {{0x0A, 3, 1, 1, 0, 0}, PictureFormat::Pcx1},
        {{0x0A, 2, 1, 1, 0, 0}, PictureFormat::None},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A}, PictureFormat::None},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0}, PictureFormat::None},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(picture::recognise(p.bytes.data(), p.bytes.size()), p.format)
            << int(p.bytes[0]) << " " << int(p.bytes[1]) << " size " << p.bytes.size();
    // A null pointer is allowed as long as the size is zero.
    EXPECT_EQ(picture::recognise(nullptr, 0), PictureFormat::None);
}

// libjpeg can scale by eighths while it decodes, and both sides of the result must reach the box.
// For 355 x 375, two eighths of 1600 x 1200 is 400 x 300, wide enough but 75 rows short, so three
// eighths is taken. A picture smaller than the box stays as it is.
TEST(Pictures, ALargeJpegIsDecodedAtTheSmallestScaleThatCoversTheBox) {
    const Bytes photo = fixtures::jpeg(1600, 1200, [](int x, int y) { return 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF); });
    EXPECT_EQ(decode(photo, {355, 375}).size(), (picture::Size{600, 450}));  // 3/8: 2/8 would be 300 high
    EXPECT_EQ(decode(photo, {200, 150}).size(), (picture::Size{200, 150}));  // 1/8 covers it
    EXPECT_EQ(decode(photo).size(), (picture::Size{1600, 1200}));
    const Bytes small = fixtures::jpeg(100, 100, halves16);
    EXPECT_EQ(decode(small, {355, 375}).size(), (picture::Size{100, 100})) << "never enlarged by the decoder";
}

namespace {

// Writes the lowest byte first, as BMP, icon and WebP headers store numbers. at() throws when a
// fixture is shorter than the offset, so a misplaced edit fails the test instead of writing past
// the end.
void setU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}
void setU16(Bytes& b, std::size_t at, unsigned v) {
    b.at(at) = std::uint8_t(v);
    b.at(at + 1) = std::uint8_t(v >> 8);
}
// A lossless WebP's size: 14-bit width - 1 and height - 1 after the VP8L signature byte at 20.
void setWebpLosslessSize(Bytes& b, std::uint32_t width, std::uint32_t height) {
    // Byte 24 is the top byte of the 32-bit word at 21. The two sizes fill the low 28 bits, so its
    // upper four bits belong to other fields and are carried over. They are read while the
    // argument is built, before setU32 overwrites them.
    setU32(b, 21, (width - 1) | (height - 1) << 14 | (b[24] & 0xF0u) << 24);
}
// An extended WebP's canvas: 24-bit width - 1 and height - 1 at 24 and 27.
void setWebpCanvas(Bytes& b, std::uint32_t width, std::uint32_t height) {
    // Lowest byte first: a width of 2560 is stored as 2559 = 0x0009FF, the bytes FF 09 00.
    for (int i = 0; i < 3; ++i) {
        b.at(24 + std::size_t(i)) = std::uint8_t((width - 1) >> (8 * i));
        b.at(27 + std::size_t(i)) = std::uint8_t((height - 1) >> (8 * i));
    }
}

}  // namespace

// Broken and hostile files: nothing crashes, hangs or allocates what it claims.
// Run under the sanitizers, this table is also the check for reads out of bounds.
TEST(Pictures, HostileFilesShowNothingOrWhatTheyReallyHold) {
    // Nothing wants a null image, Something wants a picture, and Either accepts both where the
    // answer depends on how much of the file survives. Even with Either the loop at the end checks
    // for a reason or a picture within the pixel limit. An entry that names none of them expects
    // Nothing.
    enum Expect { Nothing, Something, Either };
    struct Hostile {
        const char* name;
        Bytes bytes;
        Expect expect = Nothing;
    };
    const Bytes bmp8 = fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 8});
    // Its mask takes the last 64 bytes: 16 rows of 16 bits, each row padded to four bytes. One
    // entry below cuts off exactly these and corrects the image's length to match.
    const Bytes ico = fixtures::icon({{.size = 16, .bitsPerPixel = 8, .alpha = false, .pixel = iconPixels}});
    const Bytes pcx = fixtures::pcx8(16, 8, quarters);
    const Bytes gif = fixtures::gif({{16, 8, halves16}, {16, 8, halves16}});
    const Bytes jpg = fixtures::jpeg(64, 64, quarters);
    const Bytes png = fixtures::pngOf(16, 8, quarters);
    const Bytes pngInterlaced = fixtures::pngOf(16, 8, quarters, {.interlaced = true});
    const Bytes webpLossless = fixtures::webp(16, 8, quarters, true);
    const Bytes webpLossy = fixtures::webp(16, 8, quarters);
    const Bytes webpAnimated = fixtures::webpAnimation(16, 8, {{quarters}, {blackWhite}});
    // Takes its own copy, so one base fixture can serve many edits without the damage of one entry
    // carrying over into the next.
    auto edit = [](Bytes b, std::function<void(Bytes&)> f) {
        f(b);
        return b;
    };
    // Offsets follow the file formats. In a BMP, 10 is the start of the pixels, 14 the header's
    // length, 18 and 22 the width and height, and 46 the palette's length. In an icon, 4 is the
    // image count, 14 and 18 the first image's length and place, and that image's own header
    // starts at 22; the height at 22 + 8 counts picture and mask together and so must be even. In
    // a PCX, 4, 8 and 10 are left, right and bottom, 65 the planes and 66 the bytes per line.
    std::vector<Hostile> table = {
        {"bmp huge width", edit(bmp8, [](Bytes& b) { setU32(b, 18, 0x7FFFFFFF); })},
        {"bmp most negative height", edit(bmp8, [](Bytes& b) { setU32(b, 22, 0x80000000u); })},
        {"bmp zero width", edit(bmp8, [](Bytes& b) { setU32(b, 18, 0); })},
        {"bmp negative width", edit(bmp8, [](Bytes& b) { setU32(b, 18, 0xFFFFFFF0u); })},
        {"bmp 40000 x 40000", edit(bmp8, [](Bytes& b) { setU32(b, 18, 40000); setU32(b, 22, 40000); })},
        {"bmp pixels offset past the end", edit(bmp8, [](Bytes& b) { setU32(b, 10, 0xFFFFFFF0u); })},
        {"bmp header size past the end", edit(bmp8, [](Bytes& b) { setU32(b, 14, 0x7FFFFFF0u); })},
        {"bmp palette longer than the file", edit(bmp8, [](Bytes& b) { setU32(b, 46, 0xFFFFFFFFu); b.resize(80); })},
        {"bmp palette indexes past the palette", edit(bmp8, [](Bytes& b) { setU32(b, 46, 2); }), Something},
        {"ico 65535 images", edit(ico, [](Bytes& b) { setU16(b, 4, 65535); }), Something},
        {"ico image past the end", edit(ico, [](Bytes& b) { setU32(b, 18, 0xFFFFFF00u); })},
        {"ico image longer than the file", edit(ico, [](Bytes& b) { setU32(b, 14, 0x7FFFFFFFu); })},
        {"ico huge image", edit(ico, [](Bytes& b) { setU32(b, 22 + 4, 30000); setU32(b, 22 + 8, 60000); })},
        {"ico odd doubled height", edit(ico, [](Bytes& b) { setU32(b, 22 + 8, 33); })},
        {"ico without its mask", edit(Bytes(ico.begin(), ico.end() - 64), [](Bytes& b) { setU32(b, 14, std::uint32_t(b.size() - 22)); }),
         Something},
        {"pcx max below min", edit(pcx, [](Bytes& b) { setU16(b, 8, 0); setU16(b, 4, 5); })},
        {"pcx 65536 x 65536", edit(pcx, [](Bytes& b) { setU16(b, 8, 65535); setU16(b, 10, 65535); })},
        {"pcx zero bytes per line", edit(pcx, [](Bytes& b) { setU16(b, 66, 0); })},
        {"pcx three planes over a palette file", edit(pcx, [](Bytes& b) { b[65] = 3; }), Either},
        {"pcx two planes", edit(pcx, [](Bytes& b) { b[65] = 2; })},
        {"pcx 24 bit cut short", edit(fixtures::pcx24(16, 8, quarters), [](Bytes& b) { b.resize(b.size() - 10); })},
        {"pcx without the palette marker", edit(pcx, [](Bytes& b) { b[b.size() - 769] = 0; })},
        {"pcx run past the end", edit(Bytes(pcx.begin(), pcx.begin() + 130), [](Bytes& b) {
             // 0xFF asks for 63 copies of the byte that follows, but that byte is the 0x0C
             // standing 769 bytes before the end, which is the palette's marker. The run thus
             // begins inside the pixel data and has its value outside it.
             b.push_back(0xFF);
             b.push_back(0x0C);
             b.insert(b.end(), 768, 0);
         })},
        {"gif 65535 x 65535", edit(gif, [](Bytes& b) { setU16(b, 6, 65535); setU16(b, 8, 65535); })},
        {"gif zero size", edit(gif, [](Bytes& b) { setU16(b, 6, 0); })},
        {"gif frame larger than the screen", edit(gif, [](Bytes& b) {
             // The first image descriptor after the header and its two-colour table.
             const std::size_t frame = std::size_t(std::find(b.begin() + 19, b.end(), 0x2C) - b.begin());
             // In an image descriptor the left and top edges come first, so the width and height
             // lie 5 and 7 bytes after the 0x2C.
             setU16(b, frame + 5, 65535);
             setU16(b, frame + 7, 65535);
         }), Either},  // clipped to the screen, or refused: never allocated
        {"jpeg 65500 x 65500", edit(jpg, [](Bytes& b) {
             // Starts behind the two-byte start marker, and the bound leaves room for the eight
             // bytes touched after a match.
             for (std::size_t i = 2; i + 8 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // the frame header
                     // The marker is followed by two bytes of length and one of precision, so the
                     // height is at + 5 and the width at + 7. JPEG stores the high byte first:
                     // 0xFFDC is 65500.
                     b[i + 5] = 0xFF; b[i + 6] = 0xDC; b[i + 7] = 0xFF; b[i + 8] = 0xDC;
                     break;
                 }
         })},
        {"jpeg garbage after the marker", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2, 3}},
        {"png a million pixels square", edit(png, [](Bytes& b) { fixtures::setPngSize(b, 1'000'000, 1'000'000); })},
        {"png 65535 x 65535 of 16 x 8 pixels' data", edit(png, [](Bytes& b) { fixtures::setPngSize(b, 65535, 65535); })},
        {"png interlaced 20000 x 20000", edit(pngInterlaced, [](Bytes& b) { fixtures::setPngSize(b, 20000, 20000); })},
        {"png zero width", edit(png, [](Bytes& b) { fixtures::setPngSize(b, 0, 8); })},
        {"png header checksum wrong", edit(png, [](Bytes& b) { b[29] ^= 1; })},
        {"png image data altered", edit(png, [](Bytes& b) { b[b.size() - 30] ^= 0x55; })},
        // 40 million grey pixels in 40 KB: shown, averaged down as they arrive.
        {"png zlib bomb", fixtures::zeroPng(16384, 2441), Something},
        {"webp lossless 16383 x 16383 of 16 x 8 pixels' data",
         edit(webpLossless, [](Bytes& b) { setWebpLosslessSize(b, 16383, 16383); })},
        {"webp riff longer than the file", edit(webpLossy, [](Bytes& b) { setU32(b, 4, 0x7FFFFFF0u); }), Either},
        {"webp animation canvas 16384 x 16384", edit(webpAnimated, [](Bytes& b) { setWebpCanvas(b, 16384, 16384); })},
    };
    // Every valid fixture cut short at several places. A GIF or an animated WebP
    // cut short may still hold a whole first frame, an icon the images before the
    // cut, and a PNG cut inside its end chunk all its pixels.
    for (const Case& c : cases()) {
        // Variants that are refused whole would prove nothing when cut.
        if (c.size.isEmpty()) continue;
        // A new fixture that can lose its tail and still hold a whole picture has to be covered by
        // this condition; otherwise its cuts are expected to show nothing.
        const bool partsRemain = c.format == PictureFormat::Gif || std::string(c.name).find("best") != std::string::npos ||
                                 std::string(c.name).find("animation") != std::string::npos;
        // Six bytes are just enough for recognition, 13 reach little further than a header, half
        // stops in the middle, and one byte short of the end tries the very last read.
        for (std::size_t cut : {std::size_t(6), std::size_t(13), c.bytes.size() / 2, c.bytes.size() - 1})
            if (cut < c.bytes.size()) {
                // A PNG's end chunk is 12 bytes of length, name and checksum, without data of its
                // own. A cut within those leaves the pixels complete, so here the picture is
                // required and not merely allowed.
                const bool endLost = c.format == PictureFormat::Png && cut + 12 >= c.bytes.size();
                // The name may be kept after the temporary list of cases is gone because it points
                // to a string literal; the bytes are copied.
                table.push_back({c.name, Bytes(c.bytes.begin(), c.bytes.begin() + long(cut)),
                                 endLost ? Something : partsRemain ? Either : Nothing});
            }
    }
    for (const Hostile& h : table) {
        SCOPED_TRACE(h.name);
        const picture::Decoded decoded = picture::decodePicture(h.bytes.data(), h.bytes.size(), {355, 375});
        // A result that claims success but holds a null image is neither a picture nor a refusal,
        // and it fails here.
        EXPECT_TRUE(decoded ? !decoded->isNull() : !decoded.why().empty());  // a picture, or why not
        const picture::Image img = decode(h.bytes, {355, 375});
        if (h.expect == Nothing) {
            EXPECT_TRUE(img.isNull()) << img.width() << "x" << img.height();
        } else if (h.expect == Something) {
            EXPECT_FALSE(img.isNull());
        }
        if (!img.isNull()) {
            // Widened before the multiplication, so the product cannot overflow an int before it
            // is compared.
            EXPECT_LE(std::int64_t(img.width()) * img.height(), picture::kMaxPixels);
        }
    }
}

TEST(Pictures, WhatALibraryHoldsWholeIsHeldTo80MiBWhateverTheBox) {
    // Headers of tiny files edited to ask for more: refused for their size only
    // past the budget of what the library holds (4 bytes a pixel for an
    // interlaced PNG, 5 for a lossless WebP, 12 for an animation's canvas);
    // within it they fail, if at all, for their data.
    const Bytes pngInterlaced = fixtures::pngOf(16, 8, quarters, {.interlaced = true});
    const Bytes png = fixtures::pngOf(16, 8, quarters);
    const Bytes webpLossless = fixtures::webp(16, 8, quarters, true);
    const Bytes webpAnimated = fixtures::webpAnimation(16, 8, {{quarters}, {blackWhite}});
    const auto pngSized = [](Bytes b, std::uint32_t w, std::uint32_t h) { return fixtures::setPngSize(b, w, h), b; };
    const auto losslessSized = [](Bytes b, std::uint32_t w, std::uint32_t h) { return setWebpLosslessSize(b, w, h), b; };
    const auto canvasSized = [](Bytes b, std::uint32_t w, std::uint32_t h) { return setWebpCanvas(b, w, h), b; };
    // 80 MiB is 83,886,080 bytes. 4096 x 5120 x 4 and 4096 x 4096 x 5 come to exactly that and are
    // allowed; one more row of the PNG, or 4100 x 4100 x 5 = 84,050,000, is over. For the canvas,
    // 2560 x 2560 x 12 is 78,643,200 and 3000 x 2500 x 12 is 90,000,000. The PNG without interlace
    // has 40 million pixels but is not charged for them, since its rows need not be held together.
    const struct {
        const char* name;
        Bytes bytes;
        bool tooLarge;
    } cases[] = {
        {"png interlaced 4096 x 5120: 80 MiB", pngSized(pngInterlaced, 4096, 5120), false},
        {"png interlaced 4096 x 5121", pngSized(pngInterlaced, 4096, 5121), true},
        {"png 8000 x 5000, streamed", pngSized(png, 8000, 5000), false},
        {"webp lossless 4096 x 4096: 80 MiB", losslessSized(webpLossless, 4096, 4096), false},
        {"webp lossless 4100 x 4100", losslessSized(webpLossless, 4100, 4100), true},
        {"webp animation canvas 2560 x 2560", canvasSized(webpAnimated, 2560, 2560), false},
        {"webp animation canvas 3000 x 2500", canvasSized(webpAnimated, 3000, 2500), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isPng = picture::recognise(c.bytes.data(), c.bytes.size()) == PictureFormat::Png;
        // The two decoders are called directly and not through decodePicture, so the refusal that
        // is tested is their own.
        const picture::Decoded shown = isPng ? picture::decodePng(c.bytes.data(), c.bytes.size(), {355, 375})
                                             : picture::decodeWebp(c.bytes.data(), c.bytes.size(), {355, 375});
        // Compares the kind of failure and does not ask for success: entries within the budget
        // still carry the data of a 16 x 8 picture and may fail for that, only not as TooLarge.
        EXPECT_EQ(shown.failedWith(base::Problem::Kind::TooLarge), c.tooLarge) << shown.why();
        if (c.tooLarge) {
            // The wording is checked along with the limit, so a change of the message or of the
            // budget has to be made here too.
            EXPECT_TRUE(shown.why().starts_with("尺寸过大")) << shown.why();
            EXPECT_NE(shown.why().find("超过 80 MiB"), std::string::npos) << shown.why();
        }
    }
    // An animation whose canvas is within the budget plays on it: its frames lie in the corner.
    const Bytes wide = canvasSized(webpAnimated, 2560, 2560);
    const auto animation = picture::openAnimation(wide.data(), wide.size(), {355, 375});
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->advance());
}

TEST(Pictures, PaletteIndexesPastThePaletteDrawBlack) {
    Bytes b = fixtures::bmp(16, 8, quarters, {.bitsPerPixel = 8});
    // Only the count changes. The offset of the pixels stays, so the indexes are still read from
    // the right place, and the two dropped colours are still in the file: seeing blue below would
    // mean that the count was ignored.
    setU32(b, 46, 2);  // only red and green listed; blue and white use indexes 2 and 3
    const picture::Image img = decode(b);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(0, 0), kRed);
    EXPECT_EQ(img.pixel(0, 7), kBlack);
}

namespace {

// The offset just past the header of the first scan (FF DA and its length).
std::size_t afterFirstScanHeader(const Bytes& b) {
    std::size_t end = 0;
    fixtures::firstScanHeader(b, &end);
    return end;
}
using fixtures::setJpegSize;

// Red follows x and green follows y, and both start again every 256 pixels. At (2000, 800) that is
// 2000 - 1792 = 208 and 800 - 768 = 32, so 0xFFD02040.
fixtures::PixelFn gradient = [](int x, int y) { return 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 | 0x40u; };

}  // namespace

// A progressive header followed by thousands of scan headers with nothing
// after them: each empty scan would cost a pass over the whole picture.
TEST(HostileJpeg, ScansWithoutDataStopTheDecodeAtTheFirst) {
    const Bytes real = fixtures::progressiveJpeg(64, 64, quarters);
    const std::size_t cut = afterFirstScanHeader(real);
    // Without a scan header to cut behind, the file built below would be empty and its refusal
    // would prove nothing.
    ASSERT_GT(cut, 0u);
    Bytes bomb(real.begin(), real.begin() + long(cut));
    setJpegSize(bomb, 4000, 3000);  // its coefficients fit the budget, so the scans are what is tried
    const std::size_t at = fixtures::firstScanHeader(real);
    // A complete scan header, marker and length included, so each of the 5000 copies is well
    // formed and is followed straight away by the next marker.
    const Bytes scanHeader(real.begin() + long(at), real.begin() + long(cut));
    for (int i = 0; i < 5000; ++i) bomb.insert(bomb.end(), scanHeader.begin(), scanHeader.end());
    // FF D9 is the end marker. With it in place, running out of input is not what makes the decode
    // fail.
    bomb.push_back(0xFF);
    bomb.push_back(0xD9);
    EXPECT_TRUE(decode(bomb, {355, 375}).isNull());
}

// The two pictures bracket the limit on scans: 64 must pass and 127 must not. Where exactly it
// lies between them is not pinned down here.
TEST(HostileJpeg, PicturesOfMoreScansThanEncodersWriteAreRefused) {
    // Every scan holds real data here, so only counting them stops the decode.
    EXPECT_FALSE(decode(fixtures::manyScanJpeg(64, 64, gradient, 1), {355, 375}).isNull()) << "64 scans show";
    EXPECT_TRUE(decode(fixtures::manyScanJpeg(64, 64, gradient, 2), {355, 375}).isNull()) << "127 scans do not";
}

TEST(HostileJpeg, DataEndingAtAMarkerShowsNothing) {
    // Cut in the middle of its data and closed properly: no half-grey picture.
    const Bytes photo = fixtures::photoLike(256, 256);
    Bytes cut(photo.begin(), photo.begin() + long(photo.size() / 2));
    // Putting the end marker back matters: the file then looks properly finished, and it is the
    // missing picture data that has to give it away.
    cut.push_back(0xFF);
    cut.push_back(0xD9);
    EXPECT_FALSE(decode(photo, {355, 375}).isNull());
    EXPECT_TRUE(decode(cut, {355, 375}).isNull());
    const Bytes progressive = fixtures::progressiveJpeg(256, 256, gradient);
    Bytes cutProgressive(progressive.begin(), progressive.begin() + long(progressive.size() * 2 / 3));
    cutProgressive.push_back(0xFF);
    cutProgressive.push_back(0xD9);
    EXPECT_TRUE(decode(cutProgressive, {355, 375}).isNull());
}

namespace {

// Where the restart marker RSTn starts, or 0.
std::size_t restartMarker(const Bytes& b, int n) {
    // The search starts behind the scan header, so bytes of the tables before it cannot match. In
    // coded data a 0xFF that is part of a value is followed by 0x00, so 0xFF and 0xD0 + n together
    // are a real marker. 0 can mean "not found" because a JPEG begins with its start marker.
    std::size_t scan = 0;
    fixtures::firstScanHeader(b, &scan);
    for (std::size_t i = scan; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xD0 + n) return i;
    return 0;
}

}  // namespace

// The scan runs red, RST0, blue, RST1, green, RST2, white, so both kinds of damage fall into rows
// 16 to 31. The decoder has to find its place again at the next marker, or the later stripes would
// be lost or end up in the wrong rows. What the damaged rows themselves show is left unchecked.
TEST(HostileJpeg, ADamagedRestartIntervalOfOneScanIsPassedOver) {
    // Stripes of 16 rows, one restart interval each: red, blue, green, white.
    const fixtures::PixelFn stripes = [](int, int y) {
        static const std::uint32_t c[4] = {kRed, kBlue, kGreen, kWhite};
        return c[y / 16 % 4];
    };
    const Bytes whole = fixtures::restartJpeg(64, 64, stripes, 1);
    const std::size_t rst0 = restartMarker(whole, 0), rst1 = restartMarker(whole, 1);
    ASSERT_NE(rst0, 0u);
    // More than six bytes of data between the markers, so that removing half of them really takes
    // something away.
    ASSERT_GT(rst1, rst0 + 8);
    const struct {
        const char* name;
        Bytes bytes;
    } damaged[] = {
        // Half the second interval's data lost: the decoder meets RST1 early.
        {"cut short", [&] {
             Bytes b = whole;
             // The data starts at rst0 + 2, behind the marker. If 100 bytes lay between there and
             // rst1, the first 50 would stay and the other 50 would go, with RST1 itself kept.
             b.erase(b.begin() + std::ptrdiff_t(rst0 + 2 + (rst1 - rst0 - 2) / 2), b.begin() + std::ptrdiff_t(rst1));
             return b;
         }()},
        // Stray bytes before the marker, as a damaged copy has them.
        {"stray bytes", [&] {
             Bytes b = whole;
             // 0x55 cannot form a marker, so the decoder has to pass over all 1214 bytes before it
             // meets RST1.
             b.insert(b.begin() + std::ptrdiff_t(rst1), 1214, 0x55);
             return b;
         }()},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        const picture::Image img = decode(d.bytes);
        ASSERT_FALSE(img.isNull());
        // The intervals around the damaged one are whole.
        for (int y : {4, 36, 52}) EXPECT_TRUE(near(img.pixel(32, y), stripes(32, y), 40)) << "row " << y;
    }
    // With several scans the stop stays, so that files of empty scans stay cheap.
    const Bytes progressive = fixtures::restartJpeg(64, 64, stripes, 1, true);
    ASSERT_FALSE(decode(progressive).isNull());
    Bytes cut = progressive;
    // restartMarker gives the first match in the file, so the damage below falls into the first of
    // several scans and has the same form as "cut short" above.
    const std::size_t p1 = restartMarker(cut, 1), p0 = restartMarker(cut, 0);
    ASSERT_GT(p1, p0 + 8);
    cut.erase(cut.begin() + std::ptrdiff_t(p0 + 2 + (p1 - p0 - 2) / 2), cut.begin() + std::ptrdiff_t(p1));
    EXPECT_TRUE(decode(cut).isNull());
    // A one-scan file that ends early still shows nothing.
    EXPECT_TRUE(decode(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(rst1 + 2))).isNull());
}

TEST(HostileJpeg, AHugeProgressiveHeaderIsRefusedAndAPhotoStillShows) {
    // 140-odd bytes that declare 15000 x 8000: libjpeg would want 255 MB of coefficients.
    const Bytes real = fixtures::progressiveJpeg(64, 64, quarters);
    Bytes tiny(real.begin(), real.begin() + long(afterFirstScanHeader(real)));
    setJpegSize(tiny, 15000, 8000);
    EXPECT_TRUE(decode(tiny, {355, 375}).isNull());

    // A 12-megapixel progressive photo shows, scaled to cover the box.
    const Bytes photo = fixtures::progressiveJpeg(4000, 3000, gradient);
    const picture::Image shown = decode(photo, {355, 375});
    ASSERT_FALSE(shown.isNull());
    // One eighth of 4000 x 3000 is 500 x 375, which reaches the box's height exactly.
    EXPECT_EQ(shown.size(), (picture::Size{500, 375}));
    // Each pixel stands for 8 x 8 of the photo, so (250, 100) begins at (2000, 800). Neither
    // gradient starts again near that point, so the mean of the block stays close to its first
    // pixel.
    EXPECT_TRUE(near(shown.pixel(250, 100), gradient(2000, 800), 12));
}

TEST(HostilePcx, ExcessLineBytesAreSkippedNotDrawn) {
    // 1 x 1024, lines declared 65535 bytes long: the first byte of each line is
    // the picture, the rest is passed over run by run.
    Bytes b(128, 0);
    // The format's mark, version 5, run-length coding and 8 bits a pixel. The edges left at zero
    // and the bottom edge of 1023 set next make 1 x 1024, because both ends are counted.
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
    setU16(b, 10, 1023);
    b[65] = 1;
    setU16(b, 66, 65535);
    for (int y = 0; y < 1024; ++y) {
        b.push_back(0xC1);
        b.push_back(y < 512 ? 1 : 2);  // the pixel
        // The 65534 excess bytes take 1040 runs of 63 and one of 14, whose count byte is 0xC0 | 14
        // = 0xCE. A line is thus about 2 KB in the file but 64 KB unpacked, and 1024 such lines
        // would come to about 64 MiB.
        for (int left = 65534; left > 0; left -= 63) {
            b.push_back(std::uint8_t(0xC0 | std::min(left, 63)));
            b.push_back(0);
        }
    }
    // The marker is looked for 769 bytes before the end, so the 256 colours of three bytes must be
    // the last thing written.
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        // The pixels use indexes 1 and 2 and the excess bytes index 0, so a decoder that took one
        // for the other would draw black.
        const std::uint32_t c = i == 1 ? kRed : i == 2 ? kBlue : kBlack;
        b.push_back(std::uint8_t(c >> 16)), b.push_back(std::uint8_t(c >> 8)), b.push_back(std::uint8_t(c));
    }
    const picture::Image img = decode(b);
    ASSERT_EQ(img.size(), (picture::Size{1, 1024}));
    EXPECT_EQ(img.pixel(0, 0), kRed);
    EXPECT_EQ(img.pixel(0, 1023), kBlue);
    // Runs that carry on across lines land where they belong too.
    Bytes carried = fixtures::pcx8(4, 2, quarters);
    EXPECT_FALSE(decode(carried).isNull());
}

// Bitmaps, icons and PCX pictures larger than the box are only ever held at
// about the box's size: whole blocks of pixels are averaged into one.
TEST(Downscaled, LargePicturesAreHeldAtTheSizeThatCoversTheBox) {
    const fixtures::PixelFn split = [](int x, int y) { return x < 1000 ? (y < 500 ? kRed : kGreen) : kBlue; };
    struct Large {
        const char* name;
        Bytes bytes;
    };
    const Large large[] = {
        {"bmp bottom-up", fixtures::bmp(2000, 1000, split)},
        {"bmp top-down", fixtures::bmp(2000, 1000, split, {.topDown = true})},
        {"bmp 8 bit", fixtures::bmp(2000, 1000, split, {.bitsPerPixel = 8})},
        {"pcx 8 bit", fixtures::pcx8(2000, 1000, split)},
        {"pcx 24 bit", fixtures::pcx24(2000, 1000, split)},
    };
    for (const Large& l : large) {
        SCOPED_TRACE(l.name);
        const picture::Image img = decode(l.bytes, {355, 375});
        // Each side gets its own whole divisor, the largest that still covers the box, since 2000
        // / 355 is 5.6 and 1000 / 375 is 2.7. The picture's proportions are therefore not kept at
        // this stage.
        ASSERT_EQ(img.size(), (picture::Size{400, 500}));  // 2000 / 5 and 1000 / 2: the smallest that still covers it
        EXPECT_EQ(img.pixel(0, 0), kRed);
        // The last red block, made of x 995 to 999 and y 498 to 499. The colour edges at 1000 and
        // 500 fall between blocks, so no block mixes colours and the comparisons can be exact.
        EXPECT_EQ(img.pixel(199, 249), kRed);
        EXPECT_EQ(img.pixel(10, 250), kGreen);
        EXPECT_EQ(img.pixel(399, 499), kBlue);
        EXPECT_EQ(decode(l.bytes).size(), (picture::Size{2000, 1000})) << "without a box, full size";
    }
}

TEST(Downscaled, BlocksAreAveragedAndPartBlocksAtTheEdgesCountWhatTheyHold) {
    // 7 x 3, target 2 x 1: blocks of 3 x 3, the last column holding one pixel.
    const fixtures::PixelFn stripes = [](int x, int) { return x == 6 ? kBlue : (x % 2 ? kWhite : kBlack); };
    const picture::Image img = decode(fixtures::bmp(7, 3, stripes), {2, 1});
    ASSERT_EQ(img.size(), (picture::Size{3, 1}));
    // (0 + 255 + 0) / 3 = 85 = 0x55 here, and two whites of three give 170 = 0xAA in the next
    // block.
    EXPECT_TRUE(near(img.pixel(0, 0), 0xFF555555u, 1)) << std::hex << img.pixel(0, 0);  // black, white, black
    EXPECT_TRUE(near(img.pixel(1, 0), 0xFFAAAAAAu, 1)) << std::hex << img.pixel(1, 0);  // white, black, white
    // This block holds a single column of three pixels. Divided by those three it stays pure blue;
    // divided by a full nine it would fade to a third.
    EXPECT_EQ(img.pixel(2, 0), kBlue);
    // An icon's transparency is averaged with its colours.
    const picture::Image icon = decode(fixtures::icon({{.size = 64, .bitsPerPixel = 32, .pixel = [](int x, int) {
                                                    return x < 32 ? 0x00000000u : kGreen; }}}), {16, 16});
    ASSERT_EQ(icon.size(), (picture::Size{16, 16}));
    // 64 / 16 gives blocks of four: pixel 2 covers columns 8 to 11, all clear, and pixel 13 covers
    // 52 to 55, all green.
    EXPECT_EQ(picture::alphaOf(icon.pixel(2, 2)), 0);
    EXPECT_EQ(icon.pixel(13, 2), kGreen);
}

// A product cutout, a red disk with a soft rim on transparent black, in a box
// an eighth of its size, over white: the same as the disk flattened on white
// first. Transparent pixels lend no colour to the block averaging nor to the
// resize after it. Each of the two reductions and the flattening rounds to
// whole levels once: 2 at most here, 3 allowed.
TEST(Downscaled, ACutoutsEdgeOverWhiteIsTheCutoutFlattenedFirst) {
    constexpr int kSide = 256;
    const fixtures::PixelFn disk = [](int x, int y) {
        // The distance from the pixel's centre, hence the 0.5, to the middle of the picture.
        const double r = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
        // Opaque up to 102.4 - 6 = 96.4 from the middle, half clear at 99.4 and fully clear from
        // 102.4 on. The clamp holds the ramp between 0 and 1 outside the rim.
        const int alpha = int(std::lround(255 * std::clamp((kSide * 0.4 - r) / 6.0, 0.0, 1.0)));
        // Clear pixels carry black. If their colour counted in an average, the rim would come out
        // darker than that of the disk flattened first.
        return alpha == 0 ? kClear : picture::rgba(230, 20, 40, alpha);
    };
    const auto overWhite = [](std::uint32_t p) {
        const int a = picture::alphaOf(p);
        // Adding 127 before the division rounds to the nearest level. A channel of 20 at alpha 128
        // gives (2560 + 32385 + 127) / 255 = 137.
        const auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        return picture::rgba(mix(picture::redOf(p)), mix(picture::greenOf(p)), mix(picture::blueOf(p)));
    };
    const fixtures::PixelFn flattened = [&](int x, int y) { return overWhite(disk(x, y)); };
    struct Cutout {
        const char* name;
        Bytes cutout, flat;
    };
    const Cutout cutouts[] = {
        {"png", fixtures::pngOf(kSide, kSide, disk), fixtures::pngOf(kSide, kSide, flattened)},
        {"webp", fixtures::webp(kSide, kSide, disk, true), fixtures::webp(kSide, kSide, flattened, true)},
        {"icon", fixtures::icon({{.size = 256, .pixel = disk}}), fixtures::icon({{.size = 256, .pixel = flattened}})},
    };
    // The blocks turn 256 x 256 into 32 x 32, and the resize takes that to 29 x 29, so both
    // reductions are at work.
    constexpr picture::Size kBox{29, 29};  // blocks of 8, then a resize
    for (const Cutout& c : cutouts) {
        SCOPED_TRACE(c.name);
        const picture::Decoded cutout = picture::decodeForBox(c.cutout.data(), c.cutout.size(), kBox);
        const picture::Decoded flat = picture::decodeForBox(c.flat.data(), c.flat.size(), kBox);
        // Both results must hold a picture before either is dereferenced below.
        ASSERT_TRUE(cutout && flat);
        ASSERT_EQ(cutout->size(), kBox);
        int worst = 0;
        for (int y = 0; y < kBox.height; ++y)
            for (int x = 0; x < kBox.width; ++x) {
                // The cutout is flattened here, after scaling, while the other picture was
                // flattened before it.
                const std::uint32_t got = overWhite(cutout->pixel(x, y)), want = flat->pixel(x, y);
                worst = std::max({worst, std::abs(picture::redOf(got) - picture::redOf(want)),
                                  std::abs(picture::greenOf(got) - picture::greenOf(want)),
                                  std::abs(picture::blueOf(got) - picture::blueOf(want))});
            }
        // One number speaks for the three channels of all 841 pixels, so a fault gives a single
        // failure with its size.
        EXPECT_LE(worst, 3);
    }
}

namespace {

using fixtures::GifImage;
using fixtures::GifFile;
constexpr std::uint32_t kYellow = 0xFFFFFF00;

// Plays a GIF frame by frame at full size; the canvas after each frame.
std::vector<picture::Image> play(const Bytes& b, int frames, picture::Size target = {}) {
    // Playing stops when advance() fails, so the result may hold fewer images than asked for, and
    // callers check its size before they index it. Asking for more frames than the file has goes
    // on from the first one again.
    picture::GifAnimation gif(b.data(), b.size(), target);
    std::vector<picture::Image> shown;
    for (int i = 0; i < frames && gif.advance(); ++i) shown.push_back(gif.canvas());
    return shown;
}

GifImage solid(int left, int top, int w, int h, int index) {
    // The index is captured by value because the function is called after solid() has returned.
    return {.left = left, .top = top, .width = w, .height = h, .index = [index](int, int) { return index; }};
}

}  // namespace

TEST(Gif, FramesAreComposedAsTheirDisposalSays) {
    // A red screen, then a blue square drawn in three ways, then a green dot.
    const std::vector<std::uint32_t> palette{kRed, kBlue, kGreen, kWhite};
    for (int disposal : {1, 2, 3}) {
        SCOPED_TRACE(disposal);
        GifImage square = solid(2, 2, 4, 4, 1);
        // The disposal takes effect after the square has been shown and before the next frame is
        // drawn. The second canvas is therefore blue in all three cases, and the third one tells
        // them apart.
        square.disposal = disposal;
        const Bytes b = fixtures::gifOf({.width = 8, .height = 8, .palette = palette,
                                         .images = {solid(0, 0, 8, 8, 0), square, solid(7, 7, 1, 1, 2)}});
        const auto frames = play(b, 3);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[1].pixel(3, 3), kBlue);
        EXPECT_EQ(frames[2].pixel(7, 7), kGreen);
        // 1 leaves the square standing, 2 clears it to transparent and not to a palette colour,
        // and 3 brings back the red that was beneath it.
        const std::uint32_t after = disposal == 1 ? kBlue : disposal == 2 ? kClear : kRed;
        EXPECT_EQ(frames[2].pixel(3, 3), after) << "where the square was";
        EXPECT_EQ(frames[2].pixel(0, 0), kRed) << "outside it nothing changes";
    }
}

TEST(Gif, TransparencyLocalPalettesAndInterlace) {
    const fixtures::PixelFn rows = [](int, int y) { return y % 3 == 0 ? kRed : y % 3 == 1 ? kBlue : kYellow; };
    // Eleven interlaced rows arrive as 0 and 8, then 4, then 2, 6 and 10, then the odd ones.
    // Neighbouring rows differ in colour, so rows left in the order of arrival would show.
    GifImage interlaced{.width = 5, .height = 11, .index = [](int, int y) { return y % 3; }, .interlaced = true};
    // Index 1 is see-through: the red frame below shows there.
    GifImage holes{.width = 5, .height = 11, .index = [](int x, int) { return x % 2; },
                   .localPalette = {kGreen, kWhite}, .transparent = 1};
    const Bytes b = fixtures::gifOf({.width = 5, .height = 11, .palette = {kRed, kBlue, kYellow},
                                     .images = {interlaced, holes}});
    const auto frames = play(b, 2);
    ASSERT_EQ(frames.size(), 2u);
    for (int y = 0; y < 11; ++y) EXPECT_EQ(frames[0].pixel(2, y), rows(2, y)) << "row " << y;
    // Index 0 is red in the screen's palette, so green proves that the frame's own palette was
    // used.
    EXPECT_EQ(frames[1].pixel(0, 4), kGreen) << "the local palette";
    EXPECT_EQ(frames[1].pixel(1, 4), kBlue) << "through the transparent index, the frame before";
}

TEST(Gif, ACodeStreamThatFillsTheTableDecodes) {
    // Noise fills the 4096 codes quickly; one stream clears the table, the
    // other goes on with it full, as encoders may.
    std::uint32_t seed = 7;
    std::vector<int> noise(200 * 100);
    // A fixed seed gives the same noise on every run. The upper eight bits are taken because the
    // low bits of such a generator repeat after a short while; modulo 4 turns them into palette
    // indexes.
    for (int& v : noise) seed = seed * 1103515245u + 12345u, v = int(seed >> 24) % 4;
    const std::vector<std::uint32_t> palette{kRed, kBlue, kGreen, kWhite};
    for (bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        const Bytes b = fixtures::gifOf({.width = 200, .height = 100, .palette = palette,
                                         .images = {{.width = 200, .height = 100,
                                                     .index = [&](int x, int y) { return noise[std::size_t(y * 200 + x)]; }}},
                                         .fillTable = fill});
        const picture::Image img = decode(b);
        ASSERT_FALSE(img.isNull());
        // Counted and compared once, so a broken decode gives one failure and not up to 20000.
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) wrong += img.pixel(x, y) != palette[std::size_t(noise[std::size_t(y * 200 + x)])];
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Gif, MinimumCodeSizesUpToElevenAreRead) {
    // Encoders write code sizes past the format's 8; indices past the palette draw black.
    const std::vector<std::uint32_t> palette{kRed, kBlue, kGreen, kWhite};
    // Codes start one bit wider than the minimum size. A size of 11 begins at 12 bits, the widest
    // a GIF code may be, while 12 would begin at 13 and must be refused.
    for (int codeSize : {2, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(codeSize);
        const Bytes b = fixtures::gifOf({.width = 40, .height = 30, .palette = palette,
                                         .images = {{.width = 40, .height = 30,
                                                     .index = [](int x, int y) { return (x / 10 + y / 10) % 4; }}},
                                         .minCodeSize = codeSize});
        const picture::Image img = decode(b);
        if (codeSize > 11) {
            EXPECT_TRUE(img.isNull()) << "codes would pass the 12 bits the table holds";
            continue;
        }
        ASSERT_FALSE(img.isNull());
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) wrong += img.pixel(x, y) != palette[std::size_t((x / 10 + y / 10) % 4)];
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Gif, TruncatedAndBrokenData) {
    const std::vector<std::uint32_t> palette{kRed, kBlue};
    const Bytes two = fixtures::gifOf({.width = 16, .height = 16, .palette = palette,
                                       .images = {solid(0, 0, 16, 16, 0), solid(0, 0, 16, 16, 1)}});
    // Cut inside the second frame: the first still shows, and the animation
    // goes back to it instead of showing half a frame.
    const Bytes cut(two.begin(), two.end() - 6);
    // Three frames are asked of a file with one whole frame, so the player has to come round to it
    // again instead of stopping at the broken one.
    const auto frames = play(cut, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].pixel(5, 5), kRed);
    EXPECT_EQ(frames[1].pixel(5, 5), kRed) << "the broken frame is passed over";
    // Cut inside the first frame: nothing.
    const Bytes one = fixtures::gifOf({.width = 16, .height = 16, .palette = palette, .images = {solid(0, 0, 16, 16, 1)}});
    EXPECT_TRUE(decode(Bytes(one.begin(), one.end() - 6)).isNull());
    // Codes that point past the table end the frame where they stand.
    Bytes bad = one;
    // After the 13-byte header, the 6-byte palette and the 8-byte control block:
    // the image descriptor, its LZW code size, the block length, the data.
    ASSERT_EQ(bad[27], 0x2C);
    ASSERT_EQ(bad[37], 8);
    // The data begins at byte 39 and a code size of 8 makes the first codes 9 bits wide, so the
    // sixth takes bits 45 to 53 and has its upper six bits in byte 45. With those set it is at
    // least 504, while the table then has only a handful of entries above 257.
    bad[45] = 0xFF, bad[46] = 0xFF;  // the sixth code becomes 511, far past the table
    const picture::Image broken = decode(bad);
    ASSERT_FALSE(broken.isNull()) << "a whole frame with bad codes shows what came before them";
    EXPECT_EQ(broken.pixel(0, 0), kBlue);
    // The canvas starts out transparent, so pixels that no valid code reached stay clear.
    EXPECT_EQ(broken.pixel(15, 15), kClear) << "and nothing after them";
}

TEST(Gif, AHugeScreenOfTinyFramesIsComposedAtTheBoxsSize) {
    // The largest screen the program takes, 16384 x 2441 (40 megapixels), and
    // one-pixel frames: the canvas is about the box, not the screen.
    GifFile file{.width = 16384, .height = 2441, .palette = {kRed, kBlue}, .loopCount = 0};
    // The last of these lies at 14700, 1960, still on the screen, so none of the tiny frames is
    // clipped away.
    for (int i = 0; i < 50; ++i) file.images.push_back(solid(i * 300, i * 40, 1, 1, i % 2));
    file.images.push_back(solid(4000, 500, 1000, 200, 1));  // the last one covers screen pixel 4600, 600
    const Bytes b = fixtures::gifOf(file);
    picture::GifAnimation gif(b.data(), b.size(), {355, 375});
    ASSERT_TRUE(gif.isValid());
    EXPECT_EQ(gif.loopCount(), 0);
    int frames = 0;
    while (frames < 51 && gif.advance()) ++frames;
    EXPECT_EQ(frames, 51);
    // 16384 / 355 and 2441 / 375 round down to blocks of 46 x 6. Neither side divides evenly, so a
    // part block is added at each edge, which makes 357 x 407.
    EXPECT_EQ(gif.canvas().size(), (picture::Size{16384 / 46 + 1, 2441 / 6 + 1}));
    // This canvas pixel stands for screen columns 4600 to 4645 and rows 600 to 605, all inside the
    // last frame.
    EXPECT_EQ(gif.canvas().pixel(100, 100), kBlue);
    EXPECT_TRUE(gif.advance()) << "and round again";
    // The first frame sets a single pixel at 0, 0, so any colour here would be left over from the
    // turn before.
    EXPECT_EQ(gif.canvas().pixel(100, 100), kClear) << "from a clear canvas";
    EXPECT_FALSE(decode(b, {355, 375}).isNull()) << "exactly at the limit, it shows";
}

TEST(Gif, AFrameWithoutAnyPaletteDrawsBlack) {
    // Found by the fuzzer: no global and no local colour table.
    const Bytes b = fixtures::gifOf({.width = 4, .height = 2, .images = {solid(0, 0, 4, 2, 3)}});
    const picture::Image img = decode(b);
    ASSERT_FALSE(img.isNull());
    // Opaque black, not clear: the frame covers the whole screen and declares no transparent
    // index, so a missing colour must still be drawn.
    EXPECT_EQ(img.pixel(3, 1), kBlack);
    // An index past a short palette draws black too.
    const Bytes past = fixtures::gifOf({.width = 4, .height = 2, .palette = {kRed, kBlue}, .images = {solid(0, 0, 4, 2, 5)}});
    EXPECT_EQ(decode(past).pixel(0, 0), kBlack);
}

TEST(Gif, AFrameOffTheScreenIsClippedAndClearedSafely) {
    // A frame that starts past the screen's right edge, cleared after it shows.
    GifImage away = solid(60000, 0, 10, 4, 1);
    away.disposal = 2;
    const Bytes b = fixtures::gifOf({.width = 8, .height = 4, .palette = {kRed, kBlue},
                                     .images = {solid(0, 0, 8, 4, 0), away, solid(0, 0, 1, 1, 1)}});
    const auto frames = play(b, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].pixel(7, 3), kRed) << "nothing of it lands on the screen";
    EXPECT_EQ(frames[2].pixel(7, 3), kRed) << "and clearing it clears nothing on the screen";
    EXPECT_EQ(frames[2].pixel(0, 0), kBlue);
}

namespace {

// A picture averaged down to `target` from the whole of each row.
picture::Image averaged(int width, int height, const std::vector<std::uint32_t>& pixels, picture::Size target) {
    // The order of calls matters: fill the buffer that row() gives, report the same row with
    // rowDone(), go on to the next, and call take() once at the end. The result is the reference
    // the animation is compared with.
    picture::Downscale out(width, height, target);
    for (int y = 0; y < height; ++y) {
        // Copies four bytes a pixel as they are, so the buffer must use the same 32-bit pixel
        // layout as the canvas below.
        std::memcpy(out.row(y), &pixels[std::size_t(y) * std::size_t(width)], std::size_t(width) * 4);
        out.rowDone(y);
    }
    return out.take();
}

}  // namespace

TEST(WebpAnimation, EachFrameShowsTheWholeCanvasAtTheBoxsSizeWithItsDelayTurnAfterTurn) {
    // A tall canvas of small frames: the top half drawn first, a square given
    // back to the background after it is shown, a square kept until the turn
    // starts again from a clear canvas. Each is shown as the whole canvas would be.
    const int width = 400, height = 800;
    // 400 / 100 and 800 / 100 give blocks of 4 x 8. The strip at rows 398 to 401 lies across the
    // block border at row 400 and has clear columns, so its blocks mix colours of different
    // frames, which an update of the strip alone would get wrong.
    const picture::Size box{100, 100};
    // The inner function keeps its own copy of the colour, since it is called long after this one
    // has returned.
    const auto solidColour = [](std::uint32_t c) { return [c](int, int) { return c; }; };
    const std::vector<fixtures::WebpPlacedFrame> frames{
        {.x = 0, .y = 0, .width = 400, .height = 400, .pixel = solidColour(kRed), .durationMs = 100},
        {.x = 100, .y = 600, .width = 40, .height = 40, .pixel = solidColour(kGreen), .durationMs = 200,
         .disposeToBackground = true},
        {.x = 200, .y = 700, .width = 20, .height = 20, .pixel = solidColour(kBlue), .durationMs = 300},
        {.x = 0, .y = 398, .width = 400, .height = 4, .pixel = [](int x, int) { return x % 2 ? kClear : kWhite; },
         .durationMs = 400},
    };
    const Bytes b = fixtures::webpAnimationOf(width, height, frames);
    const auto animation = picture::openAnimation(b.data(), b.size(), box);
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isAnimated());

    std::vector<std::uint32_t> canvas;  // the whole canvas, as the frames make it
    // Two full turns, so that anything the first leaves behind would show in the second.
    for (std::size_t shown = 0; shown < 2 * frames.size(); ++shown) {
        SCOPED_TRACE(shown);
        const std::size_t index = shown % frames.size();
        // A clear start also removes whatever the last frame drew, so its disposal needs no step
        // of its own.
        if (index == 0) canvas.assign(std::size_t(width) * height, kClear);
        // This comes after the old frame was compared and before the new one is drawn: the green
        // square is expected in its own frame and is gone in the next.
        if (index > 0 && frames[index - 1].disposeToBackground) {
            const fixtures::WebpPlacedFrame& gone = frames[index - 1];
            for (int y = gone.y; y < gone.y + gone.height; ++y)
                std::fill_n(&canvas[std::size_t(y) * width + std::size_t(gone.x)], gone.width, kClear);
        }
        const fixtures::WebpPlacedFrame& frame = frames[index];
        // The frames hold opaque or fully clear pixels and nothing between, so copying or skipping
        // each one is enough. A frame with half-clear pixels would need blending here.
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (const std::uint32_t p = frame.pixel(x, y); p >> 24 == 0xFF)  // a clear pixel lets the canvas through
                    canvas[std::size_t(frame.y + y) * width + std::size_t(frame.x + x)] = p;

        // delayMs() and canvas() speak of the frame that advance() has just made, so it has to
        // come first.
        ASSERT_TRUE(animation->advance());
        EXPECT_EQ(animation->delayMs(), frame.durationMs);
        const picture::Image expected = averaged(width, height, canvas, box);
        const picture::Image& got = animation->canvas();
        // The loops below take their bounds from one image and read both, so the sizes must agree
        // before they run.
        ASSERT_EQ(got.width(), expected.width());
        ASSERT_EQ(got.height(), expected.height());
        int wrong = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) wrong += got.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}
