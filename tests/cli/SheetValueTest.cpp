/*
 * Pins down how text from a sheet is made fit for use: confinedOutputName turns a name into a
 * relative path or an error, and shownValue turns any value into printable text. The name test
 * also prints refused names through shownValue, so a failure message carries no raw control bytes.
 */
#include <gtest/gtest.h>

#include "cli/SheetValue.h"

using namespace std::string_literals;

TEST(SheetValue, AnOutputNameIsAPathBelowTheOutputFolder) {
    // Empty and "." segments drop out and a backslash separates like a slash. Dots are refused
    // only as a whole ".." segment, so "..a.jpg" stays.
    const struct {
        std::string name, relative;
    } kept[] = {
        {"a.jpg", "a.jpg"},       {"./a.jpg", "a.jpg"},           {"sub//b.bmp", "sub/b.bmp"},
        {"sub\\c.jpg", "sub/c.jpg"}, {"./x/./y/z.jpg", "x/y/z.jpg"}, {"陶瓷 马克杯.jpg", "陶瓷 马克杯.jpg"},
        {"..a.jpg", "..a.jpg"},   {"a..jpg", "a..jpg"},
    };
    for (const auto& k : kept) {
        const cli::OutputName n = cli::confinedOutputName(k.name);
        EXPECT_EQ(n.error, "") << k.name;
        EXPECT_EQ(n.relative, k.relative) << k.name;
    }
    // "x/../a.jpg" is refused although it would resolve inside the folder. The s suffix keeps the
    // text after the NUL, where a plain literal would end.
    const struct {
        std::string name, reason;
    } refused[] = {
        {"../../victim/photo.jpg", "“..”"},  {"x/../a.jpg", "“..”"},      {"sub\\..\\..\\a.jpg", "“..”"},
        {"/tmp/x.jpg", "绝对路径"},           {"\\\\server\\share\\x.jpg", "绝对路径"},
        {"C:\\Users\\x.jpg", "盘符"},          {"c:x.jpg", "盘符"},
        {"notes.txt\0.jpg"s, "NUL"},          {"a\nb.jpg", "控制字符"},     {"\x1b]0;pwned\x07.jpg", "控制字符"},
        {"a\x7f.jpg", "控制字符"},             {"a\x01.jpg", "控制字符"},
        {".", "没有文件名"},                  {"./", "没有文件名"},
    };
    for (const auto& r : refused) {
        const cli::OutputName n = cli::confinedOutputName(r.name);
        EXPECT_EQ(n.relative, "") << cli::shownValue(r.name);
        EXPECT_NE(n.error.find(r.reason), std::string::npos) << cli::shownValue(r.name) << ": " << n.error;
    }
}

TEST(SheetValue, AShownValueCannotDriveTheTerminal) {
    EXPECT_EQ(cli::shownValue("\x1b]0;pwned\x07"), "\\x1b]0;pwned\\x07");
    EXPECT_EQ(cli::shownValue("\x1b[2Jclear"), "\\x1b[2Jclear");
    EXPECT_EQ(cli::shownValue("a\0b"s), "a\\x00b");
    // Tab and line breaks are escaped as well, so a shown value stays on one line.
    EXPECT_EQ(cli::shownValue("tab\there\r\n"), "tab\\x09here\\x0d\\x0a");
    // C1 controls, and bytes that are no UTF-8, are escaped too; Chinese stays.
    EXPECT_EQ(cli::shownValue("\xc2\x9b" "2J"), "\\xc2\\x9b2J");
    EXPECT_EQ(cli::shownValue("\xff\xfe"), "\\xff\\xfe");
    EXPECT_EQ(cli::shownValue("陶瓷马克杯"), "陶瓷马克杯");
}

TEST(SheetValue, AnOverLongValueIsCutWithItsLengthSaid) {
    EXPECT_EQ(cli::shownValue(std::string(10, 'x'), 10), std::string(10, 'x'));
    // The limit is inclusive, as the ten characters above stay whole; the notice comes on top of
    // it and gives the full length.
    EXPECT_EQ(cli::shownValue(std::string(1000, 'x'), 10), std::string(10, 'x') + "…（共 1000 个字符）");
    // Characters, not bytes: a Chinese character is never cut in half.
    EXPECT_EQ(cli::shownValue("一二三四五六", 3), "一二三…（共 6 个字符）");
}
