/*
 * Checks how a filter text is split at its bars into pairs of description and pattern, and how a
 * pair's pattern is split at its semicolons.
 */
#include <gtest/gtest.h>

#include "gui/FileFilter.h"

using gui::FilterEntry;

TEST(FileFilter, SplitsIntoDescriptionAndPattern) {
    struct Case {
        std::string filter;
        std::vector<FilterEntry> expected;
    };
    // The closing bar may be missing, blanks after it add no entry, and a description without a
    // pattern gives none.
    const Case cases[] = {
        {"JPG图片(*.jpg)|*.jpg|", {{"JPG图片(*.jpg)", "*.jpg"}}},
        {"JPG图片(*.jpg)|*.jpg", {{"JPG图片(*.jpg)", "*.jpg"}}},
        {"JPG图片(*.jpg)|*.jpg|  ", {{"JPG图片(*.jpg)", "*.jpg"}}},
        {"A|*.a|B|*.b;*.c|", {{"A", "*.a"}, {"B", "*.b;*.c"}}},
        {"", {}},
        {"|", {}},
        {"lonely", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(gui::parseFilter(c.filter), c.expected) << c.filter;
}

TEST(FileFilter, PatternsOneByOne) {
    EXPECT_EQ(gui::patternsOf({"P", "*.jpg; *.bmp;"}), (std::vector<std::string>{"*.jpg", "*.bmp"}));
    EXPECT_EQ(gui::patternsOf({"P", "*.jpg"}), (std::vector<std::string>{"*.jpg"}));
    // Pieces left empty once their blanks are trimmed are dropped.
    EXPECT_TRUE(gui::patternsOf({"P", " ; "}).empty());
}
