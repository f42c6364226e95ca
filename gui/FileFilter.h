#pragma once
// File dialog filters written the classic way, "description|pattern|...",
// split into entries for each system's dialog to take in its own form.

#include <string>
#include <vector>

namespace gui {

struct FilterEntry {
    std::string description;
    std::string pattern;  // one or more patterns separated by ';'
    bool operator==(const FilterEntry&) const = default;
};

// Pairs of description and pattern; an unpaired trailing part or white space adds nothing.
std::vector<FilterEntry> parseFilter(const std::string& filter);

// The patterns of an entry, one by one, without the spaces around them.
std::vector<std::string> patternsOf(const FilterEntry& entry);

}  // namespace gui
