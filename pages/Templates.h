#pragma once
// The page templates the program carries inside itself: each market's page as
// the template art drew it (tools/templates), a JPEG, at 100 % ("velora.jpg")
// and at 2 and 3 times its size ("velora@2x.jpg", "velora@3x.jpg").

#include <span>
#include <string_view>

namespace pages {

// The bytes of the template named `name` ("velora.jpg"); empty for another name.
std::span<const unsigned char> templateJpeg(std::string_view name);

}  // namespace pages
