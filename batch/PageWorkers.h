#pragma once
// Pages made by worker processes of this program, one page at a time each, so
// that they use every core and a worker that dies costs only its page. The
// caller takes the results as they come, waiting or not, and may stop handing
// out pages at any time: a page under way is always finished.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/PageRequest.h"
#include "batch/WorkerProtocol.h"
#include "platform/FileIO.h"
#include "platform/Process.h"

namespace batch {

// Runs as a worker: pages asked for on standard input, made in a session that
// shows nothing, results on standard output, until its end.
int runPageWorker();

class PageWorkers {
public:
    struct Finished {
        int index = 0;  // into the pages given
        PageResult result;
    };

    // `program` is the file of this program (its workers run it again).
    PageWorkers(std::vector<PageRequest> pages, platform::Existing existing, int workers, std::string program);
    // Waits for the pages under way: none is left half-made.
    ~PageWorkers();
    PageWorkers(const PageWorkers&) = delete;
    PageWorkers& operator=(const PageWorkers&) = delete;

    // The next page finished: waits up to `timeoutMs` (-1: as long as it takes);
    // false when none came in that time or when every page is done.
    bool next(int timeoutMs, Finished& finished);
    // No page not yet begun is begun; those under way still come.
    void stop();
    bool done() const { return results_ == handedOut_ && (stopped_ || handedOut_ == int(pages_.size())); }
    int pagesLeft() const { return int(pages_.size()) - results_; }
    const PageRequest& page(int index) const { return pages_[std::size_t(index)]; }

private:
    struct Worker {
        std::unique_ptr<platform::ChildProcess> process;
        std::thread reader;
        int page = -1;  // the page under way, or -1
        bool alive() const { return process != nullptr; }
    };
    struct Event {
        std::size_t worker;
        bool gone;  // the worker ended; otherwise a report
        int index;  // the page it reports
        std::string report;
    };

    void handOut();
    bool startWorker(std::size_t slot);
    void endWorker(Worker& worker);
    // Page `index` failed with `why`; counted as a result.
    Finished failed(int index, const std::string& why);

    std::vector<PageRequest> pages_;
    platform::Existing existing_;
    std::string program_;
    std::vector<Worker> workers_;
    int handedOut_ = 0, results_ = 0, starts_ = 0;
    bool stopped_ = false;
    std::string startError_;

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
};

}  // namespace batch
