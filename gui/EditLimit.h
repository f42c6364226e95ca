#pragma once
// What an edit box of a row takes of a text written into it, as a classic
// edit control keeps it: the window layers, and the commands that fill a page
// as the input window's boxes would.

#include <string>

namespace gui {

// The characters an edit box of that row limit takes: the limit, or a classic
// edit control's when the row sets none (0).
inline int editLimit(int maxLength) { return maxLength > 0 ? maxLength : 32767; }

// `text` as an edit box of that limit keeps it when it is written: its first
// `limit` UTF-16 units, less the first half of a pair that the limit would
// split (a character is whole or gone). A malformed byte is one U+FFFD.
std::string cutToEditLimit(const std::string& text, int limit);

}  // namespace gui
