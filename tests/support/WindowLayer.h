#pragma once
// What the tests that both window layers share do differently on each: the
// person's gestures and the layer's message loop. Each layer's tests link one
// implementation (tests/gui/qt/WindowLayerQt.cpp, tests/gui/win32/WindowLayerWin.cpp).

#include <string>
#include <vector>

#include "base/Bytes.h"
#include "picture/Image.h"

namespace testing_support {

// Handles the messages waiting for the test's windows, as the program's loop does.
void pumpMessages();
// A right click on a control of a live window (its context menu asked for).
void rightClick(const std::string& window, const std::string& control);
// Ctrl+C pressed in a live window.
void pressCtrlC(const std::string& window);
// Empties the system's clipboard.
void clearClipboard();
// Characters typed into an edit box of a live window, one key at a time, at its end.
void typeInto(const std::string& window, const std::string& control, const std::string& text);
// A click on a button or check box of a live window.
void clickOn(const std::string& window, const std::string& control);
// The person closes a live window (its close box).
void closeByPerson(const std::string& window);
// Whether a live window takes input.
bool takesInput(const std::string& window);
// Sizes a live window's client area to `width` x `height` device pixels.
void sizeClientArea(const std::string& window, int width, int height);
// What a live window shows on the screen of a control's area, in device pixels.
picture::Image shownOnScreen(const std::string& window, const std::string& control);
// Clicks the button whose handler asks for a picture file in the window's open
// dialog, and chooses `path` there.
void choosePicture(const std::string& window, const std::string& button, const std::string& path);

// What other programs put on the clipboard, each replacing what it held: a
// PNG file's bytes as a browser copies a picture (the registered "PNG" format;
// image/png), a bitmap with its alpha (CF_DIBV5; an image), files copied in a
// file manager (CF_HDROP; text/uri-list), and text.
void copyPngBytes(const base::Bytes& png);
void copyBitmap(const picture::Image& image);
void copyFiles(const std::vector<std::string>& paths);
void copyText(const std::string& text);
// Ctrl+V pressed while the focus is in a control of a live window.
void pressCtrlV(const std::string& window, const std::string& control);
// Files dropped on a control of a live window, as a file manager drops them.
void dropFiles(const std::string& window, const std::string& control, const std::vector<std::string>& paths);

}  // namespace testing_support
