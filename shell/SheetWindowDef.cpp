/*
 * Builds the window's layout as plain data and hands out one shared read-only copy of it. The
 * table gives each control a name, kind, place and fixed text; the tab order and the first focus
 * refer back to controls by those names, so a control renamed in one place must be renamed in the
 * others. Labels without text, such as 进度 and 总结, start out blank.
 */
#include "shell/SheetWindowDef.h"

namespace shell {

using gui::ControlDef;
using gui::ControlKind;
using gui::HAlign;

namespace {

gui::WindowDef makeDefinition() {
    gui::WindowDef w;
    w.name = kSheetWindow;
    w.caption = "批量生成截图";
    w.outerWidth = 446;
    w.outerHeight = 375;
    // A stray Esc must not stop a run: 取消 and the close box do.
    w.escapeCloses = false;
    // The content spans x 12 to 428, which a moved or widened control has to keep to: the progress
    // bar ends at 12 + 416, 速度 at 216 + 212 and 取消 at 352 + 76. Check boxes are 24 high and the
    // labels before them 20, so those labels sit 2 lower to share a middle: 54 + 12 = 56 + 10 =
    // 66.
    w.controls = {
        {.name = "标签_表格", .kind = ControlKind::Label, .x = 12, .y = 12, .width = 48, .height = 16, .text = "表格："},
        {.name = "表格", .kind = ControlKind::Label, .x = 60, .y = 12, .width = 368, .height = 16},
        {.name = "标签_保存到", .kind = ControlKind::Label, .x = 12, .y = 34, .width = 48, .height = 16, .text = "保存到："},
        {.name = "保存到", .kind = ControlKind::Label, .x = 60, .y = 34, .width = 368, .height = 16},
        {.name = "标签_格式", .kind = ControlKind::Label, .x = 12, .y = 56, .width = 48, .height = 20, .text = "格式："},
        {.name = "格式_jpg", .kind = ControlKind::CheckBox, .x = 60, .y = 54, .width = 56, .height = 24, .text = "JPG"},
        {.name = "格式_png", .kind = ControlKind::CheckBox, .x = 120, .y = 54, .width = 56, .height = 24, .text = "PNG"},
        {.name = "格式_bmp", .kind = ControlKind::CheckBox, .x = 180, .y = 54, .width = 56, .height = 24, .text = "BMP"},
        {.name = "标签_倍率", .kind = ControlKind::Label, .x = 12, .y = 82, .width = 48, .height = 20, .text = "倍率："},
        {.name = "倍率_1", .kind = ControlKind::CheckBox, .x = 60, .y = 80, .width = 56, .height = 24, .text = "1 倍"},
        {.name = "倍率_2", .kind = ControlKind::CheckBox, .x = 120, .y = 80, .width = 56, .height = 24, .text = "2 倍"},
        {.name = "倍率_3", .kind = ControlKind::CheckBox, .x = 180, .y = 80, .width = 56, .height = 24, .text = "3 倍"},
        {.name = "倍率说明", .kind = ControlKind::Label, .x = 240, .y = 82, .width = 188, .height = 20,
         .text = "给手机和高分屏用的清晰截图"},
        {.name = "进度条", .kind = ControlKind::ProgressBar, .x = 12, .y = 110, .width = 416, .height = 18},
        {.name = "进度", .kind = ControlKind::Label, .x = 12, .y = 136, .width = 204, .height = 16},
        {.name = "速度", .kind = ControlKind::Label, .x = 216, .y = 136, .width = 212, .height = 16, .align = HAlign::Right},
        {.name = "标签_出错", .kind = ControlKind::Label, .x = 12, .y = 160, .width = 200, .height = 16, .text = "出错的行："},
        {.name = "出错的行", .kind = ControlKind::EditBox, .x = 12, .y = 178, .width = 416, .height = 108,
         .multiLine = true, .readOnly = true},
        {.name = "总结", .kind = ControlKind::Label, .x = 12, .y = 294, .width = 416, .height = 16},
        {.name = "打开文件夹", .kind = ControlKind::Button, .x = 12, .y = 316, .width = 96, .height = 24,
         .text = "打开文件夹"},
        {.name = "关闭", .kind = ControlKind::Button, .x = 270, .y = 316, .width = 76, .height = 24, .text = "关闭"},
        {.name = "取消", .kind = ControlKind::Button, .x = 352, .y = 316, .width = 76, .height = 24, .text = "取消"},
    };
    // Lists the check boxes, the read-only error box and the buttons, top to bottom and left to
    // right; labels and the progress bar take no input and are left out.
    w.tabOrder = {"格式_jpg", "格式_png", "格式_bmp", "倍率_1", "倍率_2", "倍率_3", "出错的行", "打开文件夹", "关闭", "取消"};
    w.firstFocus = "取消";
    return w;
}

}  // namespace

const gui::WindowDef& sheetWindowDef() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid for its callers.
    static const gui::WindowDef def = makeDefinition();
    return def;
}

}  // namespace shell
