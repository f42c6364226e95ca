/*
 * Takes a file name's extension and looks for symbolic links along a relative path, listing
 * folders on demand and remembering each listing for the finder's lifetime.
 */
#include "os/Paths.h"

#include <algorithm>
#include <cctype>

namespace os {

std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    // With no slash, npos + 1 wraps to 0, so ".profile" has no extension, just like "a/.profile";
    // "a.b/c" has none because its dot comes before the slash.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string LinkFinder::firstLink(const std::string& relative) {
    std::string::size_type start = 0;
    for (std::string::size_type end = 0; end != std::string::npos; start = end + 1) {
        end = relative.find('/', start);
        // For "a/b/c.jpg" the parents are "", "a" and "a/b"; start - 1 drops the slash.
        const std::string parent = relative.substr(0, start == 0 ? 0 : start - 1);
        auto listed = linksIn_.find(parent);
        if (listed == linksIn_.end())
            listed = linksIn_.emplace(parent, linksIn(parent.empty() ? folder_ : resolvePath(folder_, parent))).first;
        // A part that is no link but a folder (or nothing yet) leads on to the next.
        if (listed->second.contains(nameOnDisk(relative.substr(start, end - start)))) return relative.substr(0, end);
    }
    return {};
}

}  // namespace os
