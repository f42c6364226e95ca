#pragma once
// The windowing services the handlers work through: loading windows from their
// definitions, reading and writing control properties by window and control
// name, file dialogs, capture, the exit routine, the skin and messages. Texts
// are UTF-8, paths the system's own bytes, pictures shared bytes; each system
// implements these in its own folder (gui/qt, gui/win32).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "gui/Skin.h"
#include "gui/WindowDef.h"
#include "picture/Image.h"
#include "picture/RowEncoder.h"

namespace gui {

enum class Modality { Modeless, Modal };

// Creates the window and its controls, raises its Created event, centres it on
// the screen and shows it. Modeless returns once shown; Modal returns after the
// window has been closed and destroyed, the other windows taking no input
// meanwhile. A problem when the window could not be created.
base::Done loadWindow(const WindowDef& def, Modality modality);
// Destroys a modeless window and its controls at once, raising no event.
void unloadWindow(const std::string& window);
// Whether the window is loaded and not yet destroyed.
bool windowLoaded(const std::string& window);

// Where a live window lies, in the desktop's coordinates (the system's own units).
struct WindowPlace {
    Rect frame;          // the window with its frame
    Rect client;         // its client area
    Rect workArea;       // of the screen it lies on, less the task bar
    std::string screen;  // that screen's name
    // Desktop units a pixel of the tables takes at that screen's scaling: 1
    // where the system scales the coordinates itself, the screen's DPI over 96 on Windows.
    double unitsPerPixel = 1;
};
std::optional<WindowPlace> windowPlace(const std::string& window);
// Moves and sizes a live window: its frame, or its client area, which is
// exact whatever frame the system draws round it (a place kept from before).
enum class PlaceOf { Frame, ClientArea };
void placeWindow(const std::string& window, const Rect& rect, PlaceOf of = PlaceOf::Frame);
// The scale a live window draws its page at, in device pixels; 0 for no such window.
double pageScale(const std::string& window);

// Property access; every read hands back a copy of its own. Texts are those of
// edit boxes (lines end in "\n") and labels.
std::string readText(const std::string& window, const std::string& control);
void writeText(const std::string& window, const std::string& control, const std::string& text);
bool readChecked(const std::string& window, const std::string& control);
void writeChecked(const std::string& window, const std::string& control, bool checked);  // raises no click event

// A progress bar's share done: `done` of `total`.
void writeProgress(const std::string& window, const std::string& control, int done, int total);
// Whether a control takes input; one that does not is shown greyed.
void writeEnabled(const std::string& window, const std::string& control, bool enabled);

// Runs `tick` on the window's thread every `milliseconds` while the window lives.
void startTicking(const std::string& window, int milliseconds, std::function<void()> tick);

// Shows a folder in the system's file manager; false when none could be started.
bool showFolder(const std::string& path);

// Gives a picture box the bytes to hold and show; bytes that are no picture
// leave it white. `decoded`, where the caller has decoded them already at the
// size the box draws them (pictureArea at the window's picture scale), is
// taken as it is instead of decoding again; of another size it is passed over.
void writePicture(const std::string& window, const std::string& control, base::SharedBytes bytes,
                  std::shared_ptr<const picture::Image> decoded = nullptr);
// The scale a window's picture boxes decode the pictures written to them for,
// instead of the screen's: that of the pages saved from a window nobody sees.
void setPictureScale(const std::string& window, double scale);
// Whether a picture box shows a picture (and is not left white).
bool showsPicture(const std::string& window, const std::string& control);

enum class DialogKind { Open, Save };
// The settings of a window's file dialog: a filter "description|pattern|...",
// and the extension (without the dot) a name typed without one gets.
void setFileDialog(const std::string& window, const std::string& control, DialogKind kind, const std::string& filter,
                   const std::string& defaultSuffix);
// Shows a window's file dialog; true and the chosen path on OK, false on Cancel.
bool showFileDialog(const std::string& window, const std::string& control);
// The path in the system's own bytes: on Linux a name need not be valid UTF-8.
std::string dialogFileName(const std::string& window, const std::string& control);

// What a control shows on screen, with everything that lies over it in its
// window, drawn at `scale` (from kMinScale to kMaxScale): its size times the
// scale, each side rounded as scaledLength rounds, whatever the screen's own
// scaling; or why not, as captureControlRows says it.
// Put together from the bands of captureControlRows (gui/Capture.cpp).
base::Outcome<picture::Image> captureControl(const std::string& window, const std::string& control, double scale = 1);
// The same picture given to an encoder a band of rows at a time, top to bottom,
// so that a page at 3 is never held whole: its size first, then its rows. Says
// why when there is no such control, the memory for a band cannot be had, or
// the encoder fails; the encoder is left for the caller to finish.
base::Done captureControlRows(const std::string& window, const std::string& control, double scale,
                              picture::RowEncoder& into);
// The working directory becomes the folder that holds the program.
void enterProgramFolder();

// Runs once, after the message loop has ended.
void setExitRoutine(std::function<void()> routine);
// Runs the message loop until the last window is closed, then the exit routine; returns 0.
int runMessageLoop();

void applySkin(SkinScheme scheme);

// An error message box over the active window. Tests route messages to a hook instead.
void showError(const std::string& text);
void setMessageHook(std::function<void(const std::string&)> hook);
// A yes-or-no question over the active window; true for yes.
bool askYesNo(const std::string& text);
void setQuestionHook(std::function<bool(const std::string&)> hook);
// A menu of `items` at the pointer: the index of the one chosen, or -1.
int chooseFromMenu(const std::vector<std::string>& items);
void setMenuHook(std::function<int(const std::vector<std::string>&)> hook);

// Puts a picture on the clipboard as a bitmap, which a chat or a document pastes.
base::Done copyPicture(const picture::Image& picture);
// The bitmap the clipboard holds; a null image when it holds none.
picture::Image clipboardPicture();
// A product picture on the clipboard, as the program loads one: the files a
// file manager copied, or a picture file's bytes (as the copying program put
// them, PNG or JPEG; a bitmap kept as a PNG, with its alpha). Empty when the
// clipboard holds neither.
struct ClipboardPicture {
    std::vector<std::string> files;
    base::Bytes bytes;
    bool empty() const { return files.empty() && bytes.empty(); }
};
ClipboardPicture clipboardPictureFile();

}  // namespace gui
