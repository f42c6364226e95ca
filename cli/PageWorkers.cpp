/*
 * Makes pages in several child processes at once and gathers their results in the calling thread.
 * A worker runs servePages(), which reads a request from standard input, makes the page and writes
 * the report to standard output, until its input ends. In the program, handOut() gives each idle
 * worker one page, a reader thread per worker turns its output into events, and next() takes the
 * events one at a time. The event queue is what the threads share, guarded by mutex_; the end of a
 * worker is an event too, so its page still gets a result.
 */
#include "cli/PageWorkers.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/Headless.h"
#include "snapshot/SaveName.h"

namespace cli {

namespace {

// Between the program and its workers, a message is its page's index, its
// length and its bytes, both ways.
struct Frame {
    // Sent as raw memory in the machine's own byte order, so both ends have to agree on this
    // layout.
    std::int32_t index;
    std::uint32_t length;
};
// A request is a handful of short fields; a report, a few lines. Anything
// longer is a worker gone wrong.
constexpr std::uint32_t kMaxMessage = 1u << 24;

const char* const kWorkerGone = "生成这一页的进程意外结束了。";

// A request with whether it may replace a file that is there.
std::string encodeRequest(const PageRequest& page, platform::Existing existing) {
    // One letter, R for replace or K for keep, goes ahead of the serialised page; decodeRequest()
    // takes it off again.
    return (existing == platform::Existing::Replace ? "R" : "K") + serialise(page);
}

bool decodeRequest(const std::string& in, PageRequest& page, platform::Existing& existing) {
    if (in.empty() || (in[0] != 'R' && in[0] != 'K')) return false;
    existing = in[0] == 'R' ? platform::Existing::Replace : platform::Existing::Keep;
    const std::optional<PageRequest> parsed = parseRequest(in.substr(1));
    if (parsed) page = *parsed;
    return parsed.has_value();
}

// One read may bring part of what was asked, say 3 bytes of an 8-byte header, so it goes on until
// all are in. A read of 0 is the end. A size of 0 succeeds without reading, which lets an empty
// message through.
bool readAll(const std::function<std::size_t(void*, std::size_t)>& read, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const std::size_t n = read(p, size);
        if (n == 0) return false;
        p += n;
        size -= n;
    }
    return true;
}

// One message; false at the end of the stream or on one that makes no sense.
bool readMessage(const std::function<std::size_t(void*, std::size_t)>& read, int& index, std::string& bytes) {
    Frame frame{};
    // The length is checked before the resize below, so a garbled header cannot ask for gigabytes.
    if (!readAll(read, &frame, sizeof frame) || frame.length > kMaxMessage) return false;
    index = frame.index;
    bytes.resize(frame.length);
    return readAll(read, bytes.data(), bytes.size());
}

std::string message(int index, const std::string& bytes) {
    const Frame frame{std::int32_t(index), std::uint32_t(bytes.size())};
    std::string out(reinterpret_cast<const char*>(&frame), sizeof frame);
    return out + bytes;
}

}  // namespace

// Returns 0 when no further message can be read, 1 when a reply cannot be written, 2 for a request
// that makes no sense.
int servePages(const std::function<PageResult(const PageRequest&, platform::Existing)>& make) {
    // Comes before the first read: where streams have a text mode, as on Windows, line-end
    // translation would change the bytes of the frames.
    platform::binaryStandardStreams();
    auto readStdin = [](void* data, std::size_t size) { return std::fread(data, 1, size, stdin); };
    int index = 0;
    std::string bytes;
    while (readMessage(readStdin, index, bytes)) {
        PageRequest page;
        platform::Existing existing{};
        if (!decodeRequest(bytes, page, existing)) return 2;
        const std::string reply = message(index, make(page, existing).serialise());
        // Without the flush the reply could sit in the buffer while the program waits for it and
        // this process waits for the next request.
        if (std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size() || std::fflush(stdout) != 0) return 1;
    }
    return 0;
}

int runPageWorker() {
    return platform::runHeadless([] {
        std::string why;
        // A failure here does not end the worker. It answers each request with the reason, so the
        // user reads that and not that a process ended unexpectedly.
        const bool ready = prepareRendering(&why);
        return servePages([&](const PageRequest& page, platform::Existing existing) {
            if (ready) return renderPage(page, existing);
            PageResult result;
            result.path = snapshot::saveTargetFor(page.output).path;
            result.error = "无法创建输入窗口：" + why;
            return result;
        });
    });
}

PageWorkers::PageWorkers(std::vector<PageRequest> pages, platform::Existing existing, int workers, std::string program)
    : pages_(std::move(pages)), existing_(existing), program_(std::move(program)) {
    // At least one slot and no more than there are pages: 8 workers for 3 pages become 3, and 0
    // becomes 1.
    workers_.resize(std::size_t(std::clamp(workers, 1, std::max(1, int(pages_.size())))));
    if (pages_.empty()) return;
    for (std::size_t slot = 0; slot < workers_.size(); ++slot)
        if (!startWorker(slot)) break;
    handOut();
}

