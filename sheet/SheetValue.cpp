#include "sheet/SheetValue.h"

#include <cstdio>

namespace sheet {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The length of the well-formed UTF-8 character at `at`, or 0 for a byte that starts none.
std::size_t characterAt(const std::string& s, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5                   ? 4 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
    // C1 controls (U+0080 to U+009F) drive terminals as the ones below U+0020 do.
    if (n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0) return 0;
    return n;
}

}  // namespace

std::string shownValue(const std::string& value, std::size_t limit) {
    std::string shown;
    std::size_t characters = 0, at = 0;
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
    if (at < value.size()) {
        std::size_t total = characters;
        for (; at < value.size(); ++total) step(false);
        shown += "…（共 " + std::to_string(total) + " 个字符）";
    }
    return shown;
}

}  // namespace sheet
