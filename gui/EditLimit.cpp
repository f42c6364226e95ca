/*
 * Copies a text character by character while counting UTF-16 units, and stops at the first
 * character that would pass the limit.
 */
#include "gui/EditLimit.h"

#include <algorithm>

#include "base/Utf8.h"

namespace gui {

std::string cutToEditLimit(const std::string& text, int limit) {
    std::string kept;
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Char c = base::utf8At(text, at);
        units += c.codePoint >= 0x10000 ? 2 : 1;
        // With a limit of 3, two characters above U+FFFF need 4 units, so the second is dropped
        // whole; a negative limit keeps nothing.
        if (units > std::size_t(std::max(limit, 0))) break;
        if (c.length == 0) {
            base::appendUtf8(kept, 0xFFFD);
            ++at;
        } else {
            kept.append(text, at, c.length);
            at += c.length;
        }
    }
    return kept;
}

}  // namespace gui
