// HEIC and AVIF, where the program is built with libheif.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "HeifFixtures.h"
#include "picture/Picture.h"
#include "picture/PictureFormat.h"

namespace {

using fixtures::Bytes;
using fixtures::HeifOptions;
using picture::Image;
using picture::Size;

// Colour channels stay off 0 and 255, so lossy coding can err either way without being clipped.
constexpr std::uint32_t kRed = 0xFFE01010, kGreen = 0xFF10C010, kBlue = 0xFF1010E0, kWhite = 0xFFF0F0F0;

// Compares byte by byte, so one channel's miss can't hide behind the others. The bound is
// inclusive: at tolerance 16, 0xE0 matches 0xD0 but not 0xCF.
bool near(std::uint32_t got, std::uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// A refused file becomes a null image, so a test has to assert the size, or that it isn't null,
// before it reads pixels. The default target leaves the picture at its stored size.
Image decode(const Bytes& b, Size target = {}) { return picture::decodePicture(b.data(), b.size(), target).valueOr({}); }

// Four different colours, split at x = 32 and y = 16, so in a 64 x 32 picture no turn or mirror
// looks like another.
const fixtures::PixelFn kQuadrants = [](int x, int y) {
    return y < 16 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
};

TEST(Heif, HeicAndAvifStillsShowTheirPixelsWhateverTheirName) {
    const struct {
        const char* name;
        HeifOptions options;
    } stills[] = {
        {"heic", {}},
        {"avif", {.av1 = true}},
        {"heic, 10 bits", {.bitDepth = 10}},
    };
    for (const auto& s : stills) {
        SCOPED_TRACE(s.name);
        const Bytes file = fixtures::heif(64, 32, kQuadrants, s.options);
        // Only bytes are passed, never a file name, and both codecs must give the one format.
        EXPECT_EQ(picture::recognise(file.data(), file.size()), picture::PictureFormat::Heif);
        const Image img = decode(file);
        ASSERT_EQ(img.size(), (Size{64, 32}));
        // Samples sit at the centres of the quadrants, away from the edges, where lossy coding can
        // mix neighbouring colours.
        EXPECT_TRUE(near(img.pixel(16, 8), kRed, 16)) << std::hex << img.pixel(16, 8);
        EXPECT_TRUE(near(img.pixel(48, 8), kGreen, 16)) << std::hex << img.pixel(48, 8);
        EXPECT_TRUE(near(img.pixel(16, 24), kBlue, 16)) << std::hex << img.pixel(16, 24);
        EXPECT_TRUE(near(img.pixel(48, 24), kWhite, 16)) << std::hex << img.pixel(48, 24);
        // Held no larger than its box needs.
        EXPECT_EQ(decode(file, {16, 8}).size(), (Size{16, 8}));
    }
}

TEST(Heif, AnAvifCutoutKeepsItsSeeThroughParts) {
    const Bytes file = fixtures::heif(32, 32, [](int x, int) { return x < 16 ? 0x00000000u : kBlue; }, {.av1 = true, .alpha = true});
    const Image img = decode(file);
    ASSERT_EQ(img.size(), (Size{32, 32}));
    // Only alpha is checked here, since a see-through pixel's colour isn't seen. The plane is
    // coded lossily too, hence up to 8 instead of exactly 0.
    EXPECT_LE(picture::alphaOf(img.pixel(4, 16)), 8);
    EXPECT_TRUE(near(img.pixel(28, 16), kBlue, 16)) << std::hex << img.pixel(28, 16);
}

TEST(Heif, ItsOwnRotationAndMirrorTurnItUpright) {
    // The corners shown (top left, top right, bottom left, bottom right), as EXIF numbers the ways.
    const std::uint32_t shown[9][4] = {
        {}, {kRed, kGreen, kBlue, kWhite}, {kGreen, kRed, kWhite, kBlue}, {kWhite, kBlue, kGreen, kRed},
        {kBlue, kWhite, kRed, kGreen}, {kRed, kBlue, kGreen, kWhite}, {kBlue, kRed, kWhite, kGreen},
        {kWhite, kGreen, kBlue, kRed}, {kGreen, kWhite, kRed, kBlue},
    };
    // Row 0 of the table is empty, so that the orientation number is the index. Orientation 6
    // turns the stored picture clockwise: blue, stored bottom left, is shown top left, and red
    // moves to the top right.
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE("orientation " + std::to_string(o));
        const Image img = decode(fixtures::heif(64, 32, kQuadrants, {.orientation = o}));
        // Orientations 5 to 8 swap the sides.
        ASSERT_EQ(img.size(), o >= 5 ? (Size{32, 64}) : (Size{64, 32}));
        // Sample points follow the decoded size: the first is (16, 8) in a 64 x 32 picture and (8,
        // 16) in a 32 x 64 one.
        const int w = img.width(), h = img.height();
        EXPECT_TRUE(near(img.pixel(w / 4, h / 4), shown[o][0], 16));
        EXPECT_TRUE(near(img.pixel(w * 3 / 4, h / 4), shown[o][1], 16));
        EXPECT_TRUE(near(img.pixel(w / 4, h * 3 / 4), shown[o][2], 16));
        EXPECT_TRUE(near(img.pixel(w * 3 / 4, h * 3 / 4), shown[o][3], 16));
    }
}

TEST(Heif, APhonesDisplayP3ColoursComeToSrgb) {
    // The same numbers, once plain and once marked Display P3: the marked
    // ones are the more saturated colour, as Little CMS converts them.
    const std::uint32_t stored = picture::rgba(40, 180, 70);
    const fixtures::PixelFn flat = [&](int, int) { return stored; };
    const Image plain = decode(fixtures::heif(32, 32, flat, {.av1 = true}));
    const Image p3 = decode(fixtures::heif(32, 32, flat, {.av1 = true, .displayP3 = true}));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(p3.isNull());
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
    // One curve serves all three channels, so it is freed once, after the profiles are closed.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE displayP3 = cmsCreateRGBProfile(&white, &primaries, curves), srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(displayP3, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    // The input is the plain file's decoded pixel, not the stored colour, so that the codec's own
    // loss isn't counted as a conversion error.
    const std::uint32_t p = plain.pixel(16, 16);
    const std::uint8_t in[3] = {std::uint8_t(picture::redOf(p)), std::uint8_t(picture::greenOf(p)), std::uint8_t(picture::blueOf(p))};
    std::uint8_t out[3];
    cmsDoTransform(t, in, out, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(displayP3);
    cmsCloseProfile(srgb);
    cmsFreeToneCurve(curve);
    // A gamma of 2.2 against sRGB's own curve: a few levels apart at most.
    EXPECT_TRUE(near(p3.pixel(16, 16), picture::rgba(out[0], out[1], out[2]), 4)) << std::hex << p3.pixel(16, 16);
    // Without this check a nearly unchanged colour might pass. It needs at least one channel to
    // move by more than 10.
    EXPECT_FALSE(near(p3.pixel(16, 16), p, 10)) << "the profile was applied";
}

// Where a box's four bytes of name first lie.
std::size_t boxAt(const Bytes& b, const char* name) {
    // A plain byte search that doesn't walk the boxes. The name must have four characters; its
    // terminator is left out. Returning 0 can mean "absent" because a file starts with its first
    // box's length, so no name lies there.
    const auto at = std::search(b.begin(), b.end(), name, name + 4);
    return at == b.end() ? 0 : std::size_t(at - b.begin());
}

TEST(Heif, HostileFilesAreRefusedInBoundedTime) {
    for (const bool av1 : {false, true}) {
        SCOPED_TRACE(av1 ? "avif" : "heic");
        const Bytes good = fixtures::heif(64, 32, kQuadrants, {.av1 = av1});
        // Its size box claims 100000 x 100000.
        Bytes huge = good;
        const std::size_t ispe = boxAt(huge, "ispe");
        // Must come before the writes, or a missing box would have bytes near the file's start
        // overwritten instead.
        ASSERT_NE(ispe, 0u);
        // After the name come four bytes of version and flags, then width and height, big-endian:
        // 0x000186A0 is 100000. At four bytes a pixel such a picture would take 40 GB.
        for (const std::size_t at : {ispe + 8, ispe + 12})
            huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xA0;
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
        // The cast gives both pointers one type; the braced list can't be deduced from a mix of
        // const and non-const.
        for (const Bytes* hostile : {static_cast<const Bytes*>(&huge), &cut}) {
            const auto start = std::chrono::steady_clock::now();
            const picture::Decoded decoded = picture::decodePicture(hostile->data(), hostile->size(), {355, 375});
            EXPECT_FALSE(decoded);
            // Measured once the call has returned, so it reports a slow refusal but can't
            // interrupt a hang.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        }
    }
}

}  // namespace
