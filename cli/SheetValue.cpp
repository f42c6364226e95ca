/*
 * Makes values from a sheet fit for use as file names and in messages. confinedOutputName rebuilds
 * an output name from its parts and refuses it when it could lead out of the output folder.
 * shownValue copies a value character by character, escaping what characterAt or isControl does
 * not accept. Both work on raw bytes, so malformed UTF-8 needs no check beforehand.
 */
#include "cli/SheetValue.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace cli {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The length of the well-formed UTF-8 character at `at`, or 0 for a byte that starts none.
std::size_t characterAt(const std::string& s, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5                   ? 4 : 0;
    // A character cut off by the end of the string starts none either.
    if (n == 0 || at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
    // C1 controls (U+0080 to U+009F) drive terminals as the ones below U+0020 do.
    if (n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0) return 0;
    return n;
}

}  // namespace

OutputName confinedOutputName(const std::string& name) {
    for (const unsigned char c : name)
        if (isControl(c))
            return {"", c == 0 ? "输出名里有 NUL 字符（\\x00）。" : "输出名里有控制字符，文件名不能含有它们。"};
    // Backslashes separate folders on Windows, where such sheets come from: they do so here too.
    const bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    if (name.starts_with('/') || name.starts_with('\\') || drive)
        return {"", "输出名必须是输出文件夹里的相对路径，不能是绝对路径、盘符或网络路径。"};
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end, so that the last part is closed like the others: "a\.\b//c.jpg"
    // gives "a/b/c.jpg".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') {
            part += name[i];
            continue;
        }
        // Only a part that is exactly ".." is refused, so "a..b" passes; "x/.." is refused
        // although it would stay inside.
        if (part == "..") return {"", "输出名不能含有“..”：页面只写在输出文件夹里。"};
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    if (parts.empty()) return {"", "输出名里没有文件名。"};
    OutputName out;
    for (const std::string& p : parts) out.relative += (out.relative.empty() ? "" : "/") + p;
    return out;
}

std::string shownValue(const std::string& value, std::size_t limit) {
    std::string shown;
    std::size_t characters = 0, at = 0;
    // Passes one character at `at`, appending it when `keep` is set. A byte that starts no
    // character counts as one by itself, so U+0085, the bytes C2 85, shows as \xc2\x85 and counts
    // as two.
    auto step = [&](bool keep) {
        const std::size_t n = characterAt(value, at);
        if (n == 0 || isControl(static_cast<unsigned char>(value[at]))) {
            if (keep) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(value[at]));
                shown += escaped;
            }
            ++at;
        } else {
            if (keep) shown.append(value, at, n);
            at += n;
        }
    };
    for (; at < value.size() && characters < limit; ++characters) step(true);
    // Only a value with something left is cut: with a limit of 3, "abc" stays whole and "abcde"
    // becomes "abc…（共 5 个字符）". The rest is walked just to be counted.
    if (at < value.size()) {
        std::size_t total = characters;
        for (; at < value.size(); ++total) step(false);
        shown += "…（共 " + std::to_string(total) + " 个字符）";
    }
    return shown;
}

}  // namespace cli
