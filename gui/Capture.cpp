#include "gui/Services.h"

namespace gui {

// The picture whole, from the same bands a save draws: a page copied and the
// same page saved are the same pixels at every scale.
picture::Image captureControl(const std::string& window, const std::string& control, double scale) {
    picture::ImageRows whole;
    if (!captureControlRows(window, control, scale, whole) || !whole.finish()) return {};
    return whole.take();
}

}  // namespace gui
