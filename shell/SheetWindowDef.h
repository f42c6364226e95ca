#pragma once
// The window that makes a sheet's pages, as a table: what it shows and where.

#include "gui/WindowDef.h"

namespace shell {

inline constexpr const char* kSheetWindow = "SheetWindow";

// Its controls and focus order; the handlers are bound when a run opens it.
const gui::WindowDef& sheetWindowDef();

}  // namespace shell
