#pragma once
// The faces GDI is asked for.

#include <string>

#include "gui/WindowDef.h"
#include "gui/win32/Gdi.h"

namespace gui::win32 {

// The table's own face where the system has it, else the first the system has
// of the faces that draw Chinese (chineseFacesFor), else the table's own for
// GDI to map.
std::wstring installedFace(const std::string& face);
bool faceInstalled(const std::wstring& face);

// The face of a row at a scale of its size; a row without one gets the default
// GUI font of a Chinese Windows (12-pixel Song at 100 %). Never the system's
// stock GUI font: its size follows the screen's scaling, and a page's labels
// would grow with it.
Font makeFont(const FontDef& font, double scale);

}  // namespace gui::win32
