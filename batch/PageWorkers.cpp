#include "batch/PageWorkers.h"

#include <algorithm>
#include <chrono>

#include "batch/RenderPage.h"
#include "platform/Headless.h"
#include "snapshot/SaveName.h"

namespace batch {

namespace {

const char* const kWorkerGone = "生成这一页的进程意外结束了。";

}  // namespace

int runPageWorker() {
    return platform::runHeadless([] {
        const base::Done ready = prepareRendering();
        return servePages([&](const PageRequest& page, platform::Existing existing) {
            if (ready) return renderPage(page, existing);
            PageResult result;
            result.path = snapshot::saveTargetFor(page.output).path;
            result.made = base::failure("无法创建输入窗口：" + ready.why());
            return result;
        });
    });
}

PageWorkers::PageWorkers(std::vector<PageRequest> pages, platform::Existing existing, int workers, std::string program)
    : pages_(std::move(pages)), existing_(existing), program_(std::move(program)) {
    workers_.resize(std::size_t(std::clamp(workers, 1, std::max(1, int(pages_.size())))));
    if (pages_.empty()) return;
    for (std::size_t slot = 0; slot < workers_.size(); ++slot)
        if (!startWorker(slot)) break;
    handOut();
}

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
    ++starts_;
    Worker& w = workers_[slot];
    w.page = -1;
    auto started = platform::ChildProcess::start(program_, {kWorkerCommand});
    if (!started) {
        startError_ = started.why();
        return false;
    }
    w.process = std::move(*started);
    w.reader = std::thread([this, slot, process = w.process.get()] {
        const ReadSome read = [process](void* data, std::size_t size) { return process->read(data, size); };
        while (std::optional<Message> m = readMessage(read)) {
            std::lock_guard lock(mutex_);
            events_.push_back({slot, false, m->index, std::move(m->bytes)});
            arrived_.notify_one();
        }
        std::lock_guard lock(mutex_);
        events_.push_back({slot, true, 0, {}});
        arrived_.notify_one();
    });
    return true;
}

void PageWorkers::endWorker(Worker& w) {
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

void PageWorkers::stop() { stopped_ = true; }

bool PageWorkers::next(int timeoutMs, Finished& finished) {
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
            std::optional<PageResult> result = decodeResult(event.report);
            // Not what it was given, or no result: a worker gone wrong, whose end follows.
            if (event.index != w.page || !result) {
                w.process->closeInput();
                continue;
            }
            finished.index = event.index;
            finished.result = std::move(*result);
            w.page = -1;
            ++results_;
            return true;
        }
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
    ++results_;
    Finished f;
    f.index = index;
    f.result.path = snapshot::saveTargetFor(page(index).output).path;
    f.result.made = base::failure(why);
    return f;
}

}  // namespace batch
