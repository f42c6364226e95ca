#include "os/posix/StopSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace os::posix {

namespace {

// A signal sent to the process may be taken by any of its threads, not just
// the one saving, so a mask on that thread is not enough: a handler holds the
// signal for the whole process and raises it again once the last save ends.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::atomic<int> underWay{0};
std::atomic<int> held{0};

void stopNow(int s) {
    ::signal(s, SIG_DFL);
    ::raise(s);
}

// Held first, then the count read: a save that ends between the two sees the
// held signal itself, so one side or the other always raises it.
void arrived(int s) {
    const int saved = errno;
    held.store(s);
    if (underWay.load() == 0) stopNow(s);
    errno = saved;
}

}  // namespace

StopSignalsWait::StopSignalsWait() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction wait {};
        wait.sa_handler = &arrived;
        wait.sa_flags = SA_RESTART;
        sigfillset(&wait.sa_mask);
        for (const int s : kStopSignals) {
            struct sigaction before {};
            // A signal the program ignores or handles itself is left to it.
            if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_DFL) ::sigaction(s, &wait, nullptr);
        }
    });
    ++underWay;
}

StopSignalsWait::~StopSignalsWait() {
    if (--underWay == 0)
        if (const int s = held.load()) stopNow(s);
}

}  // namespace os::posix
