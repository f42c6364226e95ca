#include "platform/qt/Program.h"

int main(int argc, char** argv) { return platform::runProgram(argc, argv); }
