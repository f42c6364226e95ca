#pragma once
// The page templates the program carries inside itself: each market's page as
// the template art drew it (tools/templates), a JPEG.

#include <span>
#include <string_view>

namespace pages {

// The bytes of the template named `name` ("velora.jpg"); empty for another name.
std::span<const unsigned char> templateJpeg(std::string_view name);

}  // namespace pages
