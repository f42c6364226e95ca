#include "shell/Start.h"

#include "base/Exit.h"
#include "input/InputWindowDef.h"
#include "pages/ProductPicture.h"
#include "platform/Services.h"

namespace shell {

int start() { return startWith(input::inputWindowDef()); }

int startWith(const platform::WindowDef& startWindow) {
    platform::enterProgramFolder();
    platform::setExitRoutine([] { pages::productPicture().release(); });
    if (const base::Done loaded = platform::loadWindow(startWindow, platform::Modality::Modeless); !loaded) {
        platform::setExitRoutine(nullptr);
        platform::showError("无法创建输入窗口。\n" + loaded.why());
        return base::code(base::Exit::CannotStart);
    }
    return platform::runMessageLoop();
}

}  // namespace shell
