#pragma once
// Texts written to an edit box that takes five characters, and what it keeps:
// the rule both window layers and the commands share (gui::cutToEditLimit),
// checked against each system's real control.

namespace edit_limit {

struct Case {
    const char* written;
    const char* kept;
};

inline constexpr int kLimit = 5;

inline constexpr Case kCases[] = {
    {"12345", "12345"},
    {"1234567", "12345"},
    {"陶瓷马克杯礼盒", "陶瓷马克杯"},
    {"123\xF0\x9F\x98\x80", "123\xF0\x9F\x98\x80"},      // 😀 is two units: five in all
    {"1234\xF0\x9F\x98\x80", "1234"},                    // the pair would be split: it goes whole
    {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    {"e\xCC\x81" "abcd", "e\xCC\x81" "abc"},             // a combining accent is a unit of its own
    {"", ""},
};

}  // namespace edit_limit
