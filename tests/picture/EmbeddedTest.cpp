// What pictures carry beside their pixels: the EXIF orientation that phones
// and cameras write, and the ICC profile that gives their colours a meaning.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Fixtures.h"
#include "picture/Embedded.h"
#include "picture/Picture.h"

namespace {

using fixtures::Bytes;
using picture::Image;
using picture::Size;

constexpr std::uint32_t kRed = 0xFFE01010, kGreen = 0xFF10C010, kBlue = 0xFF1010E0, kWhite = 0xFFF0F0F0;

std::string hex(std::uint32_t p) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(p));
    return text;
}

::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16, 24}) {
        const int g = int((got >> shift) & 0xFF), w = int((want >> shift) & 0xFF);
        if (std::abs(g - w) > tolerance)
            return ::testing::AssertionFailure() << hex(got) << " is not within " << tolerance << " of " << hex(want);
    }
    return ::testing::AssertionSuccess();
}

Image decode(const Bytes& b, Size target = {}) { return picture::decodePicture(b.data(), b.size(), target).valueOr({}); }

// A picture stored as a camera stores it: red top left, green top right, blue
// bottom left, white bottom right, twice as wide as high.
const fixtures::PixelFn kQuadrants = [](int x, int y) {
    return y < 16 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
};

struct Container {
    const char* name;
    Bytes (*picture)(const fixtures::PixelFn&, int width, int height);
    Bytes (*withExif)(const Bytes& picture, const Bytes& exif);
    int tolerance;
};
const Container kContainers[] = {
    {"jpeg", [](const fixtures::PixelFn& p, int w, int h) { return fixtures::jpeg(w, h, p, false, 95); },
     fixtures::withJpegExif, 10},
    {"png", [](const fixtures::PixelFn& p, int w, int h) { return fixtures::pngOf(w, h, p); },
     [](const Bytes& b, const Bytes& exif) { return fixtures::withPngChunk(b, "eXIf", exif); }, 0},
    {"webp", [](const fixtures::PixelFn& p, int w, int h) { return fixtures::webp(w, h, p, true); },
     [](const Bytes& b, const Bytes& exif) { return fixtures::withWebpChunk(b, "EXIF", exif); }, 0},
};

TEST(Orientation, EachOfTheEightShowsThePictureTheWayItWasTaken) {
    // The corners shown (top left, top right, bottom left, bottom right) for each value.
    const std::uint32_t shown[9][4] = {
        {},
        {kRed, kGreen, kBlue, kWhite},  // 1: as stored
        {kGreen, kRed, kWhite, kBlue},  // 2: mirrored
        {kWhite, kBlue, kGreen, kRed},  // 3: half a turn
        {kBlue, kWhite, kRed, kGreen},  // 4: upside down
        {kRed, kBlue, kGreen, kWhite},  // 5: across the main diagonal
        {kBlue, kRed, kWhite, kGreen},  // 6: a quarter clockwise (a phone held upright)
        {kWhite, kGreen, kBlue, kRed},  // 7: across the other diagonal
        {kGreen, kWhite, kRed, kBlue},  // 8: a quarter anticlockwise
    };
    for (const Container& c : kContainers)
        for (bool bigEndian : {false, true})
            for (int o = 1; o <= 8; ++o) {
                SCOPED_TRACE(std::string(c.name) + (bigEndian ? ", Motorola order" : ", Intel order") +
                             ", orientation " + std::to_string(o));
                const Image img = decode(c.withExif(c.picture(kQuadrants, 64, 32), fixtures::exifWithOrientation(o, bigEndian)));
                ASSERT_EQ(img.size(), o >= 5 ? (Size{32, 64}) : (Size{64, 32}));
                const int w = img.width(), h = img.height();
                EXPECT_TRUE(near(img.pixel(w / 4, h / 4), shown[o][0], c.tolerance));
                EXPECT_TRUE(near(img.pixel(w * 3 / 4, h / 4), shown[o][1], c.tolerance));
                EXPECT_TRUE(near(img.pixel(w / 4, h * 3 / 4), shown[o][2], c.tolerance));
                EXPECT_TRUE(near(img.pixel(w * 3 / 4, h * 3 / 4), shown[o][3], c.tolerance));
            }
}

TEST(Orientation, APortraitPhotoIsDecodedForItsBoxTheWayItIsShown) {
    // 2400 x 1600 stored, 1600 x 2400 shown, in a 200 x 300 box: a JPEG's
    // eighth (300 x 200 stored) covers it once turned. Taken as stored, the
    // box would ask for a quarter, four times the pixels.
    const Bytes photo = fixtures::withJpegExif(fixtures::jpeg(2400, 1600, kQuadrants), fixtures::exifWithOrientation(6));
    EXPECT_EQ(decode(photo, {200, 300}).size(), (Size{200, 300}));
    const picture::Decoded boxed = picture::decodeForBox(photo.data(), photo.size(), {200, 300});
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->size(), (Size{200, 300}));
}

