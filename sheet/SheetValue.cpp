#include "sheet/SheetValue.h"

#include <cstdio>

#include "base/Utf8.h"

namespace sheet {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The length of the well-formed UTF-8 character at `at`, or 0 for a byte that
// starts none, or a C1 control (U+0080 to U+009F), which drives terminals as the
// ones below U+0020 do: each such byte is shown escaped.
std::size_t characterAt(const std::string& s, std::size_t at) {
    const base::Utf8Char c = base::utf8At(s, at);
    return c.codePoint >= 0x80 && c.codePoint < 0xA0 ? 0 : c.length;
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
