#include <gtest/gtest.h>

#include "batch/OutputName.h"
#include "sheet/SheetValue.h"

using namespace std::string_literals;

namespace {

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

}  // namespace

TEST(OutputName, IsAPathBelowTheOutputFolder) {
    const struct {
        std::string name, relative;
    } kept[] = {
        {"a.jpg", "a.jpg"},       {"./a.jpg", "a.jpg"},           {"sub//b.bmp", "sub/b.bmp"},
        {"sub\\c.jpg", "sub/c.jpg"}, {"./x/./y/z.jpg", "x/y/z.jpg"}, {"陶瓷 马克杯.jpg", "陶瓷 马克杯.jpg"},
        {"..a.jpg", "..a.jpg"},   {"a..jpg", "a..jpg"},
        // The page's type is added where the name gives none; what only looks like a device name is a name.
        {"杯子", "杯子.jpg"},      {"图\\杯子", "图/杯子.jpg"},     {"page.", "page..jpg"},
        {"console.jpg", "console.jpg"}, {"com10.jpg", "com10.jpg"}, {"lpt.jpg", "lpt.jpg"}, {"auxiliary", "auxiliary.jpg"},
        {"a b.jpg", "a b.jpg"},   {"𠮷.jpg", "𠮷.jpg"},
        {std::string(251, 'x') + ".jpg", std::string(251, 'x') + ".jpg"},
        {repeated("杯", 255) + "/a.jpg", repeated("杯", 255) + "/a.jpg"}, {repeated("𠮷", 125) + ".jpg", repeated("𠮷", 125) + ".jpg"},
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
        // What a Windows disk refuses or changes, refused on both systems alike.
        {"CON.jpg", "设备名"},  {"aux", "设备名"},  {"nul.txt.jpg", "设备名"},  {"COM1.bmp", "设备名"},
        {"lpt9.jpeg", "设备名"}, {"COM¹.jpg", "设备名"}, {"con .jpg", "设备名"}, {"Prn", "设备名"},
        {"sub/NUL/a.jpg", "设备名"},
        {"a<b>.jpg", "不允许"}, {"a|b?.jpg", "不允许"}, {"q\"t.jpg", "不允许"}, {"star*.jpg", "不允许"},
        {"sub:stream.jpg", "不允许"},
        {"sub./a.jpg", "以点或空格结尾"}, {"sub /a.jpg", "以点或空格结尾"},
        // 255 UTF-16 units at most, whatever the bytes: a CJK character is one, 𠮷 is two.
        {std::string(252, 'x') + ".jpg", "255"}, {repeated("杯", 256) + "/a.jpg", "255"}, {repeated("𠮷", 126) + ".jpg", "255"},
    };
    for (const auto& r : refused) {
        const base::Outcome<std::string> n = batch::confinedOutputName(r.name);
        ASSERT_FALSE(n) << sheet::shownValue(r.name);
        EXPECT_EQ(n.problem().kind, base::Problem::Kind::Invalid);
        EXPECT_NE(n.why().find(r.reason), std::string::npos) << sheet::shownValue(r.name) << ": " << n.why();
    }
}

// Names a Windows disk takes for one file are one page: the same but for case,
// or for whether an accent is one character or a letter and a mark.
TEST(OutputName, NamesThatDifferOnlyInCaseOrNormalisationAreOneFile) {
    const std::string nfc = "caf\xC3\xA9.jpg", nfd = "cafe\xCC\x81.jpg";  // é, and e with a combining acute
    const struct {
        std::string a, b;
        bool same;
    } pairs[] = {
        {"Dup.jpg", "dup.jpg", true},          {"Dup.jpg", "DUP.JPG", true},       {nfc, nfd, true},
        {nfc, "CAFE\xCC\x81.JPG", true},       {"sub/A.jpg", "SUB/a.jpg", true},   {"Ångström.bmp", "ÅNGSTRÖM.BMP", true},
        {"ΣΊΣΥΦΟΣ.jpg", "σίσυφος.jpg", true},  // the final sigma too becomes Σ
        {"한글.jpg", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xEA\xB8\x80.jpg", true},  // a syllable, and its jamo
        {"a.jpg", "b.jpg", false},              {"杯子.jpg", "杯子 .jpg", false},  {nfc, "cafe.jpg", false},
        {"a\xCC\x81\xCC\xA3.jpg", "a\xCC\xA3\xCC\x81.jpg", true},  // marks in either order
        // Malformed UTF-8 is never read as another character: an overlong "/" is no folder.
        {"a\xC0\xAF" "b.jpg", "a/b.jpg", false}, {"a\xE0\x80\xAF" "b.jpg", "a/b.jpg", false},
        {"\xC0\xAE\xC0\xAE.jpg", "...jpg", false},  {"x\xFF.jpg", "X\xFF.JPG", true},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(batch::sameFileKey(p.a) == batch::sameFileKey(p.b), p.same) << p.a << " / " << p.b;
}
