#include "app/HowToStart.h"

#include <string>

#include "batch/WorkerProtocol.h"
#include "os/FileIO.h"
#include "sheet/Sheet.h"

namespace app {

Start howToStart(int argc, char** argv) {
    if (argc < 2) return Start::Window;
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "--version" || first == "-V" || first == batch::kWorkerCommand)
        return Start::Command;
    if (first.starts_with("-")) return Start::Window;  // the toolkit's own options
    if (first == "render" || first == "batch" || first == "help" || argc > 2) return Start::Command;
    // One path, as a file dropped on the program or opened with it gives.
    return sheet::isSheetName(first) || os::pathExists(first) ? Start::SheetWindow : Start::Command;
}

}  // namespace app
