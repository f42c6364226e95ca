#pragma once
// Which file a save writes, and in which format, for the name the user confirmed.

#include <optional>
#include <string>

namespace snapshot {

enum class SaveFormat { Jpeg, Png, Bmp };

// The extension a format's names end in, without the dot: "jpg", "png", "bmp".
const char* extensionFor(SaveFormat format);
// The format a word names: jpg or jpeg, png, bmp, in any case.
std::optional<SaveFormat> formatNamed(const std::string& word);

struct SaveTarget {
    std::string path;
    SaveFormat format = SaveFormat::Jpeg;
    bool appended = false;  // the extension of `unnamed` was added to the confirmed name
    bool operator==(const SaveTarget&) const = default;
};

// A name ending in .jpg or .jpeg (any case) is written as a JPEG, one ending in
// .png as a PNG, one ending in .bmp as a bitmap, each under that very name; any
// other name gets the extension of `unnamed` appended and is written so.
SaveTarget saveTargetFor(const std::string& confirmed, SaveFormat unnamed = SaveFormat::Jpeg);

}  // namespace snapshot
