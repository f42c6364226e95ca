#pragma once
// UTF-8, as every text of the program is held: one encoder, and one reader as
// strict as the standard is. What a malformed sequence means is the caller's
// to say (a sheet in another encoding, a byte shown escaped, a name refused).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// One character read from UTF-8: its code point and how many bytes it took.
// A length of 0 means the bytes at that place are malformed: a stray
// continuation byte, a lead byte that no character has (C0, C1, F5 to FF), an
// overlong form, a surrogate, a code point past U+10FFFF, or a sequence cut short.
struct Utf8Char {
    std::uint32_t codePoint = 0;
    std::size_t length = 0;
};

inline Utf8Char utf8At(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    // The lead byte tells the length and the range its second byte must be in,
    // which is what shuts out overlong forms, surrogates and values past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return {};
    if (text.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
        code = code << 6 | (next & 0x3F);
    }
    return {code, length};
}

// Whether the whole text is well-formed UTF-8.
inline bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8At(text, at).length;
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace base
