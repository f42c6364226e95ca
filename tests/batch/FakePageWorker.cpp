// A worker that speaks the workers' protocol without windows, for the tests of
// the pool: it writes a line of text for each page and says which process it
// is. Some titles make it misbehave as a real worker might:
//   "die"    ends it at once;
//   "hang"   never answers (a picture on a stalled share, a debugger); when
//            the page's output is a FIFO, it first says there it has begun;
//   "astray" answers first for a page it was not given;
//   "half"   ends halfway through its answer;
//   "midsave" stops for good halfway through a save, its temporary file written;
//   "gate"   opens the page's output as a FIFO the test reads (POSIX), so that
//            the test learns when that page is begun;
//   "echo"   sends the fields it was given back as notes;
//   "full"   answers as a full disk would.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "batch/WorkerProtocol.h"

namespace {

void send(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// Tells the test reading the FIFO at `path`, if there is one, that the page has begun.
void openGate(const std::string& path) {
#ifndef _WIN32
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    const int fifo = ::open(path.c_str(), O_WRONLY);
    if (fifo >= 0) (void)!::write(fifo, "!", 1), ::close(fifo);
#else
    (void)path;
#endif
}

}  // namespace

int main() {
    return batch::servePages([](const batch::PageRequest& page, os::Existing existing) {
        batch::PageResult result;
        result.path = page.output;
        if (page.title == "die") std::_Exit(3);
        if (page.title == "hang") {
            openGate(page.output);
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
        if (page.title == "midsave") {
            const std::string folder = page.output.substr(0, page.output.find_last_of("/\\"));
            std::ofstream(folder + "/.mockshot-" + std::to_string(getpid()) + "-AbCdEfGh") << "half a page";
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
        if (page.title == "astray") send(batch::message(page.row + 1000, batch::encodeResult(result)));
        if (page.title == "half") {
            const std::string answer = batch::message(page.row, batch::encodeResult(result));
            send(answer.substr(0, answer.size() / 2));
            std::_Exit(3);
        }
        if (page.title == "gate") {
            openGate(page.output);
            return result;
        }
        if (page.title == "full") {
            result.made = base::problem(base::Problem::Kind::Unwritable, "磁盘空间不足。");
            return result;
        }
        if (page.title == "echo") {
            result.notes = {std::to_string(page.row), page.market, page.title, page.price, page.sales, page.deals,
                            page.reviews, page.stock, page.picture, page.output,
                            existing == os::Existing::Replace ? "replace" : "keep"};
            return result;
        }
        const std::string text = "page " + std::to_string(page.row);
        result.made = os::writeFileAtomic(page.output, base::Bytes(text.begin(), text.end()), existing);
        result.notes = {std::to_string(getpid())};
        return result;
    });
}
