/*
 * Tries ever longer prefixes of a relative path and returns the first that is a link: "a/b/c" is
 * tried as "a", "a/b", "a/b/c".
 */
#include "platform/System.h"

namespace platform {

std::string linkAlong(const std::string& folder, const std::string& relative) {
    for (std::string::size_type end = 0; end != std::string::npos;) {
        end = relative.find('/', end + 1);
        const std::string part = relative.substr(0, end);
        const std::optional<bool> link = isLink(resolvePath(folder, part));
        if (!link) return {};  // nothing there yet
        if (*link) return part;
    }
    return {};
}

}  // namespace platform
