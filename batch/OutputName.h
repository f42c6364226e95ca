#pragma once
// An output name from a sheet is data from anyone: the page it names must stay
// inside the output folder. And one sheet makes the same pages on Linux and on
// Windows: a name is held to what a Windows disk keeps, on both.

#include <string>

#include "base/Outcome.h"
#include "snapshot/SaveName.h"

namespace batch {

// An output name as the page's path below the output folder, with "." and
// repeated separators dropped, "/" (or "\") between its parts, and the
// extension of `unnamed` added where it names no picture type; a problem when it is not one: an
// absolute path, a drive or network prefix, a ".." part, a control character,
// or a part that Windows would refuse or change (one of < > : " | ? *, a
// device name such as CON or COM1 with any extension, a trailing dot or space,
// more than 255 UTF-16 units).
base::Outcome<std::string> confinedOutputName(const std::string& name,
                                              snapshot::SaveFormat unnamed = snapshot::SaveFormat::Jpeg);

// What two paths share when a Windows disk takes them for one file: the same
// but for case and for Unicode normalisation ("Café.jpg" and "CAFÉ.JPG").
std::string sameFileKey(const std::string& path);

}  // namespace batch
