#pragma once
// Where a window goes on a screen, in the desktop's units: the rules both
// window layers share.

#include <optional>
#include <string>

#include "gui/WindowDef.h"

namespace gui {

// Where a window of `width` x `height` (frame included) opens beside `anchor`
// in the work area: to its right with their tops level, or below it with their
// left edges level where the right has no room for three quarters of its size
// and below has more. Made smaller to fit the room it is given, in proportion; where
// neither side has room for a quarter of it, at the work area's right edge,
// over the anchor.
Rect besideWindow(const Rect& anchor, const Rect& work, int width, int height);

// Whether a window kept from an earlier run (its client area, the caption just
// above it) still has enough of its top on the work area for a person to reach
// it and drag it.
bool reachable(const Rect& kept, const Rect& work);

// A rectangle as a setting keeps it, "x,y,width,height", and back; nothing
// for a text that is not four whole numbers so.
std::string rectText(const Rect& r);
std::optional<Rect> rectNamed(const std::string& text);

}  // namespace gui
