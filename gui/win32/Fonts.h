#pragma once
// The faces GDI is asked for.

#include <string>

namespace gui::win32 {

// The table's own face where the system has it, else the first the system has
// of the faces that draw Chinese (chineseFacesFor), else the table's own for
// GDI to map.
std::wstring installedFace(const std::string& face);
bool faceInstalled(const std::wstring& face);

}  // namespace gui::win32
