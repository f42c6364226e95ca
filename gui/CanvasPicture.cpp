#include "gui/CanvasPicture.h"

#include <map>

#include "picture/Picture.h"

namespace gui {

std::shared_ptr<const picture::Image> canvasPicture(std::span<const unsigned char> bytes) {
    // A handful of templates, each the size of a page: kept for the whole run,
    // by where their bytes lie.
    static std::map<const unsigned char*, std::shared_ptr<const picture::Image>> decoded;
    if (const auto it = decoded.find(bytes.data()); it != decoded.end()) return it->second;
    picture::Image image = picture::decodePicture(bytes.data(), bytes.size()).valueOr({});
    if (image.isNull()) return nullptr;
    return decoded.emplace(bytes.data(), std::make_shared<const picture::Image>(std::move(image))).first->second;
}

}  // namespace gui
