/*
 * Runs child programs with posix_spawn and turns stop signals into a flag the program polls. A
 * worker started with pipes is held by an object that owns the parent's pipe ends and the process
 * id: callers write and read through it, and destroying it closes both pipes and waits for the
 * child. A program started on its own gets no pipes, and a detached thread collects its exit
 * status.
 */
#include "os/Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "os/FileIO.h"
#include "os/posix/Owned.h"

extern char** environ;

namespace os {

std::string runningProgram() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

void binaryStandardStreams() {}

namespace {

constexpr int kStopRequests[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t stopAsked = 0;

void noteStop(int) {
    stopAsked = 1;
    // The next one is not waited for.
    for (const int s : kStopRequests) ::signal(s, SIG_DFL);
}

}  // namespace

void catchStopRequests() {
    struct sigaction note {};
    note.sa_handler = &noteStop;
    // A blocking read or write that the signal interrupts is resumed where the system can do so,
    // so the work under way goes on.
    note.sa_flags = SA_RESTART;
    // Holds back the other stop requests while the handler runs, so a second one takes effect only
    // once the default actions are restored.
    sigfillset(&note.sa_mask);
    for (const int s : kStopRequests) ::sigaction(s, &note, nullptr);
}

bool stopRequested() { return stopAsked != 0; }

void leaveStopsToParent() {
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
}

namespace {

using posix::Descriptor;

class PosixChild final : public ChildProcess {
public:
    PosixChild(pid_t pid, Descriptor input, Descriptor output)
        : pid_(pid), input_(std::move(input)), output_(std::move(output)) {}
    // The output is closed before the wait because a child blocked on a full output pipe would
    // otherwise never finish, and the wait would never return.
    ~PosixChild() override {
        closeInput();
        output_.reset();
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    bool write(const void* data, std::size_t size) override {
        const char* p = static_cast<const char*>(data);
        while (size > 0 && input_) {
            // A child that is gone must not end this process with SIGPIPE: MSG_NOSIGNAL
            // needs a socket, so the signal is held for the write instead.
            const ssize_t n = writeHoldingSigpipe(p, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            size -= std::size_t(n);
        }
        return size == 0;
    }
    std::size_t read(void* data, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(output_.get(), data, size);
            if (n >= 0) return std::size_t(n);
            if (errno != EINTR) return 0;
        }
    }
    void closeInput() override { input_.reset(); }
    // The id still belongs to this child, since only the destructor collects it; until then the
    // system cannot give the number to another process.
    void kill() override { ::kill(pid_, SIGKILL); }
    std::uint64_t id() const override { return std::uint64_t(pid_); }

private:
    ssize_t writeHoldingSigpipe(const char* p, std::size_t size) {
        sigset_t pipe, before;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
        const ssize_t n = ::write(input_.get(), p, size);
        // The calls below may change errno, which write() needs to tell EINTR from a real failure.
        const int err = errno;
        // A SIGPIPE this write raised is taken back before the mask is lifted.
        const timespec now{};
        // The zero timeout takes a pending SIGPIPE without waiting for one.
        if (n < 0 && err == EPIPE) ::sigtimedwait(&pipe, nullptr, &now);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        errno = err;
        return n;
    }

    pid_t pid_;
    Descriptor input_, output_;
};

}  // namespace

base::Outcome<std::unique_ptr<ChildProcess>> ChildProcess::start(const std::string& program,
                                                                  const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return systemProblem(errno);
    Descriptor childInput(in[0]), input(in[1]);
    if (::pipe2(out, O_CLOEXEC) != 0) return systemProblem(errno);
    Descriptor output(out[0]), childOutput(out[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies at 0 and 1 stay open across the exec while O_CLOEXEC closes the originals, so the
    // child holds no write end of its own input and can see its end.
    posix_spawn_file_actions_adddup2(&actions, childInput.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, childOutput.get(), 1);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return systemProblem(error);
    // The child's ends close here as their owners go out of scope; if this process kept
    // childOutput open, read() would never reach the end.
    return std::unique_ptr<ChildProcess>(std::make_unique<PosixChild>(pid, std::move(input), std::move(output)));
}

base::Done startProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A session of its own: a Ctrl+C in this one's terminal does not reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // With no file actions the program inherits this process's standard input and output.
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return systemProblem(error);
    // Its end is collected whenever it comes, so that it leaves no zombie behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return {};
}

}  // namespace os
