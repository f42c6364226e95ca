/*
 * Passes the arguments on unchanged and returns runProgram's result as the exit code.
 */
#include "shell/Program.h"

int main(int argc, char** argv) { return shell::runProgram(argc, argv); }
