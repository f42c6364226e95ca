/*
 * Builds the help in Chinese and English and lays it out for a terminal. words() holds the
 * sentences of each language; renderCommand() and batchCommand() join them with what the table of
 * page fields says, and helpContents() returns the result before columns and indents are applied.
 * helpText() starts from those contents and adds the layout through commandText(). An option's
 * empty flags or empty text decides how optionLines() places it, so the code that builds the
 * options and the code that lays them out have to agree on that.
 */
#include "cli/Help.h"

#include <algorithm>
#include <cctype>

#include "batch/PageWorkers.h"
#include "cli/Progress.h"
#include "pages/PageFields.h"

#ifndef MOCKSHOT_VERSION
// Has to be a string literal, since helpText() joins it to the literals on either side of it at
// compile time.
#define MOCKSHOT_VERSION "0"
#endif

namespace cli {

namespace {

using pages::Field;
using pages::fieldInfo;

// The words of each language, where the contents differ by more than a field's.
struct Words {
    // Both tables in words() fill these members by position. Nearly all are const char*, so a
    // member added or moved here but not in both tables can still compile, with the sentences
    // after it under the wrong names.
    const char* summary;
    const char* usage;
    const char* opensWindows;
    const char* showsHelp;
    const char* showsVersion;
    const char* renderUsage;
    const char* renderAbout;
    const char* market;
    const char* file;
    // This and the pieces below are put around names and a number in renderCommand(), so they
    // carry their own spaces: with a limit of 50 the English reads " at most 50 characters each".
    const char* sameAsTheWindow;  // before the fields that take a limited number of characters
    const char* limitAfter;       // before the limit
    const char* limitUnit;        // after it
    const char* andWord;
    const char* forceRender;
    const char* scaleValue;
    const char* scale;
    const char* batchUsage;
    // Each entry goes through paragraphLines() on its own. The entry with the column names starts
    // with two spaces, and so does the line after its break, so with the indent added there both
    // stand four columns in.
    std::vector<std::string> batchAbout;
    const char* folder;  // what -o, --format, --sheet and --timeout take
    const char* formatValue;
    const char* sheetName;
    const char* seconds;
    const char* outFolder;
    const char* format;
    const char* sheet;
    const char* jobs;
    // The bracket opened at the end of this text is closed in timeoutUnit; batchCommand() puts the
    // number between them.
    const char* timeout;  // before the default deadline's seconds
    const char* timeoutUnit;
    const char* forceBatch;
    const char* batchAfter;
    std::vector<std::string> closing;
};

// Both tables are built on the first call, whichever language is asked for, and kept, so the
// reference stays good after the return. As globals they would call pages::fieldKeys() and
// pages::fieldLabels() before main, when the globals of another source file may not be set up yet.
const Words& words(Language language) {
    static const Words chinese{
        "商品页面截图生成工具（Velora / Sundok）",
        "用法：",
        "打开图形界面",
        "显示帮助",
        "显示版本",
        "mockshot render --market velora|sundok [字段…] [--picture 图片] -o 输出文件 [--scale 倍数] [--force]",
        "不打开窗口，生成一页并保存，与在页面窗口中点击保存得到的文件完全相同。",
        "平台",
        "文件",
        "与输入窗口的输入框相同：",
        "最多 ",
        " 个字符，多出的部分截掉并提示。",
        "和",
        "替换已有的文件（默认不替换）",
        "倍数",
        "整页按倍数重新画大，1 到 3，最多两位小数，如 2 或 1.25（默认 1）：给手机和高分屏用的清晰截图",
        "mockshot batch 表格 [-o 输出文件夹] [--format jpg|png|bmp] [--scale 倍数] [--sheet 工作表] [--jobs N] [--timeout 秒] [--force]",
        {"表格的每一行生成一页。表头是第一个写了两个以上列名的行（上面可以有标题或说明），\n"
         "列名顺序随意：",
         "  " + pages::fieldKeys() + "\n  或 " + pages::fieldLabels(),
         "只有 market（平台）列必须有；图片路径相对于表格所在的文件夹；输出名是 -o 文件夹里的\n"
         "相对路径（不能是绝对路径，不能含 .. 或控制字符），没写输出名的行存为“行号.jpg”。\n"
         "图片可以是 JPEG、PNG、WebP、GIF、BMP、ICO、CUR 或 PCX。\n"
         "表格可以是 CSV（UTF-8 或 GBK 编码）、制表符分隔的文本、Unicode 文本（UTF-16）\n"
         "或 Excel 工作簿（.xlsx、.xlsm）。"},
        "文件夹",
        "格式",
        "名称",
        "秒",
        "输出文件夹，没有时自动创建（默认为当前文件夹）",
        "输出名没写 .jpg、.png 或 .bmp 的页面存成的格式（默认 jpg）",
        "读工作簿里的这张工作表（默认第一张）",
        "同时生成的页数（默认每个处理器一页）",
        "一页最多等多少秒，超时的那一行报错，其他行照常（默认 ",
        "）",
        "替换已有的文件（默认不替换，该行报错）",
        "出错的行会报出行号和原因，其他行照常生成；磁盘满了或输出文件夹不能再写时，不再开始新的页面，\n"
        "余下的行在一行里报出。",
        {"退出码：0 全部生成；1 有页面没有生成（包括按一次 Ctrl+C 停下）；2 命令或表格有误；再按一次 Ctrl+C\n"
         "立即结束时是系统给的退出码（Linux 上是 130）。",
         "不带参数运行 mockshot 则打开图形界面。"},
    };
    static const Words english{
        "makes mock screenshots of Velora and Sundok product pages",
        "Usage:",
        "opens the windows",
        "shows this help",
        "shows the version",
        "mockshot render --market velora|sundok [FIELD…] [--picture PICTURE] -o FILE [--force]",
        "Makes one page without a window and saves it: the same file as a click on the page window saves.",
        "MARKET",
        "FILE",
        "As in the input window's boxes: ",
        " at most ",
        " characters each; a longer value is cut, and said so.",
        " and ",
        "replace a file that is there (kept by default)",
        "SCALE",
        "the page drawn afresh 1 to 3 times as large, in hundredths at the finest, say 2 or 1.25 (1 by default): sharp for phones and dense screens",
        "mockshot batch SHEET [-o FOLDER] [--format jpg|png|bmp] [--scale SCALE] [--sheet NAME] [--jobs N] [--timeout SECONDS] [--force]",
        {"Makes a page of each row of the sheet. The header is the first row that names two known\n"
         "columns (a title or notes may stand above it); the columns come in any order:",
         "  " + pages::fieldKeys() + "\n  or " + pages::fieldLabels(),
         "Only market is required. A picture is relative to the sheet's folder; an output is a\n"
         "relative path in the -o folder (no absolute path, no .., no control character); a row\n"
         "without one is saved as its row number (\"4.jpg\").\n"
         "Pictures: JPEG, PNG, WebP, GIF, BMP, ICO, CUR or PCX.\n"
         "Sheets: CSV (UTF-8 or GBK), tab-separated text, Unicode text (UTF-16) or an Excel\n"
         "workbook (.xlsx, .xlsm)."},
        "FOLDER",
        "FORMAT",
        "NAME",
        "SECONDS",
        "the folder of the pages, made if missing (the current folder by default)",
        "the type of the pages whose outputs name none of .jpg, .png, .bmp (jpg by default)",
        "read this sheet of the workbook (the first by default)",
        "pages made at once (one for each processor by default)",
        "seconds a page may take; a row that takes longer fails, the others go on (",
        " by default)",
        "replace files that are there (by default such a row fails)",
        "A row that fails is reported with its number and why; every other row is still made. A full disk,\n"
        "or an output folder that can no longer be written, ends the run: the rows left are said in one line.",
        {"Exit codes: 0 all made; 1 a page was not made (a batch stopped by Ctrl+C too); 2 the command or\n"
         "the sheet is wrong; a second Ctrl+C ends at once, with the system's code for it (130 on Linux).",
         "Without arguments, mockshot opens its windows."},
    };
    return language == Language::English ? english : chinese;
}

// What the help says of a field: its own words in the table, in either language.
std::string fieldHelp(Field field, Language language) {
    const pages::FieldInfo& f = fieldInfo(field);
    return language == Language::English ? f.helpEnglish : f.help;
}

// Works byte by byte, so it is meant for ASCII such as the field keys: "title" becomes "TITLE".
// The lambda takes unsigned char because std::toupper is undefined for a negative char.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

HelpCommand renderCommand(Language language) {
    const Words& w = words(language);
    // Options start empty and are pushed below in the order they are printed; the last list, the
    // paragraphs after them, stays empty for this command.
    HelpCommand c{"render", w.renderUsage, {w.renderAbout}, {}, {}};
    c.options.push_back({"--market " + std::string(w.market), fieldHelp(Field::Market, language)});
    // The typed figures, as the input window lists its boxes, then what limits them.
    std::string limited;
    // The empty text marks each of these as a cell of a group, which optionLines() sets three to a
    // line.
    for (const pages::FieldInfo& f : pages::typedFields()) {
        c.options.push_back({"--" + std::string(f.key) + " " + (language == Language::English ? upper(f.key) : f.label), ""});
        // A limit of 0 means the field has none and is not named. The word goes before each name
        // but the first, so two names read "a and b" and three "a and b and c".
        if (f.limit > 0) limited += std::string(limited.empty() ? "" : w.andWord) + (language == Language::English ? f.key : f.label);
    }
    // Empty flags put this sentence under the words column, right after the group it explains. It
    // gives one number for all the names in it, taken from Stock, so it holds as long as the
    // limited fields share that limit.
    c.options.push_back({"", w.sameAsTheWindow + limited + w.limitAfter + std::to_string(fieldInfo(Field::Stock).limit) +
                                 w.limitUnit});
    c.options.push_back({"--picture " + std::string(w.file), fieldHelp(Field::Picture, language)});
    c.options.push_back({"-o, --output " + std::string(w.file), fieldHelp(Field::Output, language)});
    c.options.push_back({"--scale " + std::string(w.scaleValue), w.scale});
    c.options.push_back({"--force", w.forceRender});
    return c;
}

HelpCommand batchCommand(Language language) {
    const Words& w = words(language);
    // Taken from the constant the workers use, so the help follows when the default changes. The
    // division turns milliseconds into whole seconds and drops the rest: 1500 would read 1.
    const std::string deadline = std::to_string(batch::PageWorkers::kPageDeadline.count() / 1000);
    return {"batch",
            w.batchUsage,
            w.batchAbout,
            {{"-o, --output " + std::string(w.folder), w.outFolder},
             {"--format " + std::string(w.formatValue), w.format},
             {"--scale " + std::string(w.scaleValue), w.scale},
             {"--sheet " + std::string(w.sheetName), w.sheet},
             {"-j, --jobs N", w.jobs},
             {"--timeout " + std::string(w.seconds), w.timeout + deadline + w.timeoutUnit},
             {"--force", w.forceBatch}},
            {w.batchAfter}};
}

// "text" followed by spaces to `columns` on a terminal.
std::string padded(const std::string& text, int columns) {
    // Measured with displayWidth() and not size(), because a Chinese character's bytes in UTF-8
    // are not its columns on the screen. At least one space is added, which keeps text wider than
    // the column apart from what follows; a negative count cast to size_t would be enormous.
    return text + std::string(static_cast<std::size_t>(std::max(1, columns - displayWidth(text))), ' ');
}

// Each line of a paragraph, indented under the command.
std::string paragraphLines(const std::string& paragraph) {
    std::string lines;
    std::size_t start = 0;
    for (std::size_t end; (end = paragraph.find('\n', start)) != std::string::npos; start = end + 1)
        lines += "  " + paragraph.substr(start, end - start) + "\n";
    // What follows the last break, or the whole paragraph when there is none, gets its indent and
    // line end here.
    return lines + "  " + paragraph.substr(start) + "\n";
}

// The options in two columns; a group without words, three to a line; a row
// without flags under the words.
std::string optionLines(const std::vector<HelpOption>& options) {
    // Where the words start: the widest flags that have words beside them, plus two. If "--picture
    // FILE", 14 wide, is the widest, the column is 16 and "--force" gets nine spaces. Group cells
    // are left out, so a long one does not push the words to the right.
    int column = 0;
    for (const HelpOption& o : options)
        if (!o.flags.empty() && !o.text.empty()) column = std::max(column, displayWidth(o.flags) + 2);
    std::string lines;
    int inGroup = 0;
    for (const HelpOption& o : options) {
        if (o.text.empty()) {
            // The first cell is padded to the column, the second to one less, and the third ends
            // the line. With a column of 16 and the indent of two, cells start at 2, 18 and 33; a
            // cell that is too wide moves those after it.
            lines += (inGroup == 0 ? "  " : "") + (inGroup == 2 ? o.flags + "\n" : padded(o.flags, column - inGroup));
            inGroup = (inGroup + 1) % 3;
            continue;
        }
        // Ends a group line that has one or two cells before a row with words begins. After a full
        // line of three, inGroup is back at 0 and no blank line appears. The comma keeps both
        // assignments under the if.
        if (inGroup != 0) lines += "\n", inGroup = 0;
        lines += "  " + (o.flags.empty() ? std::string(static_cast<std::size_t>(column), ' ') : padded(o.flags, column)) +
                 o.text + "\n";
    }
    return lines;
}

// The usage line gets no indent here, because helpText() puts something different before it for
// one command and for the whole help.
std::string commandText(const HelpCommand& c) {
    std::string text = c.usage + "\n";
    for (const std::string& p : c.about) text += paragraphLines(p);
    text += optionLines(c.options);
    for (const std::string& p : c.after) text += paragraphLines(p);
    return text;
}

}  // namespace

// The members are given in the order HelpContents declares them. The texts are copied into
// strings, so a caller may change its contents without touching the tables.
HelpContents helpContents(Language language) {
    const Words& w = words(language);
    return {w.summary,
            w.usage,
            w.opensWindows,
            w.showsHelp,
            w.showsVersion,
            {renderCommand(language), batchCommand(language)},
            w.closing};
}

// A topic that is no command's name, the empty one included, falls through the loop to the whole
// help instead of failing.
std::string helpText(const std::string& topic, Language language) {
    const HelpContents help = helpContents(language);
    // Starts with a line break, so a blank line stands before the closing paragraphs in both forms
    // of the help.
    std::string tail = "\n";
    for (const std::string& paragraph : help.closing) tail += paragraph + "\n";
    for (const HelpCommand& c : help.commands)
        if (c.name == topic) return help.usageWord + commandText(c) + tail;
    std::string text = "mockshot " MOCKSHOT_VERSION " — " + help.summary + "\n\n" + help.usageWord + "\n  " +
                       padded("mockshot", 25) + help.opensWindows + "\n";
    // The two spaces indent the usage line alone, as commandText() indents the rest itself; the
    // extra line break leaves a blank line after each command.
    for (const HelpCommand& c : help.commands) text += "  " + commandText(c) + "\n";
    return text + "  " + padded("mockshot --help [render|batch]", 33) + help.showsHelp + "\n  " +
           padded("mockshot --version", 33) + help.showsVersion + "\n" + tail;
}

}  // namespace cli
