#include "pages/PageDef.h"
#include "platform/Services.h"
#include "shell/ProductPicture.h"

namespace pages {

void fillPage(const PageDef& page) {
    const std::string& window = page.window.name;
    for (const FieldSource& source : page.fields)
        platform::writeText(window, source.label, platform::readText("InputWindow", source.field));
    // The box shares the bytes: they never change, and a large picture is not copied.
    platform::writePicture(window, page.pictureBox, shell::productPicture().shared());
}

bool loadPage(const PageDef& page) { return platform::loadWindow(page.window, platform::Modality::Modal); }

}  // namespace pages
