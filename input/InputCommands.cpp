#include "input/InputCommands.h"

#include <optional>

#include "gui/Services.h"
#include "input/Preview.h"
#include "os/FileIO.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/Settings.h"
#include "pages/PageDef.h"
#include "pages/ProductPicture.h"
#include "picture/PictureFormat.h"
#include "picture/Refusal.h"
#include "sheet/Sheet.h"

namespace input {

static const std::string kWindow = "InputWindow";
static const std::string kSundok = "选择框1", kVelora = "选择框2", kPreview = "选择框3";
static const char* const kPreviewSetting = "input.preview";

// The marketplace ticked, if any.
static std::optional<pages::Market> tickedMarket() {
    if (gui::readChecked(kWindow, kSundok)) return pages::Market::Sundok;
    if (gui::readChecked(kWindow, kVelora)) return pages::Market::Velora;
    return std::nullopt;
}

// Kept like the other choices; one that cannot be kept is said, and the box stays as ticked.
static void keepPreviewChoice(bool shown) {
    if (const base::Done kept = os::writeSetting(kPreviewSetting, shown ? "1" : "0"); !kept)
        gui::showError("无法记住实时预览的选择：" + kept.why());
}

// The preview went by itself (the person closed it, or it could not be made): its box is cleared.
static void previewGone() {
    gui::writeChecked(kWindow, kPreview, false);
    keepPreviewChoice(false);
}

// The preview of the ticked marketplace (Sundok's, the first, while neither is).
static void openPreview() { input::openPreview(tickedMarket().value_or(pages::Market::Sundok), kWindow, previewGone); }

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
    if (os::readSetting(kPreviewSetting) == "1") {
        gui::writeChecked(kWindow, kPreview, true);
        openPreview();
    }
}

// The preview follows the tick; with neither box ticked it shows what it showed.
static void marketClicked() {
    if (const std::optional<pages::Market> market = tickedMarket()) input::previewMarket(*market, previewGone);
}

void sundokClicked() {
    exclude(kSundok, kVelora);
    marketClicked();
}

void veloraClicked() {
    exclude(kVelora, kSundok);
    marketClicked();
}

void loadPictureClicked() {
    if (!gui::showFileDialog(kWindow, "通用对话框1")) return;  // Cancel keeps the picture
    // Whatever was read replaces the picture, even nothing; why nothing, the user is told.
    const std::string path = gui::dialogFileName(kWindow, "通用对话框1");
    base::Outcome<base::Bytes> read = os::readWholeFile(path);
    if (!read) gui::showError("无法读取图片 " + os::shownPath(path) + "：" + read.why());
    pages::productPicture().replace(std::move(read).valueOr({}));
    input::previewPicture();
}

// A picture that came another way than the open dialog (pasted, dropped)
// replaces the picture only when it is one the program shows; otherwise the
// picture stays as it was and the person is told why. `what` names it.
static void offerPicture(base::Bytes bytes, const std::string& what) {
    if (picture::recognise(bytes.data(), bytes.size()) == picture::PictureFormat::None) {
        gui::showError(what + "不能显示：" + picture::notAPictureShown(bytes.data(), bytes.size()).text + "。");
        return;
    }
    pages::productPicture().replace(std::move(bytes));
    input::previewPicture();
}

static void loadPictureFile(const std::string& path) {
    base::Outcome<base::Bytes> read = os::readWholeFile(path);
    if (!read) {
        gui::showError("无法读取图片 " + os::shownPath(path) + "：" + read.why());
        return;
    }
    offerPicture(std::move(read).valueOr({}), "图片 " + os::shownPath(path) + " ");
}

void pastePicture() {
    gui::ClipboardPicture pasted = gui::clipboardPictureFile();
    if (!pasted.files.empty()) return loadPictureFile(pasted.files.front());
    if (pasted.bytes.empty()) {
        gui::showError("剪贴板里没有图片。请先复制一张图片（例如在浏览器里右键“复制图片”），或在文件夹里复制一个图片文件。");
        return;
    }
    offerPicture(std::move(pasted.bytes), "剪贴板里的图片");
}

void pictureMenuAsked() {
    switch (gui::chooseFromMenu({"加载图片…", "粘贴图片"})) {
    case 0: loadPictureClicked(); break;
    case 1: pastePicture(); break;
    default: break;
    }
}

static SheetOpener sheetOpener;

void setSheetOpener(SheetOpener opener) { sheetOpener = std::move(opener); }

void filesDropped(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const std::string& path = paths.front();
    if (!sheet::isSheetName(path)) return loadPictureFile(path);
    const base::Done opened = sheetOpener ? sheetOpener(path) : os::startProgram(os::runningProgram(), {path});
    if (!opened) gui::showError("无法打开表格 " + os::shownPath(path) + "：" + opened.why());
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

void previewClicked() {
    const bool shown = gui::readChecked(kWindow, kPreview);
    keepPreviewChoice(shown);
    if (shown) openPreview();
    else input::closePreview();
}

void fieldChanged() { input::previewFigures(); }

void windowClosed() { input::closePreview(); }

}  // namespace input
