#include <gtest/gtest.h>

#include "base/Utf8.h"

namespace {

// Every reader of sheet text and page names reads UTF-8 through one strict
// reader: a malformed sequence is never taken for another character (an
// overlong "/" must not become a separator, two names must not become one).
TEST(Utf8, ReadsWellFormedCharactersAndNothingElse) {
    const struct {
        const char* name;
        std::string bytes;
        std::uint32_t codePoint;  // of the first character
        std::size_t length;       // 0: malformed
    } cases[] = {
        {"ASCII", "a", 'a', 1},
        {"NUL", std::string(1, '\0'), 0, 1},
        {"two bytes, the least", "\xC2\x80", 0x80, 2},
        {"two bytes, the most", "\xDF\xBF", 0x7FF, 2},
        {"three bytes, the least", "\xE0\xA0\x80", 0x800, 3},
        {"a CJK character", "\xE6\xA0\x87", 0x6807, 3},
        {"before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"after the surrogates", "\xEE\x80\x80", 0xE000, 3},
        {"four bytes, the least", "\xF0\x90\x80\x80", 0x10000, 4},
        {"an emoji", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"an overlong slash", "\xC0\xAF", 0, 0},
        {"an overlong NUL", "\xC0\x80", 0, 0},
        {"an overlong two-byte form", "\xC1\xBF", 0, 0},
        {"an overlong three-byte form", "\xE0\x80\xAF", 0, 0},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", 0, 0},
        {"a high surrogate", "\xED\xA0\x80", 0, 0},
        {"a low surrogate", "\xED\xBF\xBF", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"a lead byte past F4", "\xF5\x80\x80\x80", 0, 0},
        {"FF", "\xFF", 0, 0},
        {"a stray continuation byte", "\x80", 0, 0},
        {"cut short after its lead", "\xE9", 0, 0},
        {"cut short inside", "\xE9\x99", 0, 0},
        {"a lead byte before ASCII", "\xE9" "ab", 0, 0},
        {"GBK's 标", "\xB1\xEA", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const base::Utf8Char read = base::utf8At(c.bytes, 0);
        EXPECT_EQ(read.length, c.length);
        if (c.length > 0) {
            EXPECT_EQ(read.codePoint, c.codePoint);
        }
        EXPECT_EQ(base::isUtf8(c.bytes), c.length == c.bytes.size());
        // What is read is what the encoder writes.
        if (c.length > 0) {
            std::string again;
            base::appendUtf8(again, read.codePoint);
            EXPECT_EQ(again, c.bytes.substr(0, c.length));
        }
    }
    // Read at any place, and past the end.
    EXPECT_EQ(base::utf8At("a\xE6\xA0\x87", 1).codePoint, 0x6807u);
    EXPECT_EQ(base::utf8At("a", 1).length, 0u);
    EXPECT_TRUE(base::isUtf8(""));
    EXPECT_FALSE(base::isUtf8("ok\xC0\xAF"));
}

}  // namespace
