#include <gtest/gtest.h>

#include "app/HowToStart.h"

namespace {

TEST(HowToStart, ACommandWordASheetOrNothingChoosesHowTheProgramStarts) {
    using app::Start;
    const struct {
        std::vector<std::string> args;
        Start start;
    } cases[] = {
        {{}, Start::Window},
        {{"-platform", "offscreen"}, Start::Window},  // the toolkit's own options
        {{"render"}, Start::Command},
        {{"batch"}, Start::Command},
        {{"batch", "商品表.xlsx"}, Start::Command},
        {{"whatever"}, Start::Command},  // told it is no command, instead of opening windows
        {{"--help"}, Start::Command},
        {{"--version"}, Start::Command},
        {{"--page-worker"}, Start::Command},
        // A sheet dropped on the program, by its name or because it is there.
        {{"商品表.xlsx"}, Start::SheetWindow},
        {{"C:\\表格\\清单.CSV"}, Start::SheetWindow},
        {{"products.txt"}, Start::SheetWindow},
        {{"."}, Start::SheetWindow},  // there: the window says it is no sheet
        {{"商品表.xlsx", "more"}, Start::Command},
    };
    for (const auto& c : cases) {
        std::vector<std::string> all{"mockshot"};
        all.insert(all.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& s : all) argv.push_back(s.data());
        argv.push_back(nullptr);
        EXPECT_EQ(app::howToStart(static_cast<int>(all.size()), argv.data()), c.start) << testing::PrintToString(c.args);
    }
}

}  // namespace
