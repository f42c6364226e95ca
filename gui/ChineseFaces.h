#pragma once
// The faces that draw Chinese, for a face of the tables a system lacks.

#include <string>
#include <vector>

namespace gui {

// The faces that draw Chinese, in the order a window layer tries them for a
// face of the tables it lacks: Song (serif) ones for 宋体 and 新宋体, plain ones
// for the rest, then the Noto CJK face of the same kind that Linux has.
std::vector<std::string> chineseFacesFor(const std::string& face);
bool isSongFace(const std::string& face);

}  // namespace gui
