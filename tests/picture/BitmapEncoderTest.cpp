/*
 * Encodes small pictures as 24-bit bitmap files and as the clipboard's form of the same bitmap,
 * then checks the bytes at fixed offsets. Header fields are read back through two little-endian
 * helpers, pixel rows are compared byte for byte, and a null picture must give a failure or an
 * empty result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "picture/BitmapEncoder.h"

namespace {

// Built byte by byte, lowest first, so the result does not depend on the machine's own byte order.
// Each byte is widened before its shift, since 0x80 or more moved up by 24 would not fit an int.
// Four bytes must exist from `at` on.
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
    // Strides are three bytes a pixel rounded up to a multiple of four: 982 * 3 = 2946 becomes
    // 2948, 823 * 3 = 2469 becomes 2472, 1 * 3 becomes 4, and 4 * 3 = 12 needs no padding.
    for (const Case c : {Case{982, 507, 2948}, Case{823, 366, 2472}, Case{1, 1, 4}, Case{4, 2, 12}}) {
        SCOPED_TRACE(c.width);
        picture::Image img(c.width, c.height);
        img.fill(0xFFFFFFFF);
        const auto b = picture::encodeBitmapFile(img).value();
        EXPECT_EQ(picture::bitmapStride(c.width), c.stride);
        // Asserted first because the reads below index without a bounds check.
        ASSERT_EQ(b.size(), 54 + std::size_t(c.stride) * c.height);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), b.size());
        EXPECT_EQ(u32(b, 6), 0u);
        EXPECT_EQ(u32(b, 10), 54u);
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(u32(b, 18), std::uint32_t(c.width));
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
    const auto b = picture::encodeBitmapFile(img).value();
    // Three pixels take 9 bytes and are padded to 12, so the bottom row is bytes 54 to 65 and the
    // top row 66 to 77.
    ASSERT_EQ(b.size(), 54u + 12u * 2u);
    const std::vector<std::uint8_t> bottom(b.begin() + 54, b.begin() + 66), top(b.begin() + 66, b.end());
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40, 90, 80, 70, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
}

// A null picture is a failure with its reason, never an empty file saved as a success.
TEST(Bitmap, NothingToEncodeIsAFailure) {
    const base::Outcome<base::Bytes> file = picture::encodeBitmapFile(picture::Image());
    ASSERT_FALSE(file);
    EXPECT_FALSE(file.why().empty());
    EXPECT_TRUE(picture::encodeDib(picture::Image()).empty());
}

// The clipboard's bitmap is the file without its first header: the same pixels.
TEST(Bitmap, TheClipboardsBitmapIsTheFileWithoutItsHeader) {
    picture::Image img(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.row(y)[x] = picture::rgba(std::uint8_t(x * 40), std::uint8_t(y * 80), 7);
    const auto file = picture::encodeBitmapFile(img).value();
    const auto dib = picture::encodeDib(img);
    ASSERT_EQ(file.size(), dib.size() + picture::kBitmapFileHeader);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + picture::kBitmapFileHeader));
    EXPECT_EQ(u32(dib, 0), 40u);
    EXPECT_TRUE(picture::encodeDib(picture::Image()).empty());
}
