#pragma once
// What the tests that both window layers share do differently on each: the
// person's gestures and the layer's message loop. Each layer's tests link one
// implementation (tests/gui/qt/WindowLayerQt.cpp, tests/gui/win32/WindowLayerWin.cpp).

#include <string>

namespace testing_support {

// Handles the messages waiting for the test's windows, as the program's loop does.
void pumpMessages();
// A right click on a control of a live window (its context menu asked for).
void rightClick(const std::string& window, const std::string& control);
// Ctrl+C pressed in a live window.
void pressCtrlC(const std::string& window);
// Empties the system's clipboard.
void clearClipboard();

}  // namespace testing_support
