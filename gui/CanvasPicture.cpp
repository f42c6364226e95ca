#include "gui/CanvasPicture.h"

#include <map>
#include <tuple>

#include "picture/Picture.h"
#include "picture/Resize.h"

namespace gui {

namespace {

picture::Image decoded(std::span<const unsigned char> bytes) {
    return picture::decodePicture(bytes.data(), bytes.size()).valueOr({});
}

// The drawing to make a scale from: the smallest the row carries at that scale or above, else the largest.
std::span<const unsigned char> drawingFor(const ControlDef& canvas, double scale) {
    const std::span<const unsigned char> drawings[] = {canvas.picture, canvas.picture2x, canvas.picture3x};
    std::span<const unsigned char> best = canvas.picture;
    for (int whole = 1; whole <= 3; ++whole) {
        if (drawings[whole - 1].empty()) continue;
        best = drawings[whole - 1];
        if (whole >= scale) break;
    }
    return best;
}

}  // namespace

std::shared_ptr<const picture::Image> canvasPicture(const ControlDef& canvas, double scale) {
    scale = std::clamp(scale, kMinScale, kMaxScale);
    // A handful of templates, each the size of a page at a scale or two: kept
    // for the whole run, by where their bytes lie and the size they are drawn at.
    using Key = std::tuple<const unsigned char*, int, int>;
    static std::map<Key, std::shared_ptr<const picture::Image>> made;
    static std::map<const unsigned char*, picture::Size> sizes;  // each template's at 100 %

    const auto known = sizes.find(canvas.picture.data());
    picture::Image base;
    if (known == sizes.end()) {
        base = decoded(canvas.picture);
        if (base.isNull()) return nullptr;
        sizes.emplace(canvas.picture.data(), base.size());
    }
    const picture::Size unit = known != sizes.end() ? known->second : base.size();
    const picture::Size size{scaledLength(unit.width, scale), scaledLength(unit.height, scale)};
    const Key key{canvas.picture.data(), size.width, size.height};
    if (const auto it = made.find(key); it != made.end()) return it->second;

    picture::Image drawn;
    if (size == unit && !base.isNull()) drawn = std::move(base);
    else drawn = decoded(drawingFor(canvas, scale));
    if (drawn.isNull()) return nullptr;
    if (drawn.size() != size) drawn = picture::resized(drawn, size);
    if (drawn.isNull()) return nullptr;
    return made.emplace(key, std::make_shared<const picture::Image>(std::move(drawn))).first->second;
}

}  // namespace gui
