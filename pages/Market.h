#pragma once
// The two marketplaces a page is made for, by the names people type.

#include <optional>
#include <string>

#include "pages/PageDef.h"

namespace pages {

enum class Market { Velora, Sundok };

// "velora" or "sundok", in any case; nothing for anything else.
std::optional<Market> marketNamed(const std::string& name);
const PageDef& pageOf(Market market);

}  // namespace pages
