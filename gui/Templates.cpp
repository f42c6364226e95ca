#include "gui/Templates.h"

#include <map>

#include "picture/Picture.h"

namespace gui {

std::shared_ptr<const picture::Image> canvasPicture(const std::string& name, const std::function<base::Bytes()>& read) {
    // A handful of templates, each the size of a page: kept for the whole run.
    static std::map<std::string, std::shared_ptr<const picture::Image>> decoded;
    if (const auto it = decoded.find(name); it != decoded.end()) return it->second;
    const base::Bytes bytes = read();
    picture::Image image = picture::decodePicture(bytes.data(), bytes.size()).valueOr({});
    if (image.isNull()) return nullptr;
    return decoded.emplace(name, std::make_shared<const picture::Image>(std::move(image))).first->second;
}

}  // namespace gui
