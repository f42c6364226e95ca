#include "input/InputCommands.h"

#include "gui/Services.h"
#include "os/FileIO.h"
#include "os/Paths.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"

namespace input {

static const std::string kWindow = "InputWindow";
static const std::string kSundok = "选择框1", kVelora = "选择框2";

// Seen from the box clicked: if it is now ticked, the other is cleared; then,
// if the other is still ticked, this one is cleared. Clicking the ticked box
// therefore leaves neither ticked.
static void exclude(const std::string& self, const std::string& other) {
    if (gui::readChecked(kWindow, self)) gui::writeChecked(kWindow, other, false);
    if (gui::readChecked(kWindow, other)) gui::writeChecked(kWindow, self, false);
}

void windowCreated() {
    // The skin goes on before the window is first shown, and stays for every
    // standard control made later, the file dialogs' among them.
    gui::applySkin(gui::SkinScheme::Blue);
    pages::setFigureSource([](pages::Field field) { return gui::readText(kWindow, pages::fieldInfo(field).control); });
}

void sundokClicked() { exclude(kSundok, kVelora); }
void veloraClicked() { exclude(kVelora, kSundok); }

void loadPictureClicked() {
    if (!gui::showFileDialog(kWindow, "通用对话框1")) return;  // Cancel keeps the picture
    // Whatever was read replaces the picture, even nothing; why nothing, the user is told.
    const std::string path = gui::dialogFileName(kWindow, "通用对话框1");
    base::Outcome<base::Bytes> read = os::readWholeFile(path);
    if (!read) gui::showError("无法读取图片 " + os::shownPath(path) + "：" + read.why());
    pages::productPicture().replace(std::move(read).valueOr({}));
}

// Shows a page over the input window until it is closed; says why when it cannot.
static void showPage(const pages::PageDef& page) {
    if (const base::Done shown = pages::loadPage(page); !shown) gui::showError("无法显示页面：\n" + shown.why());
}

void generateClicked() {
    // The page is modal, so the boxes cannot change between the two steps.
    if (gui::readChecked(kWindow, kSundok)) showPage(pages::sundokPage());
    if (gui::readChecked(kWindow, kVelora)) showPage(pages::veloraPage());
}

}  // namespace input
