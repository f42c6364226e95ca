#include <gtest/gtest.h>

#include "batch/OutputName.h"
#include "sheet/SheetValue.h"

using namespace std::string_literals;

TEST(OutputName, IsAPathBelowTheOutputFolder) {
    const struct {
        std::string name, relative;
    } kept[] = {
        {"a.jpg", "a.jpg"},       {"./a.jpg", "a.jpg"},           {"sub//b.bmp", "sub/b.bmp"},
        {"sub\\c.jpg", "sub/c.jpg"}, {"./x/./y/z.jpg", "x/y/z.jpg"}, {"陶瓷 马克杯.jpg", "陶瓷 马克杯.jpg"},
        {"..a.jpg", "..a.jpg"},   {"a..jpg", "a..jpg"},
    };
    for (const auto& k : kept) {
        const base::Outcome<std::string> n = batch::confinedOutputName(k.name);
        ASSERT_TRUE(n) << k.name << ": " << n.why();
        EXPECT_EQ(*n, k.relative) << k.name;
    }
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
        const base::Outcome<std::string> n = batch::confinedOutputName(r.name);
        ASSERT_FALSE(n) << sheet::shownValue(r.name);
        EXPECT_EQ(n.problem().kind, base::Problem::Kind::Invalid);
        EXPECT_NE(n.why().find(r.reason), std::string::npos) << sheet::shownValue(r.name) << ": " << n.why();
    }
}
