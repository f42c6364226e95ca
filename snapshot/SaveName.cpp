#include "snapshot/SaveName.h"

#include <algorithm>
#include <cctype>

namespace snapshot {

std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

const char* extensionFor(SaveFormat format) {
    switch (format) {
    case SaveFormat::Jpeg: return "jpg";
    case SaveFormat::Png: return "png";
    case SaveFormat::Bmp: return "bmp";
    }
    return "jpg";
}

std::optional<SaveFormat> formatNamed(const std::string& word) {
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "jpg" || lower == "jpeg") return SaveFormat::Jpeg;
    if (lower == "png") return SaveFormat::Png;
    if (lower == "bmp") return SaveFormat::Bmp;
    return std::nullopt;
}

SaveTarget saveTargetFor(const std::string& confirmed, SaveFormat unnamed) {
    if (const auto named = formatNamed(extensionOf(confirmed))) return {confirmed, *named, false};
    return {confirmed + "." + extensionFor(unnamed), unnamed, true};
}

}  // namespace snapshot
