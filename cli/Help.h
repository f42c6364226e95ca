#pragma once
// What `mockshot --help` says, as contents that the terminal's help and the
// manual page are both laid out from, in Chinese (what the program prints) and
// in English (the English manual).

#include <string>
#include <vector>

namespace cli {

enum class Language { Chinese, English };

// An option and what it does. An option with no words of its own is one of a
// group laid out side by side; a row without flags continues the rows above it.
struct HelpOption {
    std::string flags;  // "-o, --output 文件"
    std::string text;
};

// Lines that end inside a paragraph are where the terminal's text breaks it.
struct HelpCommand {
    std::string name;                  // "render", "batch"
    std::string usage;                 // "mockshot render --market …"
    std::vector<std::string> about;    // paragraphs before the options; one indented is a list's line
    std::vector<HelpOption> options;
    std::vector<std::string> after;    // paragraphs after the options
};

struct HelpContents {
    std::string summary;               // what the program is, in a line
    std::string usageWord;             // "用法："
    std::string opensWindows;          // what `mockshot` alone does
    std::string showsHelp, showsVersion;
    std::vector<HelpCommand> commands;
    std::vector<std::string> closing;  // paragraphs: the exit codes, and the windows
};

HelpContents helpContents(Language language);

// The terminal's help: `topic` is "", "render" or "batch".
std::string helpText(const std::string& topic, Language language = Language::Chinese);

}  // namespace cli
