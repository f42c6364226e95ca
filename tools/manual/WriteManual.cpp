// Writes the manual page, mockshot.1, from the contents of `mockshot --help`:
// in English, or in Chinese with `zh`. The help is the one text to keep true;
// the manual is laid out from it at every build.
//   write_manual en|zh <file>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "base/Utf8.h"
#include "cli/Help.h"

#ifndef MOCKSHOT_VERSION
#define MOCKSHOT_VERSION "0"
#endif

namespace {

using cli::HelpCommand;
using cli::HelpContents;
using cli::HelpOption;
using cli::Language;

// The headings and the few lines the help has no place for, by language.
struct Headings {
    const char* section;
    const char* name;
    const char* synopsis;
    const char* description;
    const char* commands;
    const char* exitStatus;
    const char* files;
    const char* sample;
};

const Headings kEnglish{"User Commands", "NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "EXIT STATUS", "FILES",
                        "A sample sheet to start from, with its pictures: copy the folder somewhere of your own and "
                        "open the sheet with mockshot."};
const Headings kChinese{"用户命令", "名称", "概要", "描述", "命令", "退出状态", "文件",
                        "示例表格和它的图片：把整个文件夹复制到自己的文件夹里，再用 mockshot 打开表格。"};

// Text as roff reads it: backslashes and minus signs escaped. Chinese has no
// spaces to break a line at, so a line may break after any CJK character (all
// of them are written in three bytes or more, and only they are here), as
// Chinese is broken: never after an opening bracket or quote, nor before a
// closing one or a comma or stop.
std::string escaped(const std::string& text) {
    static const std::string kOpening = "（“‘《【「", kClosing = "）”’》】」，。、；：！？…";
    auto lengthAt = [&](std::size_t i) { return std::max<std::size_t>(1, base::utf8At(text, i).length); };
    auto among = [&](std::size_t i, const std::string& set) {
        return i < text.size() && set.find(text.substr(i, lengthAt(i))) != std::string::npos;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = lengthAt(i);
        if (text[i] == '\\') out += "\\e";
        else if (text[i] == '-') out += "\\-";
        else out += text.substr(i, length);
        if (length >= 3 && !among(i, kOpening) && !among(i + length, kClosing)) out += "\\:";
        i += length;
    }
    return out;
}

// A line of text that never starts as a request would.
std::string roff(const std::string& text) { return "\\&" + escaped(text); }

// A paragraph's lines joined where the terminal broke them: Chinese runs on,
// English takes a space.
std::string joined(const std::string& paragraph, Language language) {
    std::string out;
    for (const char c : paragraph) {
        if (c == '\n') out += language == Language::English ? " " : "";
        else out += c;
    }
    return out;
}

std::string paragraph(const std::string& text, Language language) {
    // An indented paragraph is a list, line for line.
    if (text.rfind("  ", 0) == 0) {
        std::string lines;
        std::size_t start = 0;
        for (std::size_t end; start <= text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::size_t first = text.find_first_not_of(' ', start);
            lines += roff(text.substr(first, end - first)) + "\n.br\n";
        }
        return ".RS 4\n" + lines + ".RE\n";
    }
    return ".PP\n" + roff(joined(text, language)) + "\n";
}

// "-o, --output FILE": the flags bold, what they take as they stand.
std::string flagsTag(const std::string& flags) {
    std::string tag;
    std::size_t start = 0;
    while (start < flags.size()) {
        std::size_t end = flags.find(' ', start);
        if (end == std::string::npos) end = flags.size();
        const std::string word = flags.substr(start, end - start);
        tag += (start ? " " : "") + (word[0] == '-' ? "\\fB" + escaped(word) + "\\fR" : escaped(word));
        start = end + 1;
    }
    return tag;
}

std::string options(const std::vector<HelpOption>& all) {
    std::string out, group;
    for (const HelpOption& o : all) {
        if (o.text.empty()) {  // one of a group: listed on one tag, its words follow
            group += (group.empty() ? "" : ", ") + flagsTag(o.flags);
            continue;
        }
        if (o.flags.empty()) {
            out += ".TP\n" + group + "\n" + roff(o.text) + "\n";
            group.clear();
            continue;
        }
        out += ".TP\n" + flagsTag(o.flags) + "\n" + roff(o.text) + "\n";
    }
    return out;
}

std::string command(const HelpCommand& c, Language language) {
    std::string out = ".SS \"" + roff(c.usage) + "\"\n";
    for (const std::string& p : c.about) out += paragraph(p, language);
    out += options(c.options);
    for (const std::string& p : c.after) out += paragraph(p, language);
    return out;
}

std::string manual(Language language) {
    const HelpContents help = cli::helpContents(language);
    const Headings& h = language == Language::English ? kEnglish : kChinese;
    std::string out = ".\\\" Laid out from mockshot --help by tools/manual at build time.\n";
    out += ".TH MOCKSHOT 1 \"\" \"mockshot " MOCKSHOT_VERSION "\" \"" + std::string(h.section) + "\"\n";
    // Options and paths are not to be hyphenated, nor spaces stretched round them.
    out += ".nh\n.ad l\n";
    out += ".SH " + std::string(h.name) + "\nmockshot \\- " + roff(help.summary) + "\n";
    out += ".SH " + std::string(h.synopsis) + "\n.B mockshot\n";
    for (const HelpCommand& c : help.commands) out += ".br\n" + roff(c.usage) + "\n";
    out += ".br\n" + roff("mockshot --help [render|batch]") + "\n.br\n" + roff("mockshot --version") + "\n";
    out += ".SH " + std::string(h.description) + "\n" + roff(joined(help.closing.back(), language)) + "\n";
    out += ".SH " + std::string(h.commands) + "\n";
    for (const HelpCommand& c : help.commands) out += command(c, language);
    out += ".SH " + std::string(h.exitStatus) + "\n" + roff(joined(help.closing.front(), language)) + "\n";
    out += ".SH " + std::string(h.files) + "\n.TP\n.I /usr/share/doc/mockshot/示例/\n" + roff(h.sample) + "\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string language = argc == 3 ? argv[1] : "";
    if (language != "en" && language != "zh") {
        std::fprintf(stderr, "usage: write_manual en|zh <file>\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << manual(language == "en" ? Language::English : Language::Chinese);
    if (!out.flush()) {
        std::fprintf(stderr, "write_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
