// The bands a page is saved in.
#include <gtest/gtest.h>

#include "gui/CaptureBands.h"

using gui::bandRows;

// A page saved a band at a time: each band starts on a row of the tables too.
TEST(CaptureBands, ABandOfAPageStartsOnARowOfTheTables) {
    struct Case {
        double scale;
        int about, rows;
    } const cases[] = {
        {1, 64, 64},       // every row is one of the tables
        {2, 64, 64},       // 32 of the tables
        {3, 64, 63},       // 21
        {2.5, 64, 60},     // 5 rows are 2 of the tables: 24
        {1.25, 64, 60},    // 5 rows are 4: 48
        {1.5, 64, 63},     // 42
        {2.99, 64, 299},   // at least one step, however long
        {1.01, 64, 101},
        {143.0 / 96, 64, 143},  // a step of DPI: 143 rows are 96 of the tables
        {1.2345, 64, 123},      // finer than either: taken as its hundredths, never the page whole
    };
    for (const Case& c : cases) EXPECT_EQ(bandRows(c.scale, c.about), c.rows) << c.scale;
}