TEST(Orientation, ABrokenOrCutExifBlockIsPassedOver) {
    const Bytes good = fixtures::exifWithOrientation(6);
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    const struct {
        const char* name;
        Bytes exif;
    } broken[] = {
        {"one byte", {0}},
        {"cut in its header", cut(5)},
        {"cut in its directory", cut(20)},
        {"cut in the orientation's entry", cut(28)},
        {"its directory past its end", changed(4, 0xF0)},
        {"no byte order", changed(0, 'X')},
        {"not 42", changed(2, 41)},
        {"orientation 0", changed(30, 0)},
        {"orientation 9", changed(30, 9)},
        {"orientation as a long", changed(24, 4)},
    };
    for (const Container& c : kContainers) {
        const Bytes plain = c.picture(kQuadrants, 64, 32);
        const Image upright = decode(plain);
        ASSERT_FALSE(upright.isNull());
        for (const auto& b : broken) {
            SCOPED_TRACE(std::string(c.name) + ", " + b.name);
            EXPECT_EQ(picture::exifOrientation(b.exif.data(), b.exif.size()), picture::Orientation::Upright);
            const Image img = decode(c.withExif(plain, b.exif));
            ASSERT_EQ(img.size(), upright.size());
            EXPECT_TRUE(near(img.pixel(48, 8), upright.pixel(48, 8), c.tolerance));
        }
    }
}

// Profiles made by Little CMS, as a camera or an editor would embed them.
struct ProfileFree {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileFree>;

Bytes saved(const Profile& profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    Bytes b(size);
    cmsSaveProfileToMem(profile.get(), b.data(), &size);
    return b;
}

Profile adobeRgb() {
    const Bytes b = fixtures::adobeRgbProfile();
    return Profile(cmsOpenProfileFromMem(b.data(), cmsUInt32Number(b.size())));
}

// A colour converted between sRGB and `profile`, either way.
std::uint32_t converted(const Profile& profile, std::uint32_t colour, bool toProfile) {
    const Profile srgb(cmsCreate_sRGBProfile());
    void* from = toProfile ? srgb.get() : profile.get();
    void* to = toProfile ? profile.get() : srgb.get();
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    const std::uint8_t in[3] = {std::uint8_t(picture::redOf(colour)), std::uint8_t(picture::greenOf(colour)),
                                std::uint8_t(picture::blueOf(colour))};
    std::uint8_t out[3];
    cmsDoTransform(t, in, out, 1);
    cmsDeleteTransform(t);
    return picture::rgba(out[0], out[1], out[2]);
}

TEST(Colour, AWideGamutPhotoShowsTheColoursItWasTakenWith) {
    // A camera's green and magenta in Adobe RGB: shown as their numbers say
    // (no profile), they come out washed out by 20 levels and more.
    const Profile adobe = adobeRgb();
    const Bytes profile = saved(adobe);
    const std::uint32_t green = picture::rgba(0, 200, 60), magenta = picture::rgba(230, 20, 120);
    const std::uint32_t storedGreen = converted(adobe, green, true), storedMagenta = converted(adobe, magenta, true);
    ASSERT_FALSE(near(storedGreen, green, 20));
    const fixtures::PixelFn halves = [&](int x, int) { return x < 32 ? storedGreen : storedMagenta; };
    const struct {
        const char* name;
        Bytes plain, profiled;
        int tolerance;
    } photos[] = {
        {"jpeg", fixtures::jpeg(64, 32, halves, false, 98), fixtures::withJpegProfile(fixtures::jpeg(64, 32, halves, false, 98), profile), 12},
        {"jpeg, profile in 3 pieces", fixtures::jpeg(64, 32, halves, false, 98),
         fixtures::withJpegProfile(fixtures::jpeg(64, 32, halves, false, 98), profile, profile.size() / 3 + 1), 12},
        {"png", fixtures::pngOf(64, 32, halves), fixtures::withPngProfile(fixtures::pngOf(64, 32, halves), profile), 2},
        {"webp", fixtures::webp(64, 32, halves, true), fixtures::withWebpChunk(fixtures::webp(64, 32, halves, true), "ICCP", profile), 2},
    };
    for (const auto& p : photos) {
        SCOPED_TRACE(p.name);
        const Image plain = decode(p.plain), shown = decode(p.profiled);
        ASSERT_FALSE(plain.isNull());
        ASSERT_EQ(shown.size(), plain.size());
        // Each pixel is the one decoded without the profile, converted; a
        // JPEG's own error on top of the colour it was given.
        for (const int x : {16, 48})
            EXPECT_TRUE(near(shown.pixel(x, 16), converted(adobe, plain.pixel(x, 16), false), 1)) << "x " << x;
        EXPECT_TRUE(near(shown.pixel(16, 16), green, p.tolerance));
        EXPECT_TRUE(near(shown.pixel(48, 16), magenta, p.tolerance));
    }
}

TEST(Colour, AGreyProfileAndASeeThroughPictureKeepTheirKind) {
    // A grey PNG whose profile says its levels are linear light: 128 shows as
    // sRGB's 188, still grey.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const Profile grey(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    const Bytes png = fixtures::withPngProfile(
        fixtures::pngOf(8, 8, [](int, int) { return picture::rgba(128, 128, 128); }, {.colour = fixtures::PngColour::Grey}),
        saved(grey));
    EXPECT_TRUE(near(decode(png).pixel(4, 4), picture::rgba(188, 188, 188), 2));
    // A profile takes the place of gAMA, which is not applied on top of it.
    const Bytes withGamma = fixtures::withPngChunk(png, "gAMA", Bytes{0, 0, 0xC3, 0x50});  // 0.5
    EXPECT_TRUE(near(decode(withGamma).pixel(4, 4), picture::rgba(188, 188, 188), 2));
    // Alpha is not a colour: it goes through as it is.
    const Profile adobe = adobeRgb();
    const Bytes cutout = fixtures::withPngProfile(
        fixtures::pngOf(8, 8, [](int x, int) { return x < 4 ? 0x00000000u : picture::rgba(200, 100, 50, 77); }), saved(adobe));
    const Image img = decode(cutout);
    EXPECT_EQ(picture::alphaOf(img.pixel(1, 1)), 0);
    EXPECT_EQ(picture::alphaOf(img.pixel(6, 1)), 77);
}

