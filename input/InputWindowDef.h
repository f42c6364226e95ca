#pragma once
#include "gui/WindowDef.h"

namespace input {

// The start window: six product fields, the marketplace choice and the two commands.
const gui::WindowDef& inputWindowDef();

}  // namespace input
