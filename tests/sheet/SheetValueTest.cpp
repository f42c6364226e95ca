#include <gtest/gtest.h>

#include "sheet/SheetValue.h"

using namespace std::string_literals;

TEST(SheetValue, AShownValueCannotDriveTheTerminal) {
    EXPECT_EQ(sheet::shownValue("\x1b]0;pwned\x07"), "\\x1b]0;pwned\\x07");
    EXPECT_EQ(sheet::shownValue("\x1b[2Jclear"), "\\x1b[2Jclear");
    EXPECT_EQ(sheet::shownValue("a\0b"s), "a\\x00b");
    EXPECT_EQ(sheet::shownValue("tab\there\r\n"), "tab\\x09here\\x0d\\x0a");
    // C1 controls, and bytes that are no UTF-8, are escaped too; Chinese stays.
    EXPECT_EQ(sheet::shownValue("\xc2\x9b" "2J"), "\\xc2\\x9b2J");
    EXPECT_EQ(sheet::shownValue("\xff\xfe"), "\\xff\\xfe");
    EXPECT_EQ(sheet::shownValue("陶瓷马克杯"), "陶瓷马克杯");
}

TEST(SheetValue, AnOverLongValueIsCutWithItsLengthSaid) {
    EXPECT_EQ(sheet::shownValue(std::string(10, 'x'), 10), std::string(10, 'x'));
    EXPECT_EQ(sheet::shownValue(std::string(1000, 'x'), 10), std::string(10, 'x') + "…（共 1000 个字符）");
    // Characters, not bytes: a Chinese character is never cut in half.
    EXPECT_EQ(sheet::shownValue("一二三四五六", 3), "一二三…（共 6 个字符）");
}
