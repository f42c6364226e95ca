/*
 * Registers the clean-up for the shared product picture, opens the start window and runs the
 * message loop, whose result becomes the exit code.
 */
#include "shell/Start.h"

#include "base/Exit.h"
#include "gui/Services.h"
#include "input/InputWindowDef.h"
#include "pages/ProductPicture.h"

namespace shell {

int start() { return startWith(input::inputWindowDef()); }

int startWith(const gui::WindowDef& startWindow) {
    gui::enterProgramFolder();
    gui::setExitRoutine([] { pages::productPicture().release(); });
    if (const base::Done loaded = gui::loadWindow(startWindow, gui::Modality::Modeless); !loaded) {
        // The loop will not run on this path, so the routine set above is withdrawn before the
        // error is shown.
        gui::setExitRoutine(nullptr);
        gui::showError("无法创建输入窗口。\n" + loaded.why());
        return base::code(base::Exit::CannotStart);
    }
    return gui::runMessageLoop();
}

}  // namespace shell
