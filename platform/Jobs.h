#pragma once
// Many independent jobs spread over worker processes, each with its own
// windowing session, so that pages render on every core while the toolkit
// stays on one thread per process.

#include <functional>
#include <string>

namespace platform {

struct JobRunner {
    // Runs in each worker: sets up what the jobs need, calls serve(), which
    // runs jobs until none are left, then tears down.
    std::function<void(const std::function<void()>& serve)> session;
    // Runs in a worker: does job `index` and returns its report.
    std::function<std::string(int index)> job;
    // Runs in the calling process as each job ends, in the order they end: the
    // job's report, or null when its worker died before reporting it.
    std::function<void(int index, const std::string* report)> done;
};

// Runs jobs 0 to count - 1 on `workers` processes (in this one when there is
// one worker or one job); returns when every job has been reported as done.
void runJobs(int count, int workers, const JobRunner& runner);

// The same in this process alone, one job after another.
void runJobsHere(int count, const JobRunner& runner);

}  // namespace platform
