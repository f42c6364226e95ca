#pragma once
// The skin as Qt takes it: an application style sheet that names only the
// standard control classes.

#include <string>

#include "gui/Skin.h"

namespace gui {

// The style sheet that draws the standard controls in a scheme.
std::string skinStyleSheet(SkinScheme scheme);

std::string cssColor(Rgb c);

}  // namespace gui
