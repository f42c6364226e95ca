/*
 * Runs a real pool of child processes on the fake worker and checks that each page given out is
 * accounted for: made, failed with its own reason, or counted among the rows not made. A test
 * builds its requests with pages(), whose titles choose how the worker misbehaves, hands them to a
 * PageWorkers, drains it with collect() and compares the results with the files in the test's own
 * folder. What the pool says of the whole run, such as done() and rowsNotMade(), is read after the
 * draining. The tests that must know when a page has begun use a FIFO as that page's output, made
 * before the pool so that the worker finds it there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "batch/PageWorkers.h"
#include "os/Process.h"

namespace fs = std::filesystem;
using batch::PageRequest;
using batch::PageWorkers;

namespace {

// u8string() gives UTF-8 on every system, whereas string() on Windows would use the system's code
// page and could lose the Chinese names. Its characters are char8_t, so they are copied one by one
// into a plain string.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The fake worker lies beside the test.
std::string fakeWorker() {
    const fs::path me = fs::u8path(os::runningProgram());
    // The extension is the test's own: ".exe" on Windows, nothing on POSIX, so one expression
    // finds the worker on both.
    return utf8(me.parent_path() / ("fake_page_worker" + me.extension().string()));
}

class PageWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests that run side by side in separate processes out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("mockshot-workers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder's name can come again in a later run, and files left there would upset the
        // tests that count or list the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Page i gets row i + 2 and the output "i.txt", so index and row differ: {3, "hang"} spoils
    // index 3, which is row 5. A page without an entry in `titles` gets a title that the fake
    // worker treats as ordinary.
    std::vector<PageRequest> pages(int count, const std::map<int, std::string>& titles = {}) {
        std::vector<PageRequest> out;
        for (int i = 0; i < count; ++i) {
            PageRequest p;
            p.row = i + 2;
            p.market = "sundok";
            p.title = titles.count(i) ? titles.at(i) : "页 " + std::to_string(i);
            p.output = utf8(dir / (std::to_string(i) + ".txt"));
            out.push_back(p);
        }
        return out;
    }
    // Every result, by index; each must come once.
    std::map<int, batch::PageResult> collect(PageWorkers& workers) {
        std::map<int, batch::PageResult> results;
        // The loop ends at the first false from next(), so the tests that expect a result for each
        // page also check that false does not come early.
        for (PageWorkers::Finished f; workers.next(-1, f);)
            EXPECT_TRUE(results.emplace(f.index, f.result).second) << "page " << f.index << " came twice";
        return results;
    }

    fs::path dir;
};

TEST_F(PageWorkersTest, EveryPageIsMadeOnceAndTheWorkersShareThem) {
    PageWorkers workers(pages(40), os::Existing::Keep, 3, fakeWorker());
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 40u);
    std::set<std::string> processes;
    for (const auto& [index, result] : results) {
        EXPECT_TRUE(result.ok()) << index << ": " << result.error();
        ASSERT_EQ(result.notes.size(), 1u);
        processes.insert(result.notes[0]);
        EXPECT_TRUE(fs::exists(dir / (std::to_string(index) + ".txt")));
    }
    // An ordinary page's note is its worker's process id. The third worker may find no page left,
    // so two are enough; a fourth id would mean that a worker was replaced though none had failed.
    EXPECT_GE(processes.size(), 2u);
    EXPECT_LE(processes.size(), 3u);
    EXPECT_TRUE(workers.done());
    EXPECT_EQ(workers.pagesLeft(), 0);
}

TEST_F(PageWorkersTest, AWorkerThatDiesCostsOnlyItsPage) {
    // With 1 page the dying page is index 0 and nothing follows it; with 30 it is index 15, and
    // the pages after it must still be made though one of the two workers is gone.
    for (const int count : {1, 30}) {
        PageWorkers workers(pages(count, {{count / 2, "die"}}), os::Existing::Keep, 2, fakeWorker());
        const auto results = collect(workers);
        ASSERT_EQ(results.size(), std::size_t(count));
        for (const auto& [index, result] : results) {
            EXPECT_EQ(result.ok(), index != count / 2) << index;
            if (index == count / 2) {
                EXPECT_EQ(result.error(), "生成这一页的进程意外结束了。");
            }
        }
    }
}

TEST_F(PageWorkersTest, StopBeginsNoOtherPageAndFinishesThoseUnderWay) {
    const auto written = [this] {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir)) n += entry.is_regular_file();
        return n;
    };
    PageWorkers workers(pages(1000), os::Existing::Keep, 2, fakeWorker());
    PageWorkers::Finished first;
    // One result is awaited first, so that the stop falls in the middle of a run that has begun.
    ASSERT_TRUE(workers.next(-1, first));
    workers.stop();
    const std::size_t atStop = written();
    const auto rest = collect(workers);
    // The 1 is the result taken before the stop, which collect() does not see again.
    EXPECT_TRUE(workers.done());
    // Every page made is reported, and after the stop only the pages under way were made.
    EXPECT_EQ(written(), rest.size() + 1);
    // Each of the two workers can have one page under way at the stop: with 7 files then, at most
    // 9 in the end.
    EXPECT_LE(written(), atStop + 2);
    EXPECT_GT(workers.pagesLeft(), 0);
}

TEST_F(PageWorkersTest, APageThatNoOtherCanFollowEndsTheRunAndTheRestAreOneCount) {
    const auto writtenFiles = [this] {
        std::size_t n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) n += entry.is_regular_file();
        return n;
    };
    struct Case {
        const char* what;
        std::function<void(PageRequest&)> spoil;  // of page 5
        const char* why;                          // of the rows not made; none when the run goes on
    };
    // Each case spoils page 5 alone. The first two problems would meet the following pages as
    // well, so the run ends; the third belongs to one file, and its null `why` marks a run that
    // goes on to the end.
    const Case cases[] = {
        {"a full disk", [](PageRequest& p) { p.title = "full"; }, "磁盘空间不足。"},
        {"its folder gone", [&](PageRequest& p) { p.output = utf8(dir / "gone" / "5.txt"); }, "文件夹不存在。"},
        // A read-only file is that page's own problem: the others are made.
        {"a read-only file in its place",
         [&](PageRequest& p) {
             fs::create_directories(dir / "own");
             p.output = utf8(dir / "own" / "5.txt");
             std::ofstream(dir / "own" / "5.txt") << "kept";
             fs::permissions(dir / "own" / "5.txt", fs::perms::owner_read);  // on Windows, the read-only attribute
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, since the files are counted against this case's results alone.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<PageRequest> all = pages(300);
        c.spoil(all[5]);
        // Replace, so that the read-only file is refused for being read-only and not merely for
        // being there.
        PageWorkers workers(all, os::Existing::Replace, 2, fakeWorker());
        const auto results = collect(workers);
        ASSERT_FALSE(results.empty());
        EXPECT_FALSE(results.at(5).ok());
        EXPECT_TRUE(workers.done());
        const std::optional<batch::RowsNotMade> notMade = workers.rowsNotMade();
        // Windows does not delete a read-only file, so remove_all would fail on it. This comes
        // before the `continue` below, which the read-only case takes.
        if (fs::exists(dir / "own")) fs::permissions(dir / "own" / "5.txt", fs::perms::owner_all);  // to be removed
        if (!c.why) {
            EXPECT_FALSE(notMade);
            EXPECT_EQ(results.size(), all.size());
            continue;
        }
        ASSERT_TRUE(notMade);
        EXPECT_EQ(notMade->why, c.why);
        // Page 5 and those under way beside it, then nothing: the rest in one count, from the first not begun.
        EXPECT_LE(results.size(), 8u);
        // No row is lost or counted twice: 7 results of 300 must leave a count of 293.
        EXPECT_EQ(results.size() + std::size_t(notMade->count), all.size());
        // With 7 results, indices 0 to 6 were begun, so the first row not made is that of index 7,
        // row 9.
        EXPECT_EQ(notMade->firstRow, all[results.size()].row);
        // The indices are distinct and start at 0, so the highest being one less than their number
        // means there is no gap among them.
        EXPECT_EQ(results.rbegin()->first + 1, int(results.size()));
        std::size_t made = 0;
        for (const auto& [index, result] : results) made += result.ok();
        // A page reported as failed must leave no file, and neither may a page that was never
        // reported.
        EXPECT_EQ(writtenFiles(), made);
    }
}

// The fake worker would sleep for an hour, so the run ends in time only if the pool kills it at
// the deadline and gives the remaining pages to others.
TEST_F(PageWorkersTest, APageThatHangsCostsThatPageAloneWhenItsDeadlinePasses) {
    PageWorkers workers(pages(10, {{3, "hang"}}), os::Existing::Keep, 2, fakeWorker(), std::chrono::milliseconds(500));
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 10u);
    for (const auto& [index, result] : results) {
        EXPECT_EQ(result.ok(), index != 3) << index << ": " << result.error();
        if (index == 3) {
            // The deadline of 500 ms is told as 1 second, not as 0.
            EXPECT_EQ(result.error(), "生成超时（1 秒）");
        }
    }
}

TEST_F(PageWorkersTest, AWorkerKilledMidSaveLeavesNoTemporaryFile) {
    // With a single worker, pages 2 and 3 can be made only by one started after the kill.
    PageWorkers workers(pages(4, {{1, "midsave"}}), os::Existing::Keep, 1, fakeWorker(), std::chrono::milliseconds(500));
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results.at(1).error(), "生成超时（1 秒）");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    // The killed process wrote a file named ".mockshot-", its id and a suffix into this folder and
    // cannot remove it itself, so the pool has to. Page 1 has no file under its own name either.
    // The names are sorted first because a directory is listed in no fixed order.
    EXPECT_EQ(names, (std::vector<std::string>{"0.txt", "2.txt", "3.txt"}));
}

TEST_F(PageWorkersTest, AWorkerThatAnswersAmissOrDiesMidAnswerCostsOnlyItsPage) {
    // Page 4 is row 6, so "astray" answers first for row 1006 and then properly for its own page.
    // The page fails all the same: after one wrong answer the pool takes nothing more from that
    // worker, and reports it as it does one that died.
    for (const char* misbehaviour : {"astray", "half"}) {
        SCOPED_TRACE(misbehaviour);
        PageWorkers workers(pages(12, {{4, misbehaviour}}), os::Existing::Replace, 2, fakeWorker());
        const auto results = collect(workers);
        ASSERT_EQ(results.size(), 12u);
        for (const auto& [index, result] : results) {
            EXPECT_EQ(result.ok(), index != 4) << index << ": " << result.error();
            if (index == 4) {
                EXPECT_EQ(result.error(), "生成这一页的进程意外结束了。");
            }
        }
    }
}

#ifndef _WIN32
// Ours alone: no worker of a pool that is gone is left, running or unwaited for.
bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Waits, within a bound, until a fake worker has begun the page whose output is the FIFO `gate`.
::testing::AssertionResult begun(const fs::path& gate) {
    // Without O_NONBLOCK this open would wait for a writer, for good if the page never began. The
    // worker's own open waits for a reader, so it gets through once this one is open, whichever
    // side comes first.
    const int fifo = ::open(gate.c_str(), O_RDONLY | O_NONBLOCK);
    if (fifo < 0) return ::testing::AssertionFailure() << "no FIFO " << gate;
    pollfd ready{fifo, POLLIN, 0};
    // poll gives 1 when the FIFO has something to tell and 0 after 20 seconds of silence. The
    // descriptor stays open until then, so that the worker has a reader to write to.
    const bool said = ::poll(&ready, 1, 20'000) == 1;
    ::close(fifo);
    if (!said) return ::testing::AssertionFailure() << "the page was never begun";
    return ::testing::AssertionSuccess();
}

TEST_F(PageWorkersTest, ThePoolKeepsItsWorkersBusyWithoutItsCaller) {
    // The last page opens a FIFO the test reads: it is handed out only once
    // every other page has been answered by a worker, and the caller never asks.
    const fs::path gate = dir / "gate";
    // Made before the pool, because the fake worker passes over an output that is not a FIFO and
    // would then never report.
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    std::vector<PageRequest> all = pages(40, {{39, "gate"}});
    all[39].output = gate.string();
    PageWorkers workers(all, os::Existing::Keep, 2, fakeWorker());
    ASSERT_TRUE(begun(gate));
    std::size_t made = 0;
    // Counted on disk, since asking the pool for results would be the very help this test does
    // without.
    for (int i = 0; i < 39; ++i) made += fs::exists(dir / (std::to_string(i) + ".txt"));
    EXPECT_GE(made, 38u) << "with two workers, at most one other page is under way";
}

TEST_F(PageWorkersTest, TheEndOfARunWaitsForAWorkerAboutTwoSecondsAndLeavesNone) {
    const fs::path gate = dir / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    std::vector<PageRequest> hung = pages(3, {{0, "hang"}});
    hung[0].output = gate.string();
    using Clock = std::chrono::steady_clock;
    // The pool ends with the page under way: its worker is killed after the grace, not after the page's minute.
    Clock::time_point start;
    {
        // The pool lives in this block so that its destructor runs at the closing brace, between
        // the two readings of the clock.
        PageWorkers workers(hung, os::Existing::Keep, 1, fakeWorker());
        ASSERT_TRUE(begun(gate));
        start = Clock::now();
    }
    // The bound is well above the two seconds, to allow for a slow machine, and far below the
    // worker's hour of sleep.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "it waited for the hung page";
    // waitpid with -1 looks at every child of this process, and ECHILD means there is none, not
    // even one that has ended but was not waited for. It can hold only once the pool is gone.
    EXPECT_TRUE(noChildLeft());

    // 取消 ends it the same way; the page under way is said not to be made, and none after it begins.
    PageWorkers stopped(hung, os::Existing::Keep, 1, fakeWorker());
    // The FIFO outlasts the first pool, so the second one's page is awaited through the same path.
    ASSERT_TRUE(begun(gate));
    start = Clock::now();
    stopped.stop();
    const auto results = collect(stopped);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.begin()->first, 0);
    EXPECT_EQ(results.begin()->second.error(), "运行结束时这一页还没有生成完，没有等它。");
}
#endif

TEST_F(PageWorkersTest, AWorkerThatCannotStartFailsEachPageWithTheReason) {
    PageWorkers workers(pages(3), os::Existing::Keep, 2, utf8(dir / "no-such-program"));
    // The failure comes as one result for each page, not as a count of rows not made.
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [index, result] : results) {
        EXPECT_FALSE(result.ok());
        // Only the beginning is compared; what follows is the reason, which differs between
        // systems.
        EXPECT_TRUE(result.error().starts_with("无法启动生成页面的进程：")) << result.error();
    }
}

TEST_F(PageWorkersTest, EveryFieldReachesTheWorkerWhateverItHolds) {
    std::vector<PageRequest> odd = pages(1, {{0, "echo"}});
    odd[0].market = "Velora";
    // The length is given because a string built from the literal alone would stop at the NUL and
    // hold 9 characters. The colon matters too, as the protocol writes one after each length.
    odd[0].price = std::string("12:34\x1e\n\"5\0", 10);
    odd[0].sales = "";
    odd[0].deals = "99999999999";
    odd[0].reviews = "陶瓷 马克杯";
    // Longer than the 65,536 bytes a Linux pipe usually holds, so the request cannot pass in one
    // piece.
    odd[0].stock = std::string(70000, 'x');
    odd[0].picture = "图片/杯子.jpg";
    PageWorkers workers(odd, os::Existing::Replace, 1, fakeWorker());
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 1u);
    const PageRequest& p = odd[0];
    // The order is that of the fake worker's "echo" answer, so a field added there must be added
    // here in the same place. "2" is the row of index 0.
    EXPECT_EQ(results.at(0).notes,
              (std::vector<std::string>{"2", p.market, p.title, p.price, p.sales, p.deals, p.reviews, p.stock, p.picture,
                                        p.output, "replace"}));
}

}  // namespace
