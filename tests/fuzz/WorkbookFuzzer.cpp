// libFuzzer target: every byte string goes the way a sheet given to `batch` goes
// when it is a workbook: recognised, unzipped and parsed, its first sheet and a
// named one read. Run with -timeout=1: a second is a finding, and so is memory
// past -rss_limit_mb.
#include <string>

#include "cli/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* sheetName : {"", "Sheet2"}) {
        cli::Sheet sheet;
        std::string why;
        if (cli::readSheet(bytes, sheetName, sheet, &why) == why.empty()) continue;
        __builtin_trap();  // a refusal always says why, and a sheet read says nothing
    }
    return 0;
}
