#pragma once
// The messages waiting for the test's windows, handled as the program's loop handles them.

#include <windows.h>

#include "gui/win32/LiveWindow.h"

namespace testing_support {

inline void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (gui::win32::handleTableKeys(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace testing_support
