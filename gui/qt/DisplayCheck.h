#pragma once
// Whether a graphical display can be reached, asked before the toolkit starts,
// so that a missing display gives one clear line instead of a toolkit abort.

#include <functional>
#include <string>

#include "base/Outcome.h"

namespace gui {

using EnvLookup = std::function<std::string(const char* name)>;
using SocketProbe = std::function<bool(const std::string& path, bool abstract)>;

// Done when a display looks reachable, else the reason, in one line.
base::Done displayReachable(const EnvLookup& env, const SocketProbe& canConnect);
base::Done displayReachable();

}  // namespace gui
