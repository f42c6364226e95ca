/*
 * Both parsers walk a string from separator to separator and trim each piece: parseFilter pairs
 * the pieces between bars, and patternsOf splits one entry's pattern at semicolons.
 */
#include "gui/FileFilter.h"

namespace gui {

static std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text of white space alone ends here, as substr would throw for a start of npos.
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::vector<FilterEntry> parseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The `<=` lets a closing bar yield one last empty part: "a|b|" gives "a", "b" and "".
    while (from <= filter.size()) {
        const auto bar = filter.find('|', from);
        parts.push_back(trimmed(filter.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Only a wholly empty pair is dropped; "All files|" still gives an entry, with an empty
        // pattern.
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        entries.push_back({parts[i], parts[i + 1]});
    }
    return entries;
}

std::vector<std::string> patternsOf(const FilterEntry& entry) {
    std::vector<std::string> patterns;
    for (std::size_t from = 0; from <= entry.pattern.size();) {
        const auto semi = entry.pattern.find(';', from);
        std::string one = trimmed(entry.pattern.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
        // Empty pieces are passed over, so "*.jpg;;*.png" gives two patterns.
        if (!one.empty()) patterns.push_back(std::move(one));
        if (semi == std::string::npos) break;
        from = semi + 1;
    }
    return patterns;
}

}  // namespace gui
