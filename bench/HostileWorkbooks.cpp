// Writes the hostile workbooks of the tests into the folder given, for
// bench/hostile_workbooks.sh to give the real program.
#include <cstdio>
#include <fstream>
#include <string>

#include "WorkbookFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const fixtures::HostileWorkbook& h : fixtures::hostileWorkbooks())
        std::ofstream(std::string(argv[1]) + "/" + h.name, std::ios::binary) << h.bytes;
    return 0;
}
