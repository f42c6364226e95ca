#include "app/HowToStart.h"
#include "app/qt/Program.h"
#include "cli/Command.h"

int main(int argc, char** argv) {
    switch (app::howToStart(argc, argv)) {
    case app::Start::Command: return cli::runCommand(argc, argv);
    case app::Start::SheetWindow: {
        // The toolkit is not shown the sheet's path: it is no option of its own.
        int one = 1;
        return app::runSheetProgram(one, argv, argv[1]);
    }
    case app::Start::Window: break;
    }
    return app::runProgram(argc, argv);
}
