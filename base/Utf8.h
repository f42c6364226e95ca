#pragma once
// UTF-8, as every text of the program is held.

#include <cstdint>
#include <string>

namespace base {

// Appends one code point (at most U+10FFFF) as UTF-8.
inline void appendUtf8(std::string& out, std::uint32_t codePoint) {
    const std::uint32_t c = codePoint;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace base
