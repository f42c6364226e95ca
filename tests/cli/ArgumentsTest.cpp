/*
 * Checks the command line's reader, its help and its progress bar as pure functions: arguments or
 * figures go in, and a struct or a text comes out, with no page made. Most tests are tables run
 * through parse(), which separates an accepted command from a refusal and its reason. The help is
 * tested against the reader, so an option described in one and unknown to the other fails here.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>

#include "cli/Arguments.h"
#include "cli/Help.h"
#include "cli/Progress.h"

namespace {

// Reads `args` into `a`; false, and the reason in `why`, when they make no command.
bool parse(const std::vector<std::string>& args, cli::Arguments& a, std::string* why) {
    // On a refusal `a` keeps what it held, and on success it is replaced whole, so one variable
    // can serve several commands in a test.
    base::Outcome<cli::Arguments> parsed = cli::parseArguments(args);
    if (!parsed) {
        // Whatever is wrong with a command line, the problem's kind is the same; only the words
        // differ.
        EXPECT_EQ(parsed.problem().kind, base::Problem::Kind::Invalid);
        *why = parsed.why();
        return false;
    }
    a = std::move(parsed).value();
    return true;
}

using Action = cli::Arguments::Action;

TEST(Arguments, RenderTakesTheSixFieldsThePictureAndTheOutput) {
    cli::Arguments a;
    std::string why;
    // Both ways of giving a value are mixed here, "--price=59.00" and "--sales 3562".
    ASSERT_TRUE(parse({"render", "--market", "velora", "--title", "陶瓷马克杯", "--price=59.00", "--sales",
                                     "3562", "--deals", "2987", "--reviews", "1856", "--stock", "1200", "--picture",
                                     "mug.jpg", "-o", "mug.jpg", "--force"},
                                    a, &why))
        << why;
    EXPECT_EQ(a.action, Action::Render);
    EXPECT_EQ(a.page.market, "velora");
    EXPECT_EQ(a.page.title, "陶瓷马克杯");
    EXPECT_EQ(a.page.price, "59.00");
    EXPECT_EQ(a.page.sales, "3562");
    EXPECT_EQ(a.page.deals, "2987");
    EXPECT_EQ(a.page.reviews, "1856");
    EXPECT_EQ(a.page.stock, "1200");
    EXPECT_EQ(a.page.picture, "mug.jpg");
    EXPECT_EQ(a.page.output, "mug.jpg");
    EXPECT_TRUE(a.force);
    EXPECT_EQ(a.page.scale, 1) << "100 %, unless asked";
    // A value may start with a dash, or be empty: it is what the user would type.
    ASSERT_TRUE(parse({"render", "--market", "sundok", "--price", "-5", "--title", "", "-o", "x"}, a, &why));
    EXPECT_EQ(a.page.price, "-5");
    EXPECT_EQ(a.page.title, "");
    // The command before this one had --force; nothing of it may carry over.
    EXPECT_FALSE(a.force);
}

TEST(Arguments, BatchTakesTheSheetTheFolderAndTheJobs) {
    cli::Arguments a;
    std::string why;
    ASSERT_TRUE(parse({"batch", "products.csv", "-o", "out/", "-j", "3"}, a, &why)) << why;
    EXPECT_EQ(a.action, Action::Batch);
    EXPECT_EQ(a.csv, "products.csv");
    EXPECT_EQ(a.outFolder, "out/");
    EXPECT_EQ(a.jobs, 3);
    EXPECT_EQ(a.pageTimeout, 0) << "the pool's own deadline";
    // Options may stand before the sheet. --force takes no value, so the "p.csv" after it is the
    // sheet and not its argument.
    ASSERT_TRUE(parse({"batch", "--jobs=1", "--force", "p.csv", "--timeout", "5"}, a, &why)) << why;
    EXPECT_EQ(a.pageTimeout, 5);
    EXPECT_EQ(a.jobs, 1);
    EXPECT_TRUE(a.force);
    // Without -o the folder stays empty and the command is still accepted, whereas render refuses
    // to go without one.
    EXPECT_EQ(a.outFolder, "");
}

// A page's scale, written as people write it; both commands take it.
TEST(Arguments, BothCommandsTakeAScaleFromOneToThree) {
    const struct {
        const char* text;
        double scale;
    } cases[] = {{"1", 1}, {"1.25", 1.25}, {"1.5", 1.5}, {"2", 2}, {"2.0", 2}, {"2.5", 2.5}, {"3", 3}, {"03.00", 3}, {"1.010", 1.01}, {"2.99", 2.99}};
    // "1.010" has three decimals but is accepted, since the last adds nothing; "1.001" is refused
    // in the table of errors further down.
    for (const auto& c : cases)
        for (const char* command : {"render", "batch"}) {
            SCOPED_TRACE(std::string(command) + " --scale " + c.text);
            cli::Arguments a;
            std::string why;
            // render gets the scale as a separate argument and batch gets it after "=", so both
            // forms are covered.
            const std::vector<std::string> args =
                std::string(command) == "render"
                    ? std::vector<std::string>{"render", "--market", "velora", "-o", "x", "--scale", c.text}
                    : std::vector<std::string>{"batch", "p.csv", std::string("--scale=") + c.text};
            ASSERT_TRUE(parse(args, a, &why)) << why;
            // Compared exactly, so "1.01" must give the very double that the literal 1.01 gives,
            // without a rounding error gathered on the way.
            EXPECT_EQ(a.page.scale, c.scale);
        }
}

TEST(Arguments, HelpAndVersion) {
    const struct {
        std::vector<std::string> args;
        Action action;
        std::string topic;
    } cases[] = {
        {{"--help"}, Action::Help, ""},          {{"-h"}, Action::Help, ""},
        {{"help", "batch"}, Action::Help, "batch"}, {{"render", "--market", "x", "--help"}, Action::Help, "render"},
        {{"--version"}, Action::Version, ""},
    };
    // Help wins over what is wrong with the rest: "render --market x --help" names an unknown
    // market and has no output, yet it is no error.
    for (const auto& c : cases) {
        cli::Arguments a;
        std::string why;
        ASSERT_TRUE(parse(c.args, a, &why)) << testing::PrintToString(c.args) << why;
        EXPECT_EQ(a.action, c.action);
        EXPECT_EQ(a.helpTopic, c.topic);
    }
    EXPECT_NE(cli::helpText("").find("mockshot batch"), std::string::npos);
    EXPECT_NE(cli::helpText("render").find("--picture"), std::string::npos);
    // Help on one command leaves out what only the other takes.
    EXPECT_EQ(cli::helpText("render").find("--jobs"), std::string::npos);
}

// The help and the manuals laid out from it name the options each command
// takes, the same ones in Chinese and in English.
TEST(Help, NamesTheOptionsEachCommandTakesInBothLanguages) {
    // Values for the options that would not accept the "1" given to the rest, or for which a more
    // natural one is at hand.
    const std::map<std::string, std::string> values = {{"--market", "sundok"}, {"--format", "png"},
                                                       {"--jobs", "2"},         {"--timeout", "5"},
                                                       {"--output", "p.jpg"},   {"--picture", "a.jpg"}};
    // Each option of a row, and whether a value follows it there.
    auto optionsOf = [](const cli::HelpCommand& c) {
        std::map<std::string, bool> options;
        for (const cli::HelpOption& o : c.options) {
            std::istringstream words(o.flags);
            std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
            // A word after the option that does not start with a dash stands for its value, so
            // "--scale N" would be noted as true and a lone "--force" as false. Short forms such
            // as "-o" are passed over.
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].rfind("--", 0) == 0) options[all[i]] = i + 1 < all.size() && all[i + 1][0] != '-';
        }
        return options;
    };
    const cli::HelpContents chinese = cli::helpContents(cli::Language::Chinese);
    const cli::HelpContents english = cli::helpContents(cli::Language::English);
    ASSERT_EQ(chinese.commands.size(), 2u);
    ASSERT_EQ(english.commands.size(), chinese.commands.size());
    for (std::size_t i = 0; i < chinese.commands.size(); ++i) {
        const cli::HelpCommand& command = chinese.commands[i];
        EXPECT_EQ(english.commands[i].name, command.name);
        // The maps hold names and whether a value follows, so a translation that drops a value's
        // placeholder fails as well as one that drops an option.
        EXPECT_EQ(optionsOf(english.commands[i]), optionsOf(command)) << command.name;
        // Were the options not found in the text at all, the loop below would pass without having
        // checked any; these floors prevent that.
        EXPECT_GE(optionsOf(command).size(), command.name == "render" ? 10u : 6u);
        for (const auto& [option, takesValue] : optionsOf(command)) {
            // Builds the least command that is valid without the option, then adds the option.
            // What the command requires is left out when it is itself the option under test, so
            // that it is not given twice.
            std::vector<std::string> args = {command.name};
            if (command.name == "batch") args.push_back("s.csv");
            if (command.name == "render" && option != "--market") args.insert(args.end(), {"--market", "velora"});
            if (command.name == "render" && option != "--output") args.insert(args.end(), {"-o", "p.jpg"});
            args.push_back(option);
            if (takesValue) args.push_back(values.count(option) ? values.at(option) : "1");
            cli::Arguments a;
            std::string why;
            EXPECT_TRUE(parse(args, a, &why)) << testing::PrintToString(args) << why;
            EXPECT_EQ(a.action, command.name == "render" ? cli::Arguments::Action::Render : cli::Arguments::Action::Batch);
        }
    }
    // The terminal's help is laid out from the same contents.
    for (const cli::HelpCommand& command : chinese.commands)
        for (const cli::HelpOption& o : command.options) EXPECT_NE(cli::helpText("").find(o.flags), std::string::npos) << o.flags;
}

TEST(Arguments, WhatMakesNoCommandIsToldInTheUsersWords) {
    // Several scales here are ones a general number reader would let through: strtod takes "1e0"
    // as 1, "2x" as 2 and "nan" as a number. "2.999" lies within the range and is refused for its
    // third decimal, not rounded to 3.
    const struct {
        std::vector<std::string> args;
        // A part of the message, which must appear in it word for word.
        std::string reason;
    } cases[] = {
        {{"draw"}, "未知命令“draw”"},
        {{"render", "-o", "x.jpg"}, "缺少 --market"},
        {{"render", "--market", "amazonian", "-o", "x"}, "平台“amazonian”不认识"},
        {{"render", "--market", "velora"}, "缺少 -o"},
        {{"render", "--market", "velora", "-o"}, "选项 -o 缺少值"},
        {{"render", "--market", "velora", "-o", "x", "extra"}, "多余的参数“extra”"},
        {{"render", "--market", "velora", "-o", "x", "--jobs", "2"}, "没有选项 --jobs"},
        {{"render", "--market", "velora", "-o", "x", "--force=yes"}, "--force 不带值"},
        {{"batch"}, "缺少表格文件"},
        {{"batch", "a.csv", "b.csv"}, "多余的参数“b.csv”"},
        {{"batch", "a.csv", "--jobs", "0"}, "--jobs 应为 1 到 256"},
        {{"batch", "a.csv", "--jobs", "many"}, "--jobs 应为 1 到 256"},
        {{"batch", "a.csv", "--timeout", "0"}, "--timeout 应为 1 到 3600 之间的秒数"},
        {{"batch", "a.csv", "--timeout"}, "--timeout 缺少值"},
        {{"render", "--market", "velora", "-o", "x", "--timeout", "2"}, "没有选项 --timeout"},
        {{"batch", "a.csv", "--title", "x"}, "没有选项 --title"},
        {{"batch", "a.xlsx", "--sheet"}, "--sheet 缺少值"},
        {{"--help", "foo"}, "多余的参数“foo”"},
        {{"render", "--market", "velora", "-o", "x", "--scale", "4"}, "--scale 应为 1 到 3 之间、最多两位小数的倍数（如 2 或 1.25），而不是“4”"},
        {{"batch", "a.csv", "--scale", "2.999"}, "--scale 应为 1 到 3 之间、最多两位小数的倍数"},
        {{"batch", "a.csv", "--scale", "1.001"}, "--scale 应为 1 到 3 之间、最多两位小数的倍数"},
        {{"batch", "a.csv", "--scale", "0.5"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "3.01"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "two"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "2x"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "1,5"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "-2"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "nan"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", "1e0"}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale", ""}, "--scale 应为 1 到 3 之间"},
        {{"batch", "a.csv", "--scale"}, "--scale 缺少值"},
        {{"--help", "batch", "more"}, "多余的参数“more”"},
    };
    for (const auto& c : cases) {
        cli::Arguments a;
        std::string why;
        EXPECT_FALSE(parse(c.args, a, &why)) << testing::PrintToString(c.args);
        EXPECT_NE(why.find(c.reason), std::string::npos) << testing::PrintToString(c.args) << " → " << why;
    }
}

TEST(Progress, TheBarFitsTheTerminalAndSaysRateAndTimeLeft) {
    // A Chinese character takes two columns: "12 " is 3, 页 is 2, "/" is 1 and 秒 is 2, which makes
    // 8.
    EXPECT_EQ(cli::displayWidth("12 页/秒"), 8);
    // The arguments are the rows finished, the pages made among them, all the rows, the seconds
    // gone and the terminal's columns. At 0 seconds there is nothing to divide by, so no rate is
    // shown.
    const std::string start = cli::progressBar(0, 0, 50, 0.0, 80);
    EXPECT_EQ(start.find("页/秒"), std::string::npos);
    EXPECT_NE(start.find(" 0/50 页"), std::string::npos) << start;

    const std::string half = cli::progressBar(25, 25, 50, 5.0, 80);
    // 25 pages in 5 seconds are 5.0 a second, and the 25 rows left take another 5 seconds.
    EXPECT_NE(half.find("25/50 页  5.0 页/秒  剩余 5 秒"), std::string::npos) << half;
    // Measured in columns, not bytes: a Chinese character has three bytes in UTF-8 but fills two
    // columns.
    EXPECT_LE(cli::displayWidth(half), 80);
    const auto bar = half.substr(1, half.find(']') - 1);
    // Half the rows fill half the bar, rounded down: 20 signs in a bar of 41.
    EXPECT_EQ(std::count(bar.begin(), bar.end(), '='), static_cast<long>(bar.size()) / 2) << half;

    const std::string done = cli::progressBar(50, 50, 50, 4.0, 80);
    EXPECT_EQ(done.find("剩余"), std::string::npos);
    // A full bar has no ">" at its head, as nothing is left to move towards.
    EXPECT_EQ(done.find('>'), std::string::npos) << done;
    // One row a second with 399 left is 399 seconds, which is 6 × 60 + 39.
    EXPECT_NE(cli::progressBar(1, 1, 400, 1.0, 80).find("剩余 6 分 39 秒"), std::string::npos);

    // Rows that failed made no pages: no count of them, no rate of nothing.
    const std::string failed = cli::progressBar(3, 0, 3, 1.0, 80);
    EXPECT_NE(failed.find("0/3 页"), std::string::npos) << failed;
    EXPECT_EQ(failed.find("页/秒"), std::string::npos) << failed;
    // The rate counts pages and the time left counts rows. 2 pages in 2 seconds are 1.0 a second,
    // but 4 rows were finished in that time, so the 4 left need 2 seconds; reckoned from the pages
    // it would be 4.
    EXPECT_NE(cli::progressBar(4, 2, 8, 2.0, 80).find("2/8 页  1.0 页/秒  剩余 2 秒"), std::string::npos);

    // Too narrow for a bar: the figures alone.
    EXPECT_EQ(cli::progressBar(3, 3, 50, 1.0, 20).front(), ' ');
    EXPECT_EQ(cli::progressBar(3, 3, 50, 1.0, 20).find('['), std::string::npos);
}

}  // namespace
