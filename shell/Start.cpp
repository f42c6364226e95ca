#include "shell/Start.h"

#include "input/InputWindowDef.h"
#include "platform/Services.h"
#include "shell/ProductPicture.h"

namespace shell {

int start() { return startWith(input::inputWindowDef()); }

int startWith(const platform::WindowDef& startWindow) {
    platform::enterProgramFolder();
    platform::setExitRoutine([] { productPicture().release(); });
    std::string why;
    if (!platform::loadWindow(startWindow, platform::Modality::Modeless, &why)) {
        platform::setExitRoutine(nullptr);
        platform::showError("无法创建输入窗口。\n" + why);
        return -1;
    }
    return platform::runMessageLoop();
}

}  // namespace shell
