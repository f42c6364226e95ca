// The Windows program: the same start-up, windows and handlers as on Linux.
#include "shell/Start.h"

int main() { return shell::start(); }
