/*
 * Checks the bitmap encoder byte by byte and the rule that turns a confirmed file name into the
 * file written. Images built in memory go through encodeBitmap, and the helpers read the header
 * numbers back at fixed offsets. Pixel data starts at byte 54, after a 14-byte file header and a
 * 40-byte info header.
 */
#include <gtest/gtest.h>

#include "snapshot/Bitmap.h"
#include "snapshot/SaveName.h"

using snapshot::SaveFormat;
using snapshot::SaveTarget;

namespace {

// Reads four bytes with the lowest first, so 54, 0, 0, 0 gives 54. Each byte is widened before the
// shift, as shifting a plain int by 24 could reach its sign bit. The caller must leave four bytes
// after the offset.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

TEST(Bitmap, HeaderFieldsAtThePageSizes) {
    struct Case {
        int width, height;
        std::uint32_t stride;
    };
    // A row takes three bytes a pixel, rounded up to a multiple of four: 982 * 3 = 2946 becomes
    // 2948, 823 * 3 = 2469 becomes 2472, and 4 * 3 = 12 needs no padding.
    for (const Case c : {Case{982, 507, 2948}, Case{823, 366, 2472}, Case{1, 1, 4}, Case{4, 2, 12}}) {
        SCOPED_TRACE(c.width);
        picture::Image img(c.width, c.height);
        img.fill(0xFFFFFFFF);
        const auto b = snapshot::encodeBitmap(img);
        EXPECT_EQ(snapshot::bitmapStride(c.width), c.stride);
        // An ASSERT, because the reads below index into b without checking its length.
        ASSERT_EQ(b.size(), 54 + std::size_t(c.stride) * c.height);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), b.size());
        EXPECT_EQ(u32(b, 6), 0u);
        EXPECT_EQ(u32(b, 10), 54u);
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(u32(b, 18), std::uint32_t(c.width));
        // A positive height tells readers that the rows are stored from the bottom up.
        EXPECT_EQ(u32(b, 22), std::uint32_t(c.height));
        EXPECT_EQ(u16(b, 26), 1);
        EXPECT_EQ(u16(b, 28), 24);
        EXPECT_EQ(u32(b, 30), 0u);
        EXPECT_EQ(u32(b, 34), c.stride * std::uint32_t(c.height));
        for (std::size_t at : {38, 42, 46, 50}) EXPECT_EQ(u32(b, at), 0u) << at;
    }
}

TEST(Bitmap, BottomRowFirstInBlueGreenRedWithZeroPadding) {
    picture::Image img(3, 2);
    img.row(0)[0] = picture::rgba(1, 2, 3);       // top row
    img.row(0)[1] = picture::rgba(4, 5, 6);
    img.row(0)[2] = picture::rgba(7, 8, 9);
    img.row(1)[0] = picture::rgba(10, 20, 30);    // bottom row
    img.row(1)[1] = picture::rgba(40, 50, 60);
    img.row(1)[2] = picture::rgba(70, 80, 90);
    const auto b = snapshot::encodeBitmap(img);
    ASSERT_EQ(b.size(), 54u + 12u * 2u);
    // Three pixels take 9 bytes and 3 of padding, so the bottom row fills bytes 54 to 65 and the
    // top row 66 to 77.
    const std::vector<std::uint8_t> bottom(b.begin() + 54, b.begin() + 66), top(b.begin() + 66, b.end());
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40, 90, 80, 70, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
}

// An image without pixels gives no bytes at all, not a header with no rows after it.
TEST(Bitmap, NothingToEncodeGivesNothing) { EXPECT_TRUE(snapshot::encodeBitmap(picture::Image()).empty()); }

TEST(SaveName, TheNameConfirmedIsTheFileWritten) {
    struct Case {
        std::string confirmed;
        SaveTarget expected;
    };
    // The flag is true where an extension had to be appended. Only the last extension of the file
    // name counts: a dot in a folder name is ignored, and a name that is just ".bmp" has none.
    const Case cases[] = {
        {"/x/a.jpg", {"/x/a.jpg", SaveFormat::Jpeg, false}},
        {"/x/a.JPG", {"/x/a.JPG", SaveFormat::Jpeg, false}},
        {"/x/a.jpeg", {"/x/a.jpeg", SaveFormat::Jpeg, false}},
        {"/x/b.bmp", {"/x/b.bmp", SaveFormat::Bmp, false}},
        {"/x/b.BMP", {"/x/b.BMP", SaveFormat::Bmp, false}},
        {"/x/a.png", {"/x/a.png.jpg", SaveFormat::Jpeg, true}},
        {"/x/a", {"/x/a.jpg", SaveFormat::Jpeg, true}},
        {"/x.d/a", {"/x.d/a.jpg", SaveFormat::Jpeg, true}},
        {"/x/.bmp", {"/x/.bmp.jpg", SaveFormat::Jpeg, true}},
        {"/x/a.jpg.bmp", {"/x/a.jpg.bmp", SaveFormat::Bmp, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(snapshot::saveTargetFor(c.confirmed), c.expected) << c.confirmed;
}
