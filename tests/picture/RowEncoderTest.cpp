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
#include "picture/JpegReader.h"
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

// Every format refuses what does not fit the picture it began, before reading
// a pixel of it: a band narrower or wider than the picture, more rows than the
// band holds or the picture has left, and anything after the file is finished.
TEST(RowEncoder, RowsThatDoNotFitAreRefusedByEveryFormat) {
    const picture::Image image = noisy(16, 10);
    struct Misfit {
        const char* what;
        picture::Image band;
        int rows;
    };
    const Misfit misfits[] = {
        {"a narrower band", noisy(15, 10), 1},
        {"a wider band", noisy(17, 10), 1},
        {"more rows than the band holds", noisy(16, 3), 4},
        {"fewer than no rows", noisy(16, 3), -1},
        {"rows past the picture's last", noisy(16, 11), 11},
    };
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        for (const Misfit& misfit : misfits) {
            SCOPED_TRACE(misfit.what);
            const auto encoder = format.make();
            ASSERT_TRUE(encoder->begin(image.size()));
            EXPECT_FALSE(encoder->add(misfit.band, misfit.rows));
            // The refusal spoils nothing: the right rows still make the file.
            ASSERT_TRUE(encoder->add(image, image.height()));
            const base::Outcome<base::Bytes> file = encoder->finish();
            ASSERT_TRUE(file) << file.why();
            EXPECT_EQ(*file, picture::encodeWith(*format.make(), image).value());
        }
        const auto finished = format.make();
        ASSERT_TRUE(picture::encodeWith(*finished, image));
        EXPECT_FALSE(finished->add(image, 1)) << "a row after the file";
        EXPECT_FALSE(finished->finish()) << "the file twice";
        EXPECT_FALSE(finished->begin(image.size())) << "a second picture";
    }
}

// Read a band at a time, after rows passed over, a JPEG is the picture decoded whole.
TEST(JpegReader, BandsAreThePictureDecodedWhole) {
    const fixtures::Bytes file = fixtures::photoLike(61, 45);
    const picture::Image whole = picture::decodeJpeg(file.data(), file.size()).value();
    for (const int skipped : {0, 1, 17}) {
        SCOPED_TRACE(skipped);
        auto opened = picture::JpegReader::open(file.data(), file.size());
        ASSERT_TRUE(opened) << opened.why();
        picture::JpegReader& reader = **opened;
        EXPECT_EQ(reader.size(), whole.size());
        ASSERT_TRUE(reader.skip(skipped));
        picture::Image band(whole.width(), 8);
        for (int top = skipped; top < whole.height(); top += 8) {
            EXPECT_EQ(reader.nextRow(), top);
            const int rows = std::min(8, whole.height() - top);
            ASSERT_TRUE(reader.read(band, rows));
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < whole.width(); ++x) ASSERT_EQ(band.pixel(x, y), whole.pixel(x, top + y));
        }
        EXPECT_EQ(reader.nextRow(), whole.height());
        EXPECT_FALSE(reader.read(band, 1)) << "no row past the last";
    }
}

TEST(JpegReader, WhatIsNoWholeJpegIsRefused) {
    const fixtures::Bytes file = fixtures::photoLike(61, 45);
    const fixtures::Bytes png = fixtures::png(8, 8, [](int, int) { return 0xFF808080u; });
    EXPECT_TRUE(picture::JpegReader::open(png.data(), png.size()).failedWith(base::Problem::Kind::Unsupported));
    EXPECT_TRUE(picture::JpegReader::open(file.data(), 3).failedWith(base::Problem::Kind::Damaged));
    // Cut inside its data: the rows stop, with a failure, not grey rows.
    auto cut = picture::JpegReader::open(file.data(), file.size() / 2);
    ASSERT_TRUE(cut);
    picture::JpegReader& reader = **cut;
    picture::Image band(reader.size().width, reader.size().height);
    EXPECT_TRUE(reader.read(band, reader.size().height).failedWith(base::Problem::Kind::Damaged));
    EXPECT_FALSE(reader.read(band, 1)) << "no row after a failure";
    // A band that does not fit is refused before a row is read.
    auto whole = picture::JpegReader::open(file.data(), file.size());
    ASSERT_TRUE(whole);
    picture::Image narrow(60, 4);
    EXPECT_FALSE((*whole)->read(narrow, 4));
    EXPECT_EQ((*whole)->nextRow(), 0);
    // The limits of every JPEG hold for a picture read a band at a time too.
    const auto grey = [](int x, int y) { return picture::rgba(x * 4, y * 4, 128); };
    const fixtures::Bytes manyScans = fixtures::manyScanJpeg(64, 64, grey, 2);
    EXPECT_TRUE(picture::JpegReader::open(manyScans.data(), manyScans.size())
                    .failedWith(base::Problem::Kind::Unsupported));
}
