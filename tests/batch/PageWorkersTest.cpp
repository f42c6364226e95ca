#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "batch/PageWorkers.h"
#include "platform/Process.h"

namespace fs = std::filesystem;
using batch::PageRequest;
using batch::PageWorkers;

namespace {

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The fake worker lies beside the test.
std::string fakeWorker() {
    const fs::path me = fs::u8path(platform::runningProgram());
    return utf8(me.parent_path() / ("fake_page_worker" + me.extension().string()));
}

class PageWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mockshot-workers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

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
        for (PageWorkers::Finished f; workers.next(-1, f);)
            EXPECT_TRUE(results.emplace(f.index, f.result).second) << "page " << f.index << " came twice";
        return results;
    }

    fs::path dir;
};

TEST_F(PageWorkersTest, EveryPageIsMadeOnceAndTheWorkersShareThem) {
    PageWorkers workers(pages(40), platform::Existing::Keep, 3, fakeWorker());
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 40u);
    std::set<std::string> processes;
    for (const auto& [index, result] : results) {
        EXPECT_TRUE(result.ok()) << index << ": " << result.error();
        ASSERT_EQ(result.notes.size(), 1u);
        processes.insert(result.notes[0]);
        EXPECT_TRUE(fs::exists(dir / (std::to_string(index) + ".txt")));
    }
    EXPECT_GE(processes.size(), 2u);
    EXPECT_LE(processes.size(), 3u);
    EXPECT_TRUE(workers.done());
    EXPECT_EQ(workers.pagesLeft(), 0);
}

TEST_F(PageWorkersTest, AWorkerThatDiesCostsOnlyItsPage) {
    for (const int count : {1, 30}) {
        PageWorkers workers(pages(count, {{count / 2, "die"}}), platform::Existing::Keep, 2, fakeWorker());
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
    PageWorkers workers(pages(200), platform::Existing::Keep, 2, fakeWorker());
    PageWorkers::Finished first;
    ASSERT_TRUE(workers.next(-1, first));
    workers.stop();
    const auto rest = collect(workers);
    EXPECT_TRUE(workers.done());
    // At most the page each worker had under way, and one handed out with it.
    EXPECT_LE(rest.size(), 3u);
    std::size_t written = 0;
    for (const auto& entry : fs::directory_iterator(dir)) written += entry.is_regular_file();
    EXPECT_EQ(written, rest.size() + 1);
    EXPECT_GT(workers.pagesLeft(), 190);
}

TEST_F(PageWorkersTest, AWorkerThatCannotStartFailsEachPageWithTheReason) {
    PageWorkers workers(pages(3), platform::Existing::Keep, 2, utf8(dir / "no-such-program"));
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [index, result] : results) {
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error().starts_with("无法启动生成页面的进程：")) << result.error();
    }
}

TEST_F(PageWorkersTest, EveryFieldReachesTheWorkerWhateverItHolds) {
    std::vector<PageRequest> odd = pages(1, {{0, "echo"}});
    odd[0].market = "Velora";
    odd[0].price = std::string("12:34\x1e\n\"5\0", 10);
    odd[0].sales = "";
    odd[0].deals = "99999999999";
    odd[0].reviews = "陶瓷 马克杯";
    odd[0].stock = std::string(70000, 'x');
    odd[0].picture = "图片/杯子.jpg";
    PageWorkers workers(odd, platform::Existing::Replace, 1, fakeWorker());
    const auto results = collect(workers);
    ASSERT_EQ(results.size(), 1u);
    const PageRequest& p = odd[0];
    EXPECT_EQ(results.at(0).notes,
              (std::vector<std::string>{"2", p.market, p.title, p.price, p.sales, p.deals, p.reviews, p.stock, p.picture,
                                        p.output, "replace"}));
}

}  // namespace
