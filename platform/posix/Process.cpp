/*
 * Runs another program with its standard input and output joined to this process by two pipes.
 * ChildProcess::start makes the pipes, spawns the child on their far ends and gives the near ends
 * and the pid to a PosixChild, which owns them from then on. A child that reads its input to the
 * end needs closeInput before it can finish, and destroying the object blocks until the child has
 * exited.
 */
#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

std::string runningProgram() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so the length comes from n; a failed call gives an empty
    // string.
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

void binaryStandardStreams() {}

namespace {

class PosixChild final : public ChildProcess {
public:
    PosixChild(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {}
    ~PosixChild() override {
        // Closing both pipes before the wait lets a child blocked on either one go on: its reads
        // meet the end, its writes fail.
        closeInput();
        ::close(output_);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    bool write(const void* data, std::size_t size) override {
        const char* p = static_cast<const char*>(data);
        while (size > 0 && input_ >= 0) {
            // A child that is gone must not end this process with SIGPIPE: MSG_NOSIGNAL
            // needs a socket, so the signal is held for the write instead.
            const ssize_t n = writeHoldingSigpipe(p, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            size -= std::size_t(n);
        }
        // After closeInput the loop is not entered, so anything but an empty write reports false.
        return size == 0;
    }
    std::size_t read(void* data, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(output_, data, size);
            // 0 stands for the end of the output and, below, for a read error too.
            if (n >= 0) return std::size_t(n);
            if (errno != EINTR) return 0;
        }
    }
    void closeInput() override {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
    }

private:
    ssize_t writeHoldingSigpipe(const char* p, std::size_t size) {
        sigset_t pipe, before;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &before);
        const ssize_t n = ::write(input_, p, size);
        const int err = errno;
        // A SIGPIPE this write raised is taken back before the mask is lifted.
        const timespec now{};
        // The zero timeout makes this a poll, so it returns at once when no signal is pending.
        if (n < 0 && err == EPIPE) ::sigtimedwait(&pipe, nullptr, &now);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        // write() tests errno for EINTR, and the calls since may have changed it.
        errno = err;
        return n;
    }

    pid_t pid_;
    int input_, output_;
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                                                  std::string* why) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
        if (why) *why = std::strerror(errno);
        return nullptr;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        if (why) *why = std::strerror(errno);
        ::close(in[0]);
        ::close(in[1]);
        return nullptr;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made as 0 and 1 lack O_CLOEXEC, so they outlive the exec while the four original
    // descriptors close.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    // posix_spawn returns its error number, so the message below is made from that and not from
    // errno.
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (error != 0) {
        if (why) *why = std::strerror(error);
        ::close(in[1]);
        ::close(out[0]);
        return nullptr;
    }
    return std::make_unique<PosixChild>(pid, in[1], out[0]);
}

}  // namespace platform
