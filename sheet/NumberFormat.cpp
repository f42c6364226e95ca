#include "sheet/Workbook.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace sheet {

namespace {

std::string groupedThousands(std::string digits) {
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

bool isYuanSign(const std::string& s) { return s == "\xC2\xA5" || s == "\xEF\xBF\xA5"; }  // ¥ and the full-width ￥

// One section of a number format, as far as this reader shows it: the number's
// pattern ("#,##0.00", "0%") and what stands around it.
struct Section {
    std::string pattern;      // digits, grouping, decimals and percent, the rest taken out
    std::string literal;      // a quoted text shown instead of the number (a zero section's "-")
    bool minus = false;       // a minus written before the number
    bool brackets = false;    // the number in brackets, as accountants write a negative
};

bool isColour(std::string name) {
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* colour : {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"})
        if (name == colour) return true;
    return name.starts_with("color") && name.size() > 5 && name.size() <= 7 &&
           name.find_first_not_of("0123456789", 5) == std::string::npos;
}

// The next UTF-8 character of `code` from `at`.
std::string characterAt(const std::string& code, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(code[at]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return code.substr(at, length);
}

// A section of the formats such sheets use: plain numbers, percentages, and
// amounts in yuan (the sign left out, for the page draws its own). Nothing for
// anything else: dates, times, fractions, other currencies, conditions, texts.
std::optional<Section> parseSection(const std::string& code) {
    Section section;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '"') {  // a quoted text: the yuan sign, or a whole text shown for the number
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string::npos) return std::nullopt;
            const std::string text = code.substr(i + 1, close - i - 1);
            if (!isYuanSign(text)) {
                if (!section.literal.empty()) return std::nullopt;
                section.literal = text;
            }
            i = close + 1;
        } else if (c == '[') {  // a colour, or a currency with its locale: [$¥-804]
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string::npos) return std::nullopt;
            const std::string inside = code.substr(i + 1, close - i - 1);
            if (inside.starts_with("$")) {
                // [$¥-804]: a currency sign and the locale it is written for; [$-804]: the locale alone.
                const std::size_t dash = inside.find('-');
                const std::string sign = inside.substr(1, dash == std::string::npos ? std::string::npos : dash - 1);
                if (!sign.empty() && !isYuanSign(sign)) return std::nullopt;
            } else if (!isColour(inside)) {
                return std::nullopt;  // a condition, elapsed time, Chinese numerals
            }
            i = close + 1;
        } else if (c == '_' || c == '*') {  // the width of a character, or a fill: spacing only
            if (i + 1 >= code.size()) return std::nullopt;
            i += 1 + characterAt(code, i + 1).size();
        } else if (c == '\\') {  // one character as it is
            if (i + 1 >= code.size()) return std::nullopt;
            const std::string escaped = characterAt(code, i + 1);
            if (escaped == "-") section.minus = true;
            else if (escaped == "(" || escaped == ")") section.brackets = true;
            else if (escaped != " " && !isYuanSign(escaped)) return std::nullopt;
            i += 1 + escaped.size();
        } else if (c == '-') {
            section.minus = true;
            ++i;
        } else if (c == '(' || c == ')') {
            section.brackets = true;
            ++i;
        } else if (c == ' ' || c == '?') {  // a space, or a digit's place kept blank
            ++i;
        } else if (c == '0' || c == '#' || c == ',' || c == '.' || c == '%') {
            section.pattern += c;
            ++i;
        } else if (const std::string sign = characterAt(code, i); isYuanSign(sign)) {
            i += sign.size();
        } else {
            return std::nullopt;
        }
    }
    if (!section.pattern.empty() && !section.literal.empty()) return std::nullopt;
    return section;
}

// The sections of a format code, split at the semicolons outside quotes and escapes.
std::vector<std::string> sectionsOf(const std::string& code) {
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') quoted = !quoted;
        if (c == '\\' && !quoted && i + 1 < code.size()) {
            sections.back() += code.substr(i, 2);
            ++i;
            continue;
        }
        if (c == ';' && !quoted) sections.emplace_back();
        else sections.back() += c;
    }
    return sections;
}

// A magnitude in a pattern: "0", "0.00", "#,##0.0", each with "%" after it or not.
std::optional<std::string> shownIn(double magnitude, const std::string& pattern) {
    std::string digits = pattern;
    const bool percent = digits.ends_with("%");
    if (percent) digits.pop_back();
    const bool grouped = digits.starts_with("#,##");
    if (grouped) digits = digits.substr(4);
    int decimals = 0;
    if (digits.starts_with("0.")) {
        decimals = int(digits.size()) - 2;
        if (decimals > 10 || digits.find_first_not_of('0', 2) != std::string::npos) return std::nullopt;
    } else if (digits != "0") {
        return std::nullopt;
    }
    const double v = percent ? magnitude * 100 : magnitude;
    if (v >= 1e15) return std::nullopt;
    // Halves away from zero, as the spreadsheet rounds, not to even.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(v * scale * (1 + 4 * DBL_EPSILON)) / scale;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    std::string s = text;
    if (grouped) {
        const auto dot = s.find('.');
        s = groupedThousands(s.substr(0, dot)) + (dot == std::string::npos ? "" : s.substr(dot));
    }
    return percent ? s + "%" : s;
}

}  // namespace

std::optional<std::string> formatNumber(const std::string& value, const std::string& formatCode) {
    if (formatCode == "@") return value;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    char text[64];
    if (formatCode == "General") {
        // A whole number as it is; anything else with the digits a double holds, trailing zeros dropped.
        if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
            std::snprintf(text, sizeof text, "%.0f", v);
        } else {
            std::snprintf(text, sizeof text, "%.15g", v);
        }
        return std::string(text) == "-0" ? "0" : text;
    }

    std::vector<std::string> codes = sectionsOf(formatCode);
    if (codes.size() > 4) return std::nullopt;
    if (codes.size() == 4) codes.pop_back();  // the text section: a number never shows in it
    std::vector<Section> sections;
    for (const std::string& code : codes) {
        std::optional<Section> section = parseSection(code);
        if (!section) return std::nullopt;
        sections.push_back(std::move(*section));
    }
    if (sections[0].pattern.empty()) return std::nullopt;
    // Positive; negative; zero; text: a negative section writes its own sign,
    // and without one the number takes a minus.
    const bool negative = v < 0;
    const Section& section = negative && sections.size() >= 2 ? sections[1]
                             : v == 0 && sections.size() >= 3 ? sections[2]
                                                               : sections[0];
    if (section.pattern.empty()) return section.literal;
    const std::optional<std::string> magnitude = shownIn(std::fabs(v), section.pattern);
    if (!magnitude) return std::nullopt;
    const bool zero = magnitude->find_first_not_of("0.,%") == std::string::npos;
    if (section.brackets) return "(" + *magnitude + ")";
    const bool minus = &section == &sections[0] ? negative && !zero : section.minus;
    return (minus ? "-" : "") + *magnitude;
}

}  // namespace sheet
