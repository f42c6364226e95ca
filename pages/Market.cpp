/*
 * Matches a typed market name without regard to case and picks the page that belongs to a market.
 */
#include "pages/Market.h"

#include <algorithm>
#include <cctype>

namespace pages {

std::optional<Market> marketNamed(const std::string& name) {
    std::string n = name;
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n == "velora") return Market::Velora;
    if (n == "sundok") return Market::Sundok;
    return std::nullopt;
}

const PageDef& pageOf(Market market) { return market == Market::Velora ? veloraPage() : sundokPage(); }

}  // namespace pages