// Waits for the workers to end, so a page under way is finished first, though its result is no
// longer handed to anyone.
PageWorkers::~PageWorkers() {
    stop();
    for (Worker& w : workers_) endWorker(w);
}

bool PageWorkers::startWorker(std::size_t slot) {
    // A worker that dies on every page is started again at most once a page.
    if (starts_ >= int(workers_.size() + pages_.size())) {
        startError_ = "它们接连意外结束了。";
        return false;
    }
    // Failed starts count too. With 2 workers and 5 pages, the eighth attempt is refused.
    ++starts_;
    Worker& w = workers_[slot];
    w.process = platform::ChildProcess::start(program_, {kWorkerCommand}, &startError_);
    w.page = -1;
    if (!w.alive()) return false;
    // The thread holds a plain pointer to the process, so endWorker() has to join it before the
    // process is released. It reads without the lock and takes it just to queue an event.
    w.reader = std::thread([this, slot, process = w.process.get()] {
        auto read = [process](void* data, std::size_t size) { return process->read(data, size); };
        for (;;) {
            Event event{slot, false, 0, {}};
            if (!readMessage(read, event.index, event.report)) break;
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            arrived_.notify_one();
        }
        std::lock_guard lock(mutex_);
        // Queued after every report of this worker, so next() sees a finished page before it hears
        // that the worker is gone.
        events_.push_back({slot, true, 0, {}});
        arrived_.notify_one();
    });
    return true;
}

void PageWorkers::endWorker(Worker& w) {
    // The order matters: closing the input lets an idle worker leave servePages(), which ends its
    // output and with it the reader. Joining first would wait forever.
    if (w.process) w.process->closeInput();
    if (w.reader.joinable()) w.reader.join();
    w.process.reset();
}

void PageWorkers::handOut() {
    for (Worker& w : workers_) {
        if (stopped_ || handedOut_ >= int(pages_.size())) return;
        if (!w.alive() || w.page >= 0) continue;
        w.page = handedOut_++;
        // A worker that cannot take it is gone: its reader says so, and the page fails with it.
        const std::string request = message(w.page, encodeRequest(pages_[std::size_t(w.page)], existing_));
        w.process->write(request.data(), request.size());
    }
}

// Pages already handed out still come back through next(); no other is begun and no lost worker is
// replaced.
void PageWorkers::stop() { stopped_ = true; }

// True with one finished page; false when the time is up or all is done, which the caller tells
// apart with done(). A negative timeout waits without limit, 0 just looks.
bool PageWorkers::next(int timeoutMs, Finished& finished) {
    // Fixed once, so events that finish no page do not lengthen the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        handOut();
        if (done()) return false;
        // No worker could be started: the pages left fail, one at a time, with the reason.
        const bool anyAlive = std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.alive(); });
        if (!anyAlive && !stopped_ && handedOut_ < int(pages_.size())) {
            finished = failed(handedOut_++, "无法启动生成页面的进程：" + startError_);
            return true;
        }
        Event event;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] { return !events_.empty(); };
            if (timeoutMs < 0) arrived_.wait(lock, ready);
            else if (!arrived_.wait_until(lock, until, ready)) return false;
            event = std::move(events_.front());
            events_.pop_front();
        }
        Worker& w = workers_[event.worker];
        if (!event.gone) {
            std::optional<PageResult> result = PageResult::parse(event.report);
            // Not what it was given, or no result: a worker gone wrong, whose end follows.
            if (event.index != w.page || !result) {
                // The page stays in w.page, so it is reported as lost when the worker's end
                // arrives.
                w.process->closeInput();
                continue;
            }
            finished.index = event.index;
            finished.result = std::move(*result);
            // Marks the worker idle; it gets another page when next() is called again.
            w.page = -1;
            ++results_;
            return true;
        }
        // Read before startWorker(), which sets the slot's page to -1. A worker that was idle lost
        // nothing, and the loop goes on.
        const int lost = w.page;
        endWorker(w);
        if (!stopped_ && handedOut_ < int(pages_.size())) startWorker(event.worker);
        if (lost >= 0) {
            finished = failed(lost, kWorkerGone);
            return true;
        }
    }
}

PageWorkers::Finished PageWorkers::failed(int index, const std::string& why) {
    // Counted like a reported page, so a page that fails here also brings the run nearer its end.
    ++results_;
    Finished f;
    f.index = index;
    f.result.path = snapshot::saveTargetFor(page(index).output).path;
    f.result.error = why;
    return f;
}

}  // namespace cli