TEST(Colour, ACmykJpegShowsThroughItsPrintProfile) {
    // Magenta ink alone: the plain formula takes all the green away; the
    // picture's profile says its magenta takes half of it.
    const Bytes plain = fixtures::cmykJpeg(16, 16, [](int x, int) { return x < 8 ? 0x00FF0000u : 0x00000080u; });
    const Bytes profiled = fixtures::withJpegProfile(plain, fixtures::halfMagentaCmykProfile());
    EXPECT_TRUE(near(decode(plain).pixel(4, 8), picture::rgba(255, 0, 255), 6));
    const Image shown = decode(profiled);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(near(shown.pixel(4, 8), picture::rgba(255, 128, 255), 6));
    EXPECT_TRUE(near(shown.pixel(12, 8), picture::rgba(127, 127, 127), 6)) << "half black";
}

TEST(Colour, AProfileThatCannotBeUsedIsPassedOver) {
    const Bytes profile = saved(adobeRgb());
    const std::uint32_t colour = picture::rgba(0, 200, 60);
    const Bytes jpeg = fixtures::jpeg(16, 16, [&](int, int) { return colour; }, false, 98);
    const Bytes png = fixtures::pngOf(16, 16, [&](int, int) { return colour; });
    Bytes lab = profile;
    lab[16] = 'L', lab[17] = 'a', lab[18] = 'b', lab[19] = ' ';  // a colour space it does not convert from
    const struct {
        const char* name;
        Bytes picture;
        int tolerance;
    } pictures[] = {
        {"jpeg, garbage", fixtures::withJpegProfile(jpeg, Bytes(300, 0x5A)), 4},
        {"jpeg, cut", fixtures::withJpegProfile(jpeg, Bytes(profile.begin(), profile.begin() + 100)), 4},
        {"jpeg, a piece missing", [&] {
             const Bytes two = fixtures::withJpegProfile(jpeg, profile, profile.size() / 2 + 1);
             return fixtures::withJpegSegment(jpeg, 0xE2, Bytes(two.begin() + 6, two.begin() + 6 + 14 + profile.size() / 2 + 1));
         }(), 4},
        {"jpeg, Lab", fixtures::withJpegProfile(jpeg, lab), 4},
        {"png, not deflated", fixtures::withPngChunk(png, "iCCP", Bytes{'x', 0, 0, 1, 2, 3}), 0},
        {"png, deflated garbage", fixtures::withPngProfile(png, Bytes(300, 0x5A)), 0},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const Image img = decode(p.picture);
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(near(img.pixel(8, 8), colour, p.tolerance));
    }
}

}  // namespace
