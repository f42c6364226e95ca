#include "cli/Arguments.h"

#include <optional>

#include "pages/Market.h"
#include "pages/PageFields.h"

namespace cli {

namespace {

// A whole number from 1 to `max`.
bool parseCount(const std::string& text, int max, int& value) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return value >= 1 && value <= max;
}

// "--title" and the like: the fields of a page but its output, which is -o.
std::optional<pages::Field> pageOption(const std::string& option) {
    for (const pages::FieldInfo& f : pages::pageFields())
        if (f.field != pages::Field::Output && option == "--" + std::string(f.key)) return f.field;
    return std::nullopt;
}

}  // namespace

base::Outcome<Arguments> parseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    const auto fail = [](const std::string& reason) { return base::problem(base::Problem::Kind::Invalid, reason); };
    if (args.empty()) return fail("缺少命令。");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        parsed.action = Arguments::Action::Help;
        if (args.size() > 1) parsed.helpTopic = args[1];
        if (args.size() > 2 || (args.size() == 2 && args[1] != "render" && args[1] != "batch"))
            return fail("多余的参数“" + args.back() + "”。帮助可以是 --help、--help render 或 --help batch。");
        return parsed;
    }
    if (command == "--version" || command == "-V") {
        parsed.action = Arguments::Action::Version;
        return parsed;
    }
    if (command != "render" && command != "batch")
        return fail("未知命令“" + command + "”。可用的命令：render、batch。");
    const bool render = command == "render";
    parsed.action = render ? Arguments::Action::Render : Arguments::Action::Batch;

    std::vector<std::string> positional;
    bool haveOutput = false, haveMarket = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool inlineValue = false;
        if (option.starts_with("--") && option.find('=') != std::string::npos) {
            value = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        if (option == "--help" || option == "-h") {
            parsed.action = Arguments::Action::Help;
            parsed.helpTopic = command;
            return parsed;
        }
        if (option == "--force" || option == "-f") {
            if (inlineValue) return fail("选项 --force 不带值。");
            parsed.force = true;
        } else if (option == "-o" || option == "--output") {
            if (!takeValue()) return fail("选项 " + option + " 缺少值。");
            (render ? parsed.page.output : parsed.outFolder) = value;
            haveOutput = true;
        } else if (!render && option == "--sheet") {
            if (!takeValue()) return fail("选项 --sheet 缺少值。");
            parsed.sheet = value;
        } else if (!render && (option == "--jobs" || option == "-j")) {
            if (!takeValue()) return fail("选项 " + option + " 缺少值。");
            if (!parseCount(value, 256, parsed.jobs))
                return fail("--jobs 应为 1 到 256 之间的整数，而不是“" + value + "”。");
        } else if (!render && option == "--format") {
            if (!takeValue()) return fail("选项 --format 缺少值。");
            const auto format = snapshot::formatNamed(value);
            if (!format) return fail("--format 应为 jpg、png 或 bmp，而不是“" + value + "”。");
            parsed.format = *format;
        } else if (!render && option == "--timeout") {
            if (!takeValue()) return fail("选项 --timeout 缺少值。");
            if (!parseCount(value, 3600, parsed.pageTimeout))
                return fail("--timeout 应为 1 到 3600 之间的秒数，而不是“" + value + "”。");
        } else if (const std::optional<pages::Field> field = render ? pageOption(option) : std::nullopt) {
            if (!takeValue()) return fail("选项 " + option + " 缺少值。");
            batch::valueOf(parsed.page, *field) = value;
            haveMarket |= *field == pages::Field::Market;
        } else if (option.starts_with("-") && option != "-") {
            return fail("命令 " + command + " 没有选项 " + option + "。");
        } else {
            positional.push_back(option);
        }
    }
    if (render) {
        if (!positional.empty()) return fail("多余的参数“" + positional.front() + "”。");
        if (!haveMarket) return fail("缺少 --market（velora 或 sundok）。");
        if (!pages::marketNamed(parsed.page.market))
            return fail("平台“" + parsed.page.market + "”不认识：应为 velora 或 sundok。");
        if (!haveOutput || parsed.page.output.empty()) return fail("缺少 -o 输出文件。");
        return parsed;
    }
    if (positional.empty()) return fail("缺少表格文件（.csv、.txt 或 .xlsx）。");
    if (positional.size() > 1) return fail("多余的参数“" + positional[1] + "”。");
    parsed.csv = positional.front();
    return parsed;
}

}  // namespace cli
