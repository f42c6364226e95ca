#include "batch/PageWorkers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "batch/RenderPage.h"
#include "gui/Headless.h"
#include "os/Paths.h"
#include "snapshot/SaveName.h"

namespace batch {

namespace {

const char* const kWorkerGone = "生成这一页的进程意外结束了。";
const char* const kCutShort = "运行结束时这一页还没有生成完，没有等它。";

std::string timedOut(std::chrono::milliseconds deadline) {
    return "生成超时（" + std::to_string((deadline.count() + 999) / 1000) + " 秒）";
}

}  // namespace

RowsNotMade rowsNotBegun(const PageResult& ender, const PageList& pages, std::size_t next) {
    return {ender.error(), pages[next].row, int(pages.size() - next)};
}

int runPageWorker() {
    os::leaveStopsToParent();
    // The pool asks for a page as soon as a worker starts: that page's picture
    // is read and decoded while the toolkit starts.
    std::optional<Message> first = readStandardInput();
    PagePictures pictures;
    if (const auto request = first ? decodeRequest(first->bytes) : std::nullopt)
        pictures.decodeAhead(request->page, pictures.read(request->page));
    return gui::runHeadless([&]() -> int {
        const int code = servePages([&pictures](const PageRequest& page, os::Existing existing) {
            return renderPage(page, existing, pictures, os::Durability::Deferred);
        }, std::move(first));
        // Every answer is out and no file is open: tearing the windows and the
        // toolkit down would only keep the run's end waiting.
        std::fflush(nullptr);
        std::_Exit(code);
    });
}

PageWorkers::PageWorkers(PageList pages, os::Existing existing, int workers, std::string program,
                         std::chrono::milliseconds pageDeadline)
    : pages_(std::move(pages)), existing_(existing), program_(std::move(program)), pageDeadline_(pageDeadline) {
    workers_.resize(std::size_t(std::clamp(workers, 1, std::max(1, int(pages_.size())))));
    pool_ = std::thread([this] { run(); });
}

PageWorkers::~PageWorkers() {
    stop();
    pool_.join();
}

void PageWorkers::stop() {
    std::lock_guard lock(mutex_);
    stopLocked();
}

void PageWorkers::stopLocked() {
    if (stopped_) return;
    stopped_ = true;
    endBy_ = Clock::now() + kEndGrace;
    wake_.notify_one();
}

std::optional<RowsNotMade> PageWorkers::rowsNotMade() const {
    std::lock_guard lock(mutex_);
    return notMade_;
}

bool PageWorkers::next(int timeoutMs, Finished& finished) {
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return !results_.empty() || over_; };
    if (timeoutMs < 0) finished_.wait(lock, ready);
    else if (!finished_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) return false;
    if (results_.empty()) return false;
    finished = std::move(results_.front());
    results_.pop_front();
    ++taken_;
    return true;
}

bool PageWorkers::done() const {
    std::lock_guard lock(mutex_);
    return over_ && results_.empty();
}

base::Done PageWorkers::synced() const {
    std::lock_guard lock(mutex_);
    return synced_;
}

int PageWorkers::pagesLeft() const {
    std::lock_guard lock(mutex_);
    return int(pages_.size()) - taken_;
}

// Hands out pages and takes what the workers say until no page is under way
// and none is left to begin, then ends the workers.
void PageWorkers::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        for (std::size_t slot = 0; slot < workers_.size(); ++slot)
            if (!workers_[slot].alive() && !stopped_ && handedOut_ < int(pages_.size())) startWorker(slot);
        // No worker could be started: the pages left fail with the reason.
        if (!anyAlive() && !stopped_)
            while (handedOut_ < int(pages_.size())) fail(handedOut_++, "无法启动生成页面的进程：" + startError_);
        handOut();
        if (!anyBusy() && (stopped_ || handedOut_ == int(pages_.size()))) break;
        Clock::time_point until = Clock::time_point::max();
        for (const Worker& w : workers_)
            if (w.page >= 0) until = std::min(until, std::min(w.deadline, endBy_));
        const bool stopSeen = stopped_;
        wake_.wait_until(lock, until, [&] { return !events_.empty() || stopped_ != stopSeen; });
        while (!events_.empty()) {
            Event event = std::move(events_.front());
            events_.pop_front();
            handle(event);
            if (event.gone) retire(workers_[event.worker], lock);
        }
        killOverdue();
    }
    // No worker writes any more: what they made lasts before the run is said to be over.
    const std::vector<std::string> made = std::move(made_);
    lock.unlock();
    base::Done synced = os::syncWritten(made);
    lock.lock();
    synced_ = std::move(synced);
    over_ = true;
    finished_.notify_all();
    endWorkers(lock);
}

