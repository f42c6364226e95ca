#include "cli/Command.h"
#include "platform/qt/Program.h"

int main(int argc, char** argv) {
    if (cli::isCommand(argc, argv)) return cli::runCommand(argc, argv);
    return platform::runProgram(argc, argv);
}
