/*
 * Tests that a set of numbered jobs is spread over worker processes and that each job is accounted
 * for exactly once. The helper run() supplies the callbacks: a session wraps the jobs done in one
 * process, a job returns a report carrying its process id, and done collects the result in the
 * calling process. The tests then read from the collected outcome which processes worked and which
 * jobs were lost.
 */
#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

#include "platform/Jobs.h"

namespace {

struct Outcome {
    std::map<int, std::string> reports;
    std::vector<int> lost;
    int sessions = 0;  // in this process
};

// Each report names the process that made it and how many jobs its session had done before.
Outcome run(int count, int workers, int dieAt = -1, bool serve = true) {
    Outcome out;
    int doneHere = 0;
    platform::runJobs(count, workers,
                      {
                          .session =
                              [&](const std::function<void()>& jobs) {
                                  // In a worker this raises the worker's own copy, so the caller's
                                  // count stays 0 unless the session runs in the calling process.
                                  ++out.sessions;
                                  doneHere = 0;
                                  // Without this call the session ends having served no job.
                                  if (serve) jobs();
                              },
                          .job =
                              [&](int i) {
                                  // _exit ends the process on the spot, without unwinding or exit
                                  // handlers, so no report is sent for this job.
                                  if (i == dieAt) ::_exit(3);
                                  usleep(5000);  // long enough that the workers share the jobs
                                  return std::to_string(::getpid()) + ":" + std::to_string(doneHere++);
                              },
                          .done =
                              [&](int i, const std::string* report) {
                                  // Looks in both collections, so a job that is first reported and
                                  // later declared lost is caught as well.
                                  EXPECT_FALSE(out.reports.count(i) || std::count(out.lost.begin(), out.lost.end(), i))
                                      << "job " << i << " reported twice";
                                  if (report) out.reports[i] = *report;
                                  else out.lost.push_back(i);
                              },
                      });
    return out;
}

std::set<std::string> processes(const Outcome& out) {
    std::set<std::string> pids;
    // A report such as "1234:5" is cut at the colon, leaving "1234".
    for (const auto& [i, report] : out.reports) pids.insert(report.substr(0, report.find(':')));
    return pids;
}

TEST(Jobs, EveryJobIsReportedOnceFromWorkersOfTheirOwn) {
    const Outcome out = run(40, 3);
    EXPECT_EQ(out.reports.size(), 40u);
    EXPECT_TRUE(out.lost.empty());
    EXPECT_EQ(out.sessions, 0);  // the sessions ran in the workers
    const auto pids = processes(out);
    // The lower bound is 2 and not 3, because scheduling may leave one worker without a job.
    EXPECT_GE(pids.size(), 2u);
    EXPECT_LE(pids.size(), 3u);
    EXPECT_EQ(pids.count(std::to_string(::getpid())), 0u);
}

TEST(Jobs, OneWorkerOrOneJobRunsInThisProcess) {
    for (const auto& [count, workers] : {std::pair{5, 1}, std::pair{1, 8}}) {
        const Outcome out = run(count, workers);
        EXPECT_EQ(out.reports.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(out.sessions, 1);
        EXPECT_EQ(processes(out), std::set<std::string>{std::to_string(::getpid())});
    }
    EXPECT_TRUE(run(0, 4).reports.empty());
}

TEST(Jobs, AWorkerThatDiesLosesOnlyTheJobItWasDoing) {
    const Outcome out = run(30, 3, 7);
    EXPECT_EQ(out.lost, std::vector<int>{7});
    // Jobs that the dead worker had finished before job 7 still count: 30 less the one lost.
    EXPECT_EQ(out.reports.size(), 29u);
}

TEST(Jobs, JobsThatNoSessionServedAreReportedLost) {
    for (int workers : {1, 3}) {
        const Outcome out = run(5, workers, -1, false);
        EXPECT_TRUE(out.reports.empty());
        EXPECT_EQ(out.lost, (std::vector<int>{0, 1, 2, 3, 4})) << workers;
    }
}

}  // namespace
