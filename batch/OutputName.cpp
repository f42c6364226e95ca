#include "batch/OutputName.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "base/Utf8.h"
#include "batch/unicode/FileNameTables.h"
#include "sheet/SheetValue.h"
#include "snapshot/SaveName.h"

namespace batch {

namespace {

using CodePoints = std::vector<std::uint32_t>;

base::Problem refused(const std::string& why) { return base::problem(base::Problem::Kind::Invalid, why); }

// UTF-8 to code points; a byte of a malformed sequence (an overlong "/" among
// them) stands for itself (U+DC80 and up), so that two different names never
// become one.
CodePoints decode(const std::string& text) {
    CodePoints out;
    for (std::size_t i = 0; i < text.size();) {
        const base::Utf8Char c = base::utf8At(text, i);
        if (c.length == 0) {
            out.push_back(0xDC00u + static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

std::string encode(const CodePoints& points) {
    std::string out;
    for (const std::uint32_t cp : points) base::appendUtf8(out, cp);
    return out;
}

int combiningClass(std::uint32_t cp) {
    const auto& ranges = unicode::kCombiningClasses;
    const auto it = std::upper_bound(std::begin(ranges), std::end(ranges), cp,
                                     [](std::uint32_t c, const unicode::CombiningRange& r) { return c < r.first; });
    return it != std::begin(ranges) && cp <= std::prev(it)->last ? std::prev(it)->combiningClass : 0;
}

// Canonical decomposition with the marks in their canonical order: the form
// in which two names that look the same, composed or not, are equal.
CodePoints decomposed(const CodePoints& points) {
    CodePoints out;
    for (const std::uint32_t cp : points) {
        if (cp >= 0xAC00 && cp <= 0xD7A3) {  // a Hangul syllable: its jamo by rule
            const std::uint32_t s = cp - 0xAC00;
            out.push_back(0x1100 + s / (21 * 28));
            out.push_back(0x1161 + s % (21 * 28) / 28);
            if (s % 28) out.push_back(0x11A7 + s % 28);
            continue;
        }
        const auto& table = unicode::kDecompositions;
        const auto it = std::lower_bound(std::begin(table), std::end(table), cp,
                                         [](const unicode::Decomposition& d, std::uint32_t c) { return d.codePoint < c; });
        if (it != std::end(table) && it->codePoint == cp)
            out.insert(out.end(), unicode::kDecomposed + it->at, unicode::kDecomposed + it->at + it->length);
        else
            out.push_back(cp);
    }
    for (std::size_t i = 0; i < out.size();) {
        std::size_t end = i;
        while (end < out.size() && combiningClass(out[end]) != 0) ++end;
        std::stable_sort(out.begin() + std::ptrdiff_t(i), out.begin() + std::ptrdiff_t(end),
                         [](std::uint32_t a, std::uint32_t b) { return combiningClass(a) < combiningClass(b); });
        i = end + 1;
    }
    return out;
}

std::uint32_t upper(std::uint32_t cp) {
    const auto& table = unicode::kUppercase;
    const auto it = std::lower_bound(std::begin(table), std::end(table), cp,
                                     [](const unicode::CaseMapping& m, std::uint32_t c) { return m.from < c; });
    return it != std::end(table) && it->from == cp ? it->to : cp;
}

std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Windows opens a device for these names, whatever follows their first dot:
// "con.txt.jpg", "COM1 .bmp", "lpt¹".
bool deviceName(const std::string& part) {
    std::string stem = lowerAscii(part.substr(0, part.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
    if (!stem.starts_with("com") && !stem.starts_with("lpt")) return false;
    const std::string number = stem.substr(3);
    return (number.size() == 1 && std::isdigit(static_cast<unsigned char>(number[0]))) || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";  // ¹ ² ³
}

std::size_t utf16Units(const std::string& part) {
    std::size_t units = 0;
    for (const std::uint32_t cp : decode(part)) units += cp >= 0x10000 ? 2 : 1;
    return units;
}

// Why Windows would not keep this folder or file name as it is; nothing when it would.
std::string windowsObjection(const std::string& part) {
    const std::string shown = "“" + sheet::shownValue(part, 40) + "”";
    for (const char c : std::string("<>:\"|?*"))
        if (part.find(c) != std::string::npos)
            return shown + "含有 Windows 不允许在文件名里用的字符 " + std::string(1, c) + "（< > : \" | ? * 都不行）。";
    if (deviceName(part)) return shown + "是 Windows 的设备名（CON、PRN、AUX、NUL、COM1、LPT1 等），不能用作文件名或文件夹名。";
    if (part.back() == '.' || part.back() == ' ')
        return shown + "以点或空格结尾，Windows 会把它们去掉，不能这样命名。";
    if (utf16Units(part) > 255) return shown + "太长：一个文件名或文件夹名最多 255 个字符。";
    return {};
}

}  // namespace

base::Outcome<std::string> confinedOutputName(const std::string& name, snapshot::SaveFormat unnamed) {
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return refused(c == 0 ? "输出名里有 NUL 字符（\\x00）。" : "输出名里有控制字符，文件名不能含有它们。");
    // Backslashes separate folders on Windows, where such sheets come from: they do so here too.
    const bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    if (name.starts_with('/') || name.starts_with('\\') || drive)
        return refused("输出名必须是输出文件夹里的相对路径，不能是绝对路径、盘符或网络路径。");
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') {
            part += name[i];
            continue;
        }
        if (part == "..") return refused("输出名不能含有“..”：页面只写在输出文件夹里。");
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    if (parts.empty()) return refused("输出名里没有文件名。");
    // The name the page is written under, its type added where it names none.
    parts.back() = snapshot::saveTargetFor(parts.back(), unnamed).path;
    std::string relative;
    for (const std::string& p : parts) {
        if (const std::string why = windowsObjection(p); !why.empty()) return refused(why);
        relative += (relative.empty() ? "" : "/") + p;
    }
    return relative;
}

std::string sameFileKey(const std::string& path) {
    // Most names are ASCII, where the key is the name in capitals: a million rows are planned in a blink.
    if (std::all_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string key = path;
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return key;
    }
    CodePoints points = decomposed(decode(path));
    for (std::uint32_t& cp : points) cp = upper(cp);
    return encode(points);
}

}  // namespace batch
