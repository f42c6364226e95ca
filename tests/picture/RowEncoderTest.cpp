// Pictures encoded a band of rows at a time, and JPEGs read a band at a time:
// what a page at 3 is saved and drawn with, so that it is never held whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Fixtures.h"
#include "picture/BitmapEncoder.h"
#include "picture/Decoders.h"
#include "picture/JpegEncoder.h"
#include "picture/JpegRows.h"
#include "picture/PngEncoder.h"

namespace {

picture::Image noisy(int width, int height) {
    picture::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.row(y)[x] = picture::rgba((x * 37 + y * 11) & 0xFF, (x * y + 7) & 0xFF, (x ^ y) * 5 & 0xFF);
    return image;
}

// The image given in bands of `rows` rows, each band's rows below those given filled with junk.
base::Outcome<base::Bytes> inBands(picture::RowEncoder& encoder, const picture::Image& image, int rows) {
    if (base::Done begun = encoder.begin(image.size()); !begun) return begun.problem();
    picture::Image band(image.width(), rows);
    for (int top = 0; top < image.height(); top += rows) {
        band.fill(picture::rgba(255, 0, 255));
        const int count = std::min(rows, image.height() - top);
        for (int y = 0; y < count; ++y)
            std::copy_n(image.row(top + y), image.width(), band.row(y));
        if (base::Done added = encoder.add(band, count); !added) return added.problem();
    }
    return encoder.finish();
}

struct Format {
    std::string name;
    std::function<std::unique_ptr<picture::RowEncoder>()> make;
};

const Format kFormats[] = {
    {"JPEG", [] { return picture::jpegEncoder(95); }},
    {"PNG", [] { return picture::pngEncoder(); }},
    {"bitmap", [] { return picture::bitmapFileEncoder(); }},
};

}  // namespace

// A file made band by band is the file made from the whole picture, byte for byte.
TEST(RowEncoder, BandsMakeTheFileTheWholePictureMakes) {
    const picture::Image image = noisy(37, 23);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const base::Bytes whole = picture::encodeWith(*format.make(), image).value();
        EXPECT_FALSE(whole.empty());
        for (const int rows : {1, 5, 22, 23}) {
            SCOPED_TRACE(rows);
            const auto encoder = format.make();
            const base::Outcome<base::Bytes> banded = inBands(*encoder, image, rows);
            ASSERT_TRUE(banded) << banded.why();
            EXPECT_EQ(*banded, whole);
        }
    }
}

// A file is never finished without all its rows, nor started without a size.
TEST(RowEncoder, AFileWithRowsMissingIsRefused) {
    const picture::Image image = noisy(16, 10);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const auto early = format.make();
        ASSERT_TRUE(early->begin(image.size()));
        ASSERT_TRUE(early->add(image, 9));
        EXPECT_FALSE(early->finish());
        EXPECT_FALSE(format.make()->begin({0, 10}));
        EXPECT_FALSE(format.make()->add(image, 1)) << "no rows before the size";
        EXPECT_FALSE(picture::encodeWith(*format.make(), picture::Image()));
    }
}

// Read a band at a time, after rows passed over, a JPEG is the picture decoded whole.
TEST(JpegRows, BandsAreThePictureDecodedWhole) {
    const fixtures::Bytes file = fixtures::photoLike(61, 45);
    const picture::Image whole = picture::decodeJpeg(file.data(), file.size()).value();
    for (const int skipped : {0, 1, 17}) {
        SCOPED_TRACE(skipped);
        const auto reader = picture::JpegRows::open(file.data(), file.size());
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->size(), whole.size());
        ASSERT_TRUE(reader->skip(skipped));
        picture::Image band(whole.width(), 8);
        for (int top = skipped; top < whole.height(); top += 8) {
            EXPECT_EQ(reader->nextRow(), top);
            const int rows = std::min(8, whole.height() - top);
            ASSERT_TRUE(reader->read(band, rows));
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < whole.width(); ++x) ASSERT_EQ(band.pixel(x, y), whole.pixel(x, top + y));
        }
        EXPECT_EQ(reader->nextRow(), whole.height());
    }
}

TEST(JpegRows, WhatIsNoWholeJpegIsRefused) {
    const fixtures::Bytes file = fixtures::photoLike(61, 45);
    const fixtures::Bytes png = fixtures::png(8, 8, [](int, int) { return 0xFF808080u; });
    EXPECT_EQ(picture::JpegRows::open(png.data(), png.size()), nullptr);
    EXPECT_EQ(picture::JpegRows::open(file.data(), 3), nullptr);
    // Cut inside its data: the rows stop, with a failure, not grey rows.
    const auto cut = picture::JpegRows::open(file.data(), file.size() / 2);
    ASSERT_NE(cut, nullptr);
    picture::Image band(cut->size().width, cut->size().height);
    EXPECT_FALSE(cut->read(band, cut->size().height));
    EXPECT_FALSE(cut->read(band, 1)) << "no row after a failure";
}
