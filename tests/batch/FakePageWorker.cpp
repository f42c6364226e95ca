// A worker that speaks the workers' protocol without windows, for the tests of
// the pool: it writes a line of text for each page and says which process it
// is. A page titled "die" ends it at once; one titled "echo" sends the fields
// it was given back as notes.
#include <cstdlib>
#include <string>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "batch/WorkerProtocol.h"

int main() {
    return batch::servePages([](const batch::PageRequest& page, platform::Existing existing) {
        if (page.title == "die") std::_Exit(3);
        batch::PageResult result;
        result.path = page.output;
        if (page.title == "echo") {
            result.notes = {std::to_string(page.row), page.market, page.title, page.price, page.sales, page.deals,
                            page.reviews, page.stock, page.picture, page.output,
                            existing == platform::Existing::Replace ? "replace" : "keep"};
            return result;
        }
        const std::string text = "page " + std::to_string(page.row);
        result.made = platform::writeFileAtomic(page.output, base::Bytes(text.begin(), text.end()), existing);
        result.notes = {std::to_string(getpid())};
        return result;
    });
}
