#pragma once
// One page to make without windows: what the user would have typed, ticked and
// loaded, and where the page goes.

#include <optional>
#include <string>

#include "pages/PageDef.h"

namespace cli {

enum class Market { Velora, Sundok };

// "velora" or "sundok", in any case; nothing for anything else.
std::optional<Market> marketNamed(const std::string& name);
const pages::PageDef& pageOf(Market market);

struct PageRequest {
    int row = 0;  // the spreadsheet's row number, or 0 for a single page
    std::string market;
    std::string title, price, sales, deals, reviews, stock;
    std::string picture;  // a path, or empty for none
    std::string output;
};

}  // namespace cli
