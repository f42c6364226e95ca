/*
 * Turns the words that follow the program's name into an Arguments value, or into an Invalid
 * problem whose message tells the user what is wrong. Requests for help or the version are
 * answered first. After that one OptionReader takes the words from left to right, writes straight
 * into the result and pulls a value from the next word only when an option needs one. What a
 * command must have is checked last, since the words may come in any order. An option given twice
 * keeps its last value.
 */
#include "cli/Arguments.h"

#include <optional>

#include "pages/Market.h"
#include "pages/PageFields.h"

namespace cli {

namespace {

// A whole number from 1 to `max`.
bool parseCount(const std::string& text, int max, int& value) {
    // The limit of four digits comes before std::stoi, so a long number can neither overflow nor
    // throw. Signs, spaces and letters are refused too. With a max of 256, "0016" gives 16, while
    // "0" and "300" fail on the range. `value` is written even when the range check fails, so
    // callers must drop it on false.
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

base::Problem invalid(const std::string& reason) { return base::problem(base::Problem::Kind::Invalid, reason); }

// `--help [render|batch]` and `--version`; nothing for any other command.
std::optional<base::Outcome<Arguments>> infoCommand(const std::vector<std::string>& args) {
    // An empty optional means "not an information command", and parsing goes on. An optional that
    // holds a problem ends it, as with `help foo`.
    Arguments parsed;
    const std::string& command = args[0];
    if (command == "--version" || command == "-V") {
        parsed.action = Arguments::Action::Version;
        return parsed;
    }
    if (command != "--help" && command != "-h" && command != "help") return std::nullopt;
    parsed.action = Arguments::Action::Help;
    if (args.size() > 1) parsed.helpTopic = args[1];
    // The last word is the one named as extra: `help render x` complains of x, and `help foo` of
    // foo.
    if (args.size() > 2 || (args.size() == 2 && args[1] != "render" && args[1] != "batch"))
        return invalid("多余的参数“" + args.back() + "”。帮助可以是 --help、--help render 或 --help batch。");
    return parsed;
}

// The options of `render` or `batch` read one at a time into the arguments,
// the words that are no option kept in order.
struct OptionReader {
    // References to the caller's variables: the reader must not outlive them. It is built with a
    // braced list, so the order of these first three members matters.
    const std::string& command;
    bool render;
    Arguments& parsed;
    std::vector<std::string> positional;
    bool haveOutput = false, haveMarket = false;

    // The option `option`; `value` gives its value, or nothing when there is none.
    template <class Value>
    base::Done read(const std::string& option, bool inlineValue, Value&& value) {
        // `value` is called here only, because calling it may use up the next word of the command
        // line. An option that takes no value must therefore not come through here. An empty
        // value, as in `--title=`, counts as given.
        const auto valueOf = [&](std::string& into) -> base::Done {
            std::optional<std::string> given = value();
            if (!given) return invalid("选项 " + option + " 缺少值。");
            into = std::move(*given);
            return {};
        };
        std::string text;
        if (option == "--force" || option == "-f") {
            if (inlineValue) return invalid("选项 --force 不带值。");
            parsed.force = true;
        } else if (option == "-o" || option == "--output") {
            // One spelling, two targets: for render this is the page's file, for batch the folder
            // of all pages.
            if (base::Done got = valueOf(render ? parsed.page.output : parsed.outFolder); !got) return got;
            haveOutput = true;
        } else if (!render && option == "--sheet") {
            return valueOf(parsed.sheet);
        } else if (!render && (option == "--jobs" || option == "-j")) {
            if (base::Done got = valueOf(text); !got) return got;
            if (!parseCount(text, 256, parsed.jobs)) return invalid("--jobs 应为 1 到 256 之间的整数，而不是“" + text + "”。");
        } else if (!render && option == "--format") {
            if (base::Done got = valueOf(text); !got) return got;
            const auto format = snapshot::formatNamed(text);
            if (!format) return invalid("--format 应为 jpg、png 或 bmp，而不是“" + text + "”。");
            parsed.format = *format;
        } else if (option == "--scale") {
            if (base::Done got = valueOf(text); !got) return got;
            const std::optional<double> scale = batch::scaleNamed(text);
            if (!scale) return invalid("--scale 应为 1 到 3 之间、最多两位小数的倍数（如 2 或 1.25），而不是“" + text + "”。");
            parsed.page.scale = *scale;
        } else if (!render && option == "--timeout") {
            if (base::Done got = valueOf(text); !got) return got;
            if (!parseCount(text, 3600, parsed.pageTimeout))
                return invalid("--timeout 应为 1 到 3600 之间的秒数，而不是“" + text + "”。");
        } else if (const std::optional<pages::Field> field = render ? pageOption(option) : std::nullopt) {
            // The value goes directly into the page's own string for that field. In batch `field`
            // is empty, so `--title` falls through to the unknown-option message below.
            if (base::Done got = valueOf(batch::valueOf(parsed.page, *field)); !got) return got;
            haveMarket |= *field == pages::Field::Market;
        } else if (option.starts_with("-") && option != "-") {
            // A lone "-" is let through as an ordinary word.
            return invalid("命令 " + command + " 没有选项 " + option + "。");
        } else {
            positional.push_back(option);
        }
        return {};
    }

    // What the command still lacks once every option is read.
    base::Done complete() {
        if (render) {
            if (!positional.empty()) return invalid("多余的参数“" + positional.front() + "”。");
            // Whether the option was given is kept apart from its text, so `--market ""` is
            // reported as an unknown market and not as a missing one.
            if (!haveMarket) return invalid("缺少 --market（velora 或 sundok）。");
            if (!pages::marketNamed(parsed.page.market))
                return invalid("平台“" + parsed.page.market + "”不认识：应为 velora 或 sundok。");
            if (!haveOutput || parsed.page.output.empty()) return invalid("缺少 -o 输出文件。");
            return {};
        }
        // Batch takes exactly one word that is no option. An output folder is not demanded, since
        // an empty one has a meaning of its own.
        if (positional.empty()) return invalid("缺少表格文件（.csv、.txt 或 .xlsx）。");
        if (positional.size() > 1) return invalid("多余的参数“" + positional[1] + "”。");
        parsed.csv = positional.front();
        return {};
    }
};

}  // namespace

base::Outcome<Arguments> parseArguments(const std::vector<std::string>& args) {
    if (args.empty()) return invalid("缺少命令。");
    if (std::optional<base::Outcome<Arguments>> info = infoCommand(args)) return std::move(*info);
    const std::string& command = args[0];
    if (command != "render" && command != "batch") return invalid("未知命令“" + command + "”。可用的命令：render、batch。");
    Arguments parsed;
    const bool render = command == "render";
    parsed.action = render ? Arguments::Action::Render : Arguments::Action::Batch;
    OptionReader reader{command, render, parsed};
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> inlineValue;
        // Only words with two dashes are split, and at the first "=": `--title=a=b` gives the
        // option `--title` and the value "a=b". `-o=x` stays whole and is refused as an unknown
        // option.
        if (option.starts_with("--") && option.find('=') != std::string::npos) {
            inlineValue = option.substr(option.find('=') + 1);
            option = option.substr(0, option.find('='));
        }
        // --help anywhere asks for the command's help, whatever else is there.
        if (option == "--help" || option == "-h") {
            parsed.action = Arguments::Action::Help;
            parsed.helpTopic = command;
            return parsed;
        }
        const base::Done read = reader.read(option, inlineValue.has_value(), [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            // Moves the loop's own index, so the value is not read again as an option. It is taken
            // as it stands, even when it starts with a dash.
            return args[++i];
        });
        if (!read) return read.problem();
    }
    if (const base::Done complete = reader.complete(); !complete) return complete.problem();
    return parsed;
}

}  // namespace cli
