#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "platform/Services.h"
#include "snapshot/SaveSnapshot.h"

namespace pages {

void fillPage(const PageDef& page) {
    const std::string& window = page.window.name;
    for (const FieldSource& source : page.fields)
        platform::writeText(window, source.label, platform::readText("InputWindow", fieldInfo(source.field).control));
    // The box shares the bytes: they never change, and a large picture is not copied.
    platform::writePicture(window, page.pictureBox, productPicture().shared());
}

base::Done loadPage(const PageDef& page) { return platform::loadWindow(page.window, platform::Modality::Modal); }

void savePage(const PageDef& page) { snapshot::saveSnapshot(page.window.name, page.canvas, page.saveDialog); }

void copyPage(const PageDef& page) { snapshot::copySnapshot(page.window.name, page.canvas); }

void pageMenu(const PageDef& page) {
    switch (platform::chooseFromMenu({"复制图片", "保存图片…"})) {
    case 0: return copyPage(page);
    case 1: return savePage(page);
    default: return;
    }
}

std::vector<platform::EventBinding> pageCommands(const PageDef& (*page)()) {
    return {
        {"", platform::EventKind::MenuAsked, [page](const platform::EventArgs&) { pageMenu(page()); }},
        {"", platform::EventKind::CopyAsked, [page](const platform::EventArgs&) { copyPage(page()); }},
    };
}

}  // namespace pages
