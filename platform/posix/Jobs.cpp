#include "platform/Jobs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <new>
#include <vector>

namespace platform {

namespace {

// A report travels as its job's index, its length and its bytes.
struct Frame {
    std::int32_t index;
    std::uint32_t length;
};

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes read that do not make a whole report yet
};

}  // namespace

void runJobs(int count, int workers, const JobRunner& runner) {
    if (count <= 0) return;
    workers = std::min(workers, count);
    if (workers <= 1) return runJobsHere(count, runner);

    // The next job to take, shared by the workers: each takes one as it becomes free.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return runJobsHere(count, runner);
    auto* next = new (shared) std::atomic<int>(0);

    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t parent = ::getpid();
    std::vector<Worker> pool;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) break;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            // A worker ends with the batch: when its parent goes, killed or not, it
            // is told to stop, and a save under way still finishes (see FileIO).
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(0);  // the parent went before the line above
            ::close(fds[0]);
            for (const Worker& other : pool) ::close(other.fd);
            runner.session([&] {
                for (int i; (i = next->fetch_add(1)) < count;) {
                    const std::string report = runner.job(i);
                    const Frame frame{i, static_cast<std::uint32_t>(report.size())};
                    if (!writeAll(fds[1], &frame, sizeof frame) || !writeAll(fds[1], report.data(), report.size()))
                        break;
                }
            });
            std::fflush(nullptr);
            ::_exit(0);  // the parent's objects are the parent's to tear down
        }
        ::close(fds[1]);
        pool.push_back({pid, fds[0], {}});
    }
    if (pool.empty()) {
        ::munmap(shared, sizeof(std::atomic<int>));
        return runJobsHere(count, runner);
    }

    std::vector<bool> reported(static_cast<std::size_t>(count));
    std::vector<pollfd> watched;
    for (std::size_t open = pool.size(); open > 0;) {
        watched.clear();
        for (const Worker& w : pool)
            if (w.fd >= 0) watched.push_back({w.fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (Worker& w : pool) {
            if (w.fd < 0) continue;
            const auto it = std::find_if(watched.begin(), watched.end(), [&](const pollfd& p) { return p.fd == w.fd; });
            if (it == watched.end() || it->revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            while (w.pending.size() >= sizeof(Frame)) {
                Frame frame;
                std::memcpy(&frame, w.pending.data(), sizeof frame);
                if (w.pending.size() < sizeof frame + frame.length) break;
                const std::string report = w.pending.substr(sizeof frame, frame.length);
                w.pending.erase(0, sizeof frame + frame.length);
                if (frame.index < 0 || frame.index >= count || reported[static_cast<std::size_t>(frame.index)]) continue;
                reported[static_cast<std::size_t>(frame.index)] = true;
                runner.done(frame.index, &report);
            }
        }
    }
    for (Worker& w : pool) {
        if (w.fd >= 0) ::close(w.fd);
        while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::munmap(shared, sizeof(std::atomic<int>));
    // A job taken by a worker that died, or never taken because every worker died.
    for (int i = 0; i < count; ++i)
        if (!reported[static_cast<std::size_t>(i)]) runner.done(i, nullptr);
}

}  // namespace platform