bool PageWorkers::startWorker(std::size_t slot) {
    // A worker that dies on every page is started again at most once a page.
    if (starts_ >= int(workers_.size() + pages_.size())) {
        startError_ = "它们接连意外结束了。";
        return false;
    }
    ++starts_;
    auto started = os::ChildProcess::start(program_, {kWorkerCommand});
    if (!started) {
        startError_ = started.why();
        return false;
    }
    Worker& w = workers_[slot];
    w = Worker{};
    w.process = std::move(*started);
    w.reader = std::thread([this, slot, process = w.process.get()] {
        const ReadSome read = [process](void* data, std::size_t size) { return process->read(data, size); };
        while (std::optional<Message> m = readMessage(read)) {
            std::lock_guard lock(mutex_);
            events_.push_back({slot, false, m->index, std::move(m->bytes)});
            wake_.notify_one();
        }
        std::lock_guard lock(mutex_);
        events_.push_back({slot, true, 0, {}});
        wake_.notify_one();
    });
    return true;
}

void PageWorkers::handOut() {
    for (Worker& w : workers_) {
        if (stopped_ || handedOut_ >= int(pages_.size())) return;
        if (!w.alive() || w.page >= 0 || w.ending()) continue;
        w.page = w.lastPage = handedOut_++;
        w.deadline = Clock::now() + pageDeadline_;
        // A worker that cannot take it is gone: its reader says so, and the page fails with it.
        const std::string request = message(w.page, encodeRequest(pages_[std::size_t(w.page)], existing_));
        w.process->write(request.data(), request.size());
    }
}

void PageWorkers::handle(Event& event) {
    Worker& w = workers_[event.worker];
    if (event.gone) {
        if (w.page >= 0) fail(w.page, w.timedOut ? timedOut(pageDeadline_) : w.cutShort ? kCutShort : kWorkerGone);
        w.page = -1;
        return;
    }
    // A worker that went astray is not listened to: its page fails when its output ends.
    if (w.astray) return;
    std::optional<PageResult> result = decodeResult(event.report);
    if (w.page < 0 || event.index != w.page || !result) {
        w.astray = true;
        w.process->kill();
        return;
    }
    report(w.page, std::move(*result));
    w.page = -1;
}

// Pages past their deadline, or past the end of the run, are given up: their workers are killed.
void PageWorkers::killOverdue() {
    const Clock::time_point now = Clock::now();
    for (Worker& w : workers_) {
        if (w.page < 0 || w.ending()) continue;
        if (now >= w.deadline) w.timedOut = true;
        else if (now >= endBy_) w.cutShort = true;
        else continue;
        w.process->kill();
    }
}

// A worker whose output has ended: its process is ended and waited for, its
// reader joined, and a temporary file it was writing when it ended removed.
void PageWorkers::retire(Worker& w, std::unique_lock<std::mutex>& lock) {
    if (!w.alive()) return;
    std::unique_ptr<os::ChildProcess> process = std::move(w.process);
    std::thread reader = std::move(w.reader);
    const std::string folder = w.lastPage >= 0 ? os::folderOfPath(page(w.lastPage).output) : std::string();
    lock.unlock();
    process->kill();  // its output has ended: nothing it could still do is wanted
    if (reader.joinable()) reader.join();
    const std::uint64_t id = process->id();
    process.reset();
    if (!folder.empty()) os::removeTemporariesOf(folder, id);
    lock.lock();
}

// Every worker is idle: each sees the end of its input and ends; one that does
// not end by the end of the grace is killed.
void PageWorkers::endWorkers(std::unique_lock<std::mutex>& lock) {
    const Clock::time_point endBy = std::min(endBy_, Clock::now() + kEndGrace);
    for (Worker& w : workers_)
        if (w.alive()) w.process->closeInput();
    while (anyAlive()) {
        if (!wake_.wait_until(lock, endBy, [this] { return !events_.empty(); })) {
            for (Worker& w : workers_)
                if (w.alive()) w.process->kill();
            wake_.wait(lock, [this] { return !events_.empty(); });
        }
        Event event = std::move(events_.front());
        events_.pop_front();
        if (event.gone) retire(workers_[event.worker], lock);
    }
}

void PageWorkers::report(int index, PageResult result) {
    if (result.ok()) made_.push_back(result.path);
    // A full disk would refuse every page left, each after it was made for nothing.
    if (result.endsRun() && !stopped_ && handedOut_ < int(pages_.size())) {
        notMade_ = rowsNotBegun(result, pages_, std::size_t(handedOut_));
        stopLocked();
    }
    results_.push_back({index, std::move(result)});
    finished_.notify_one();
}

void PageWorkers::fail(int index, const std::string& why) {
    PageResult result;
    result.path = snapshot::saveTargetFor(page(index).output).path;
    result.made = base::failure(why);
    report(index, std::move(result));
}

bool PageWorkers::anyBusy() const {
    return std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.page >= 0; });
}

bool PageWorkers::anyAlive() const {
    return std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.alive(); });
}

}  // namespace batch
