/*
 * Builds the table that describes the start window: its controls, the Tab order, the first focus
 * and the event bindings. The handlers hold no logic of their own and pass each event on to a
 * function of InputCommands, which reads the window's state back by control name. Those names are
 * therefore the link between everything here: parents, Tab order, bindings and the command code
 * all use the same strings, so a renamed control must be renamed in each of them. The table is
 * made once, on first request, and handed out read-only.
 */
#include "input/InputWindowDef.h"

#include "gui/Services.h"
#include "input/InputCommands.h"
#include "pages/PageFields.h"

namespace input {

using gui::ControlDef;
using gui::ControlKind;
using gui::HAlign;

// The order of the controls matters where they overlap. 标签5 spans y 181 to 196 and 分组框1 ends at
// 192 (3 + 189), so the label is listed before the group box to lie on top of its lower edge. The
// length limits of 编辑框4 and 编辑框6 come from pages::fieldInfo, so a limit changed there reaches the
// boxes without an edit here.
static gui::WindowDef makeDefinition() {
    gui::WindowDef w;
    // Must equal kWindow in InputCommands.cpp, the name under which the commands read and write
    // this window's controls.
    w.name = "InputWindow";
    w.caption = "Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek";
    w.outerWidth = 475;
    w.outerHeight = 221;

    // Rows of one parent are in stacking order: the first lies on top.
    w.controls = {
        // Children of the window.
        {.name = "标签5", .kind = ControlKind::Label, .x = 191, .y = 181, .width = 86, .height = 15,
         .text = "Dovrek 出品", .align = HAlign::Centre, .paintsBackground = true},
        {.name = "编辑框2", .kind = ControlKind::EditBox, .x = 55, .y = 77, .width = 73, .height = 22},
        {.name = "编辑框1", .kind = ControlKind::EditBox, .x = 56, .y = 44, .width = 375, .height = 22},
        {.name = "编辑框5", .kind = ControlKind::EditBox, .x = 376, .y = 81, .width = 56, .height = 22},
        {.name = "编辑框4", .kind = ControlKind::EditBox, .x = 280, .y = 80, .width = 48, .height = 22,
         .maxLength = pages::fieldInfo(pages::Field::Deals).limit},
        {.name = "编辑框3", .kind = ControlKind::EditBox, .x = 176, .y = 79, .width = 56, .height = 22},
        {.name = "标签4", .kind = ControlKind::Label, .x = 138, .y = 78, .width = 32, .height = 24, .text = "销量："},
        {.name = "标签3", .kind = ControlKind::Label, .x = 242, .y = 80, .width = 32, .height = 24, .text = "交易："},
        {.name = "标签2", .kind = ControlKind::Label, .x = 20, .y = 78, .width = 32, .height = 24, .text = "价格："},
        {.name = "分组框1", .kind = ControlKind::GroupBox, .x = 6, .y = 3, .width = 456, .height = 189},

        // Children of the group box.
        {.name = "通用对话框1", .kind = ControlKind::CommonDlg, .parent = "分组框1"},
        {.name = "按钮2", .kind = ControlKind::Button, .parent = "分组框1", .x = 2, .y = 141, .width = 448, .height = 32,
         .text = "马上生成！"},
        {.name = "按钮1", .kind = ControlKind::Button, .parent = "分组框1", .x = 176, .y = 111, .width = 120,
         .height = 24, .text = "加载图片"},
        {.name = "标签8", .kind = ControlKind::Label, .parent = "分组框1", .x = 138, .y = 115, .width = 32, .height = 16,
         .text = "图片："},
        {.name = "编辑框6", .kind = ControlKind::EditBox, .parent = "分组框1", .x = 50, .y = 108, .width = 72,
         .height = 24, .maxLength = pages::fieldInfo(pages::Field::Stock).limit},
        {.name = "标签7", .kind = ControlKind::Label, .parent = "分组框1", .x = 15, .y = 110, .width = 32, .height = 24,
         .text = "库存："},
        {.name = "标签6", .kind = ControlKind::Label, .parent = "分组框1", .x = 331, .y = 82, .width = 34, .height = 16,
         .text = "评价："},
        {.name = "选择框3", .kind = ControlKind::CheckBox, .parent = "分组框1", .x = 370, .y = 14, .width = 76,
         .height = 24, .text = "实时预览"},
        {.name = "选择框2", .kind = ControlKind::CheckBox, .parent = "分组框1", .x = 74, .y = 14, .width = 56,
         .height = 24, .text = "Velora"},
        {.name = "选择框1", .kind = ControlKind::CheckBox, .parent = "分组框1", .x = 18, .y = 13, .width = 56,
         .height = 24, .text = "Sundok", .checked = true},
        {.name = "标签1", .kind = ControlKind::Label, .parent = "分组框1", .x = 15, .y = 44, .width = 32, .height = 16,
         .text = "标题："},
    };
    // The preview's box comes last: the walk from the figures to 马上生成！ stays as it was.
    w.tabOrder = {"编辑框3", "编辑框4", "编辑框5", "选择框1", "选择框2", "编辑框1", "编辑框2", "编辑框6", "按钮1", "按钮2",
                  "选择框3"};
    // Also the head of tabOrder, so the first Tab goes on to 编辑框4.
    w.firstFocus = "编辑框3";
    // A binding that names no control belongs to the window itself. 按钮1 is bound twice, for its
    // click and for its menu. This assignment sets the whole list, so the loop that appends the
    // Changed bindings has to come after it.
    w.events = {
        {.control = "", .kind = gui::EventKind::Created, .handler = [](const gui::EventArgs&) { windowCreated(); }},
        {"选择框1", gui::EventKind::Clicked, [](const gui::EventArgs&) { sundokClicked(); }},
        {"选择框2", gui::EventKind::Clicked, [](const gui::EventArgs&) { veloraClicked(); }},
        {"按钮1", gui::EventKind::Clicked, [](const gui::EventArgs&) { loadPictureClicked(); }},
        {"按钮2", gui::EventKind::Clicked, [](const gui::EventArgs&) { generateClicked(); }},
        {"选择框3", gui::EventKind::Clicked, [](const gui::EventArgs&) { previewClicked(); }},
        {.kind = gui::EventKind::Closed, .handler = [](const gui::EventArgs&) { windowClosed(); }},
        {"按钮1", gui::EventKind::MenuAsked, [](const gui::EventArgs&) { pictureMenuAsked(); }},
        {.kind = gui::EventKind::PasteAsked, .handler = [](const gui::EventArgs&) { pastePicture(); }},
        {.kind = gui::EventKind::FilesDropped, .handler = [](const gui::EventArgs& args) { filesDropped(args.paths); }},
    };
    // Every figure typed, pasted or deleted reaches the preview.
    for (const pages::FieldInfo& field : pages::typedFields())
        w.events.push_back({field.control, gui::EventKind::Changed, [](const gui::EventArgs&) { fieldChanged(); }});
    // The list now holds the ten fixed bindings and one Changed binding for each entry of
    // pages::typedFields(). A field added there is bound by itself, but its control must also be
    // added to the table above.
    return w;
}

// The static local is built on the first call, so the page field tables are not consulted during
// static initialisation unless a caller asks that early. Later calls return the same object; code
// that needs a variation should copy it.
const gui::WindowDef& inputWindowDef() {
    static const gui::WindowDef def = makeDefinition();
    return def;
}

}  // namespace input
