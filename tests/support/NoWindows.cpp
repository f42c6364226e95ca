// The windowing services of a program without windows: tests of pure logic
// that reach the window tables (whose rows name the handlers, which call the
// services) link this instead of a system's layer. Nothing here is ever shown.
#include "gui/Headless.h"
#include "gui/Services.h"
#include "gui/SystemDialogs.h"

namespace gui {

// Fails rather than claiming success, so a caller gets the error text instead of waiting on a
// window that never comes. It agrees with windowLoaded() and windowPlace() below, which report no
// window under whatever name is asked.
base::Done loadWindow(const WindowDef&, Modality) { return base::failure("no windows in this build"); }
void unloadWindow(const std::string&) {}
bool windowLoaded(const std::string&) { return false; }
std::optional<WindowPlace> windowPlace(const std::string&) { return std::nullopt; }
void placeWindow(const std::string&, const Rect&, PlaceOf) {}
double pageScale(const std::string&) { return 0; }
std::string readText(const std::string&, const std::string&) { return {}; }
void writeText(const std::string&, const std::string&, const std::string&) {}
bool readChecked(const std::string&, const std::string&) { return false; }
void writeChecked(const std::string&, const std::string&, bool) {}
void writePicture(const std::string&, const std::string&, base::SharedBytes, std::shared_ptr<const picture::Image>) {}
bool showsPicture(const std::string&, const std::string&) { return false; }
void setFileDialog(const std::string&, const std::string&, DialogKind, const std::string&, const std::string&) {}
bool showFileDialog(const std::string&, const std::string&) { return false; }
std::string dialogFileName(const std::string&, const std::string&) { return {}; }
void setPictureScale(const std::string&, double) {}
// The encoder is left untouched: the failure comes back before a single row is handed over.
base::Done captureControlRows(const std::string&, const std::string&, double, picture::RowEncoder&) {
    return base::failure("no windows in this build");
}
void enterProgramFolder() {}
// Returns at once, so a caller that enters the loop is not held there.
int runMessageLoop() { return 0; }
void applySkin(SkinScheme) {}
void writeProgress(const std::string&, const std::string&, int, int) {}
void writeEnabled(const std::string&, const std::string&, bool) {}
// The callback is dropped without being called, so work that waits for a tick does not advance
// here.
void startTicking(const std::string&, int, std::function<void()>) {}
bool showFolder(const std::string&) { return false; }

void systemShowError(const std::string&) {}
bool systemAskYesNo(const std::string&) { return false; }
// No entry has the index -1, whereas 0 would read as a choice of the first one.
int systemChooseFromMenu(const std::vector<std::string>&) { return -1; }
base::Done copyPicture(const picture::Image&) { return base::failure("no clipboard in this build"); }
picture::Image clipboardPicture() { return {}; }
ClipboardPicture clipboardPictureFile() { return {}; }

// Unlike its neighbours this one does real work: the body runs directly and its result is passed
// on, so the code inside it is exercised.
int runHeadless(const std::function<int()>& body) { return body(); }

}  // namespace gui
