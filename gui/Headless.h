#pragma once
// The windowing services without a display: windows are made and drawn in
// memory only, exactly as on screen, so that pages render in a plain SSH
// session or on a build server.

#include <functional>

namespace gui {

// Sets up a session that shows nothing, runs `body` in it and returns its result.
int runHeadless(const std::function<int()>& body);

}  // namespace gui
