#pragma once
// The one delivery of the events a window's table binds, and what a handler
// that names a control its window lacks comes to.

#include <functional>
#include <string>

#include "gui/WindowDef.h"

namespace gui {

// Whether the table binds one of the window's own events (a right click or
// Ctrl+C that no handler takes is left to the system).
bool bindsWindowEvent(const WindowDef& def, EventKind kind);
// Runs the handlers the table binds to a control's event (`control` empty for
// the window's own). A handler may unload the window, and its table with it:
// the bindings are read from a copy.
void deliverEvent(const WindowDef& def, const std::string& control, EventKind kind, const EventArgs& args = {});

// A handler asked a live window for a control its table does not have: a
// misspelt name, which would otherwise do nothing in silence. A hook (the
// tests') hears of it; without one, a debug build stops there and a release
// build lets the request do nothing.
void unknownControl(const std::string& window, const std::string& control);
void setUnknownControlHook(std::function<void(const std::string& window, const std::string& control)> hook);

}  // namespace gui
