/*
 * Fills a page's window from outside sources and carries out the page's commands. Figures come
 * from one process-wide source, the picture from productPicture(), and both are written to
 * controls found by the window's name and their own. The menu and Ctrl+C end in the same copyPage
 * and savePage, which pass the page's names on to the snapshot functions.
 */
#include "pages/PageDef.h"
#include "gui/Services.h"
#include "pages/ProductPicture.h"
#include "snapshot/SaveSnapshot.h"

namespace pages {

namespace {

FigureSource& figureSource() {
    static FigureSource source;
    return source;
}

}  // namespace

void setFigureSource(FigureSource source) { figureSource() = std::move(source); }

void fillPage(const PageDef& page) {
    fillFigures(page);
    fillPicture(page);
}

void fillFigures(const PageDef& page) {
    const FigureSource& figureOf = figureSource();
    for (const FieldSource& source : page.fields)
        gui::writeText(page.window.name, source.label, figureOf ? figureOf(source.field) : std::string());
}

void fillPicture(const PageDef& page) {
    // The box shares the bytes: they never change, and a large picture is not copied.
    gui::writePicture(page.window.name, page.pictureBox, productPicture().shared(), productPicture().decoded());
}

base::Done loadPage(const PageDef& page) { return gui::loadWindow(page.window, gui::Modality::Modal); }

void savePage(const PageDef& page, double scale) {
    snapshot::saveSnapshot(page.window.name, page.canvas, page.saveDialog, scale);
}

void copyPage(const PageDef& page, double scale) { snapshot::copySnapshot(page.window.name, page.canvas, scale); }

void pageMenu(const PageDef& page) {
    // The cases follow the order of the entries in this list, so the two must change together; any
    // other result does nothing.
    switch (gui::chooseFromMenu({"复制图片", "保存图片…", "复制高清图（2 倍）", "保存高清图（2 倍）…"})) {
    case 0: return copyPage(page);
    case 1: return savePage(page);
    case 2: return copyPage(page, kSharpScale);
    case 3: return savePage(page, kSharpScale);
    default: return;
    }
}

// Takes the function, not the page: this runs while the page's static is still being built, and
// calling page() here would re-enter that initialisation. The handlers call it later, when an
// event arrives.
std::vector<gui::EventBinding> pageCommands(const PageDef& (*page)()) {
    return {
        {"", gui::EventKind::MenuAsked, [page](const gui::EventArgs&) { pageMenu(page()); }},
        {"", gui::EventKind::CopyAsked, [page](const gui::EventArgs&) { copyPage(page()); }},
    };
}

}  // namespace pages
