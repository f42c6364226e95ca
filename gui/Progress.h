#pragma once
// A progress bar's steps, as both window layers draw them.

#include <algorithm>
#include <cstdint>

namespace gui {

// A progress bar's steps from empty to full: each shows as a change of width.
constexpr int kProgressSteps = 1000;
inline int progressSteps(int done, int total) {
    return total <= 0 ? kProgressSteps : int(std::int64_t(kProgressSteps) * std::clamp(done, 0, total) / total);
}

}  // namespace gui
