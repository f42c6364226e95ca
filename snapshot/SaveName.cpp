/*
 * Settles a save's path and format together from the confirmed name, so that a recognised
 * extension and the encoding cannot disagree.
 */
#include "snapshot/SaveName.h"

#include <algorithm>
#include <cctype>

#include "os/Paths.h"

namespace snapshot {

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
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // of UTF-8 text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "jpg" || lower == "jpeg") return SaveFormat::Jpeg;
    if (lower == "png") return SaveFormat::Png;
    if (lower == "bmp") return SaveFormat::Bmp;
    return std::nullopt;
}

SaveTarget saveTargetFor(const std::string& confirmed, SaveFormat unnamed) {
    if (const auto named = formatNamed(os::extensionOf(confirmed))) return {confirmed, *named, false};
    // The name is extended, not cut: "photo.v2" becomes "photo.v2.jpg", while "photo.JPEG" was
    // returned untouched above.
    return {confirmed + "." + extensionFor(unnamed), unnamed, true};
}

}  // namespace snapshot
