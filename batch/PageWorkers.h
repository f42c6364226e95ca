#pragma once
// Pages made by worker processes of this program, one page at a time each, so
// that they use every core and a worker that dies or hangs costs only its page.
// The pool keeps its workers busy on a thread of its own, whether its caller
// asks or not; the caller takes the results as they come, and may stop handing
// out pages at any time.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/PageList.h"
#include "batch/PageRequest.h"
#include "batch/Tally.h"
#include "batch/WorkerProtocol.h"
#include "os/FileIO.h"
#include "os/Process.h"

namespace batch {

// The pages from pages[next] on, left unbegun because `ender` ended the run.
RowsNotMade rowsNotBegun(const PageResult& ender, const PageList& pages, std::size_t next);

// Runs as a worker: pages asked for on standard input, made in a session that
// shows nothing, results on standard output, until its end.
int runPageWorker();

class PageWorkers {
public:
    using Clock = std::chrono::steady_clock;
    // Long enough for the largest picture the decoders take on a slow machine.
    static constexpr std::chrono::milliseconds kPageDeadline{60'000};
    // What the end of a run waits for a worker before it is killed.
    static constexpr std::chrono::milliseconds kEndGrace{2'000};

    struct Finished {
        int index = 0;  // into the pages given
        PageResult result;
    };

    // `program` is the file of this program (its workers run it again). A page
    // not answered within `pageDeadline` costs that page alone: its worker is killed.
    PageWorkers(PageList pages, os::Existing existing, int workers, std::string program,
                std::chrono::milliseconds pageDeadline = kPageDeadline);
    // Ends the run: the pages under way get kEndGrace to finish, then their
    // workers are killed; no worker outlives the pool.
    ~PageWorkers();
    PageWorkers(const PageWorkers&) = delete;
    PageWorkers& operator=(const PageWorkers&) = delete;

    // The next page finished: waits up to `timeoutMs` (-1: as long as it takes);
    // false when none came in that time or when every result has been taken.
    bool next(int timeoutMs, Finished& finished);
    // No page not yet begun is begun; those under way come within kEndGrace.
    // A page that ends the run (PageResult::endsRun) does the same by itself.
    void stop();
    // The pages a page that ended the run left unbegun, if it left any.
    std::optional<RowsNotMade> rowsNotMade() const;
    // Every result has come and been taken.
    bool done() const;
    // Whether the pages made are on the disk, not only written: the workers
    // leave that to the end of the run, once for all its pages. Known once the
    // last result has come.
    base::Done synced() const;
    int pagesLeft() const;
    PageRequest page(int index) const { return pages_[std::size_t(index)]; }

private:
    struct Worker {
        std::unique_ptr<os::ChildProcess> process;
        std::thread reader;
        int page = -1;                // the page under way, or -1
        int lastPage = -1;            // the page it was given last, whose folder its temporary would be in
        Clock::time_point deadline;   // when the page under way is given up
        bool timedOut = false;        // killed for taking too long
        bool cutShort = false;        // killed when the run ended
        bool astray = false;          // killed for answering for another page, or with no result
        bool ending() const { return timedOut || cutShort || astray; }
        bool alive() const { return process != nullptr; }
    };
    struct Event {
        std::size_t worker;
        bool gone;  // the worker's output ended; otherwise a message
        int index;
        std::string report;
    };

    // The pool's own thread and what it does, all with mutex_ held.
    void run();
    bool startWorker(std::size_t slot);
    void handOut();
    void handle(Event& event);
    void killOverdue();
    void retire(Worker& w, std::unique_lock<std::mutex>& lock);
    void endWorkers(std::unique_lock<std::mutex>& lock);
    void report(int index, PageResult result);
    void stopLocked();
    void fail(int index, const std::string& why);
    bool anyBusy() const;
    bool anyAlive() const;

    const PageList pages_;
    const os::Existing existing_;
    const std::string program_;
    const std::chrono::milliseconds pageDeadline_;
    std::vector<Worker> workers_;  // the pool thread's alone
    int starts_ = 0;
    std::string startError_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the pool's: an event came, or the run is to end
    std::condition_variable finished_;  // the caller's: a result came, or the last
    std::deque<Event> events_;
    std::deque<Finished> results_;
    int handedOut_ = 0, taken_ = 0;
    bool stopped_ = false, over_ = false;
    std::optional<RowsNotMade> notMade_;
    std::vector<std::string> made_;  // the files of the pages made, to sync at the end
    base::Done synced_;
    Clock::time_point endBy_ = Clock::time_point::max();  // when the pages under way are given up
    std::thread pool_;
};

}  // namespace batch
