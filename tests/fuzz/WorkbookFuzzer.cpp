// libFuzzer target: every byte string goes the way a sheet given to `batch` goes
// when it is a workbook: recognised, unzipped and parsed, its first sheet and a
// named one read. Run with -timeout=1: a second is a finding, and so is memory
// past -rss_limit_mb.
#include <string>

#include "sheet/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* sheetName : {"", "Sheet2"}) {
        const base::Outcome<sheet::Sheet> sheet = sheet::readSheet(bytes, sheetName);
        if (!sheet && sheet.why().empty()) __builtin_trap();  // a refusal always says why
    }
    return 0;
}
