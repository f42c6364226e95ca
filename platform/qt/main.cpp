#include "cli/Command.h"
#include "platform/qt/Program.h"

int main(int argc, char** argv) {
    switch (cli::howToStart(argc, argv)) {
    case cli::Start::Command: return cli::runCommand(argc, argv);
    case cli::Start::SheetWindow: {
        // The toolkit is not shown the sheet's path: it is no option of its own.
        int one = 1;
        return platform::runSheetProgram(one, argv, argv[1]);
    }
    case cli::Start::Window: break;
    }
    return platform::runProgram(argc, argv);
}
