#include "batch/OutputName.h"

#include <cctype>
#include <vector>

namespace batch {

base::Outcome<std::string> confinedOutputName(const std::string& name) {
    const auto refused = [](const char* why) { return base::problem(base::Problem::Kind::Invalid, why); };
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return refused(c == 0 ? "输出名里有 NUL 字符（\\x00）。" : "输出名里有控制字符，文件名不能含有它们。");
    // Backslashes separate folders on Windows, where such sheets come from: they do so here too.
    const bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    if (name.starts_with('/') || name.starts_with('\\') || drive)
        return refused("输出名必须是输出文件夹里的相对路径，不能是绝对路径、盘符或网络路径。");
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') {
            part += name[i];
            continue;
        }
        if (part == "..") return refused("输出名不能含有“..”：页面只写在输出文件夹里。");
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    if (parts.empty()) return refused("输出名里没有文件名。");
    std::string relative;
    for (const std::string& p : parts) relative += (relative.empty() ? "" : "/") + p;
    return relative;
}

}  // namespace batch
