#include "cli/Help.h"

#include "batch/PageWorkers.h"
#include "cli/Progress.h"
#include "pages/PageFields.h"

#ifndef MOCKSHOT_VERSION
#define MOCKSHOT_VERSION "0"
#endif

namespace cli {

namespace {

using pages::Field;
using pages::fieldInfo;

// "text" followed by spaces to `columns` on a terminal.
std::string padded(const std::string& text, int columns) {
    return text + std::string(static_cast<std::size_t>(std::max(1, columns - displayWidth(text))), ' ');
}

// "  --market 平台      velora 或 sundok（必填）": a field's option, its label and what it says of it.
std::string optionLine(Field field, const std::string& value) {
    const pages::FieldInfo& f = fieldInfo(field);
    return "  " + padded("--" + std::string(f.key) + " " + value, 19) + f.help + "\n";
}

// The typed figures, three to a line, as the input window lists its boxes.
std::string figureLines() {
    std::string lines;
    int column = 0;
    for (const pages::FieldInfo& f : pages::typedFields()) {
        const std::string option = "--" + std::string(f.key) + " " + f.label;
        lines += (column == 0 ? "  " : "") + (column == 2 ? option + "\n" : padded(option, 19 - column));
        column = (column + 1) % 3;
    }
    std::string limited;
    for (const pages::FieldInfo& f : pages::typedFields())
        if (f.limit > 0) limited += (limited.empty() ? "" : "和") + std::string(f.label);
    return lines + "                     与输入窗口的输入框相同：" + limited + "最多 " +
           std::to_string(fieldInfo(Field::Stock).limit) + " 个字符，多出的部分截掉并提示。\n";
}

}  // namespace

std::string helpText(const std::string& topic) {
    const std::string render =
        "mockshot render --market velora|sundok [字段…] [--picture 图片] -o 输出文件 [--force]\n"
        "  不打开窗口，生成一页并保存，与在页面窗口中点击保存得到的文件完全相同。\n" +
        optionLine(Field::Market, "平台") + figureLines() + optionLine(Field::Picture, "文件") +
        "  " + padded("-o, --output 文件", 19) + fieldInfo(Field::Output).help + "\n"
        "  --force            替换已有的文件（默认不替换）\n";
    const std::string batch =
        "mockshot batch 表格 [-o 输出文件夹] [--format jpg|png|bmp] [--sheet 工作表] [--jobs N] [--timeout 秒] [--force]\n"
        "  表格的每一行生成一页。第一行是列名，顺序随意：\n"
        "    " + pages::fieldKeys() + "\n"
        "    或 " + pages::fieldLabels() + "\n"
        "  只有 market（平台）列必须有；图片路径相对于表格所在的文件夹；输出名是 -o 文件夹里的\n"
        "  相对路径（不能是绝对路径，不能含 .. 或控制字符），没写输出名的行存为“行号.jpg”。\n"
        "  图片可以是 JPEG、PNG、WebP、GIF、BMP、ICO、CUR 或 PCX。\n"
        "  表格可以是 CSV（UTF-8 或 GBK 编码）、制表符分隔的文本、Unicode 文本（UTF-16）\n"
        "  或 Excel 工作簿（.xlsx、.xlsm）。\n"
        "  -o, --output 文件夹  输出文件夹，没有时自动创建（默认为当前文件夹）\n"
        "  --format 格式        输出名没写 .jpg、.png 或 .bmp 的页面存成的格式（默认 jpg）\n"
        "  --sheet 名称         读工作簿里的这张工作表（默认第一张）\n"
        "  -j, --jobs N         同时生成的页数（默认每个处理器一页）\n"
        "  --timeout 秒         一页最多等多少秒，超时的那一行报错，其他行照常（默认 " +
        std::to_string(batch::PageWorkers::kPageDeadline.count() / 1000) + "）\n"
        "  --force              替换已有的文件（默认不替换，该行报错）\n"
        "  出错的行会报出行号和原因，其他行照常生成。\n";
    const std::string tail =
        "\n退出码：0 全部生成；1 有页面没有生成；2 命令或表格有误。\n"
        "不带参数运行 mockshot 则打开图形界面。\n";
    if (topic == "render") return "用法：" + render + tail;
    if (topic == "batch") return "用法：" + batch + tail;
    return "mockshot " MOCKSHOT_VERSION " — 商品页面截图生成工具（Velora / Sundok）\n\n"
           "用法：\n  mockshot                 打开图形界面\n  " +
           render + "\n  " + batch +
           "\n  mockshot --help [render|batch]   显示帮助\n  mockshot --version               显示版本\n" + tail;
}

}  // namespace cli
