#pragma once
// What the screen shows of a window of the Win32 layer.

#include <windows.h>

#include "picture/Image.h"

namespace testing_support {

// What a window shows of one of its controls, read back from the screen.
picture::Image onScreen(HWND control);

}  // namespace testing_support
