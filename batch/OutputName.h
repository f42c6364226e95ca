#pragma once
// An output name from a sheet is data from anyone: the page it names must stay
// inside the output folder.

#include <string>

#include "base/Outcome.h"

namespace batch {

// An output name as a path below the output folder, with "." and repeated
// separators dropped and "/" between its parts; a problem when it is not one:
// an absolute path, a drive or network prefix, a ".." part, a NUL or another
// control character.
base::Outcome<std::string> confinedOutputName(const std::string& name);

}  // namespace batch
