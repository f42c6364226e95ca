/*
 * Builds the definition of the Sundok page once and hands out that one object. The control table,
 * the events and the field list refer to controls by name, so a renamed control must be renamed in
 * each of them. When the window is created its handler calls fillPage, which replaces the sample
 * texts with the typed figures and sets the picture. A press on the canvas saves the page.
 */
#include "pages/PageDef.h"
#include "pages/Templates.h"

namespace pages {

using gui::ControlKind;
using gui::HAlign;

static const gui::FontDef kXinSong14{"新宋体", 14, 400};

static PageDef makeSundok() {
    PageDef page;
    // w refers into page, so all that is set through it is returned with the page. The canvas
    // below spans 8 to 831 across and 8 to 374 down; 库存 at 622, 189 falls inside that area, and
    // must stay listed before it to be seen.
    gui::WindowDef& w = page.window;
    w.name = "PageWindowSundok";
    w.caption = "Sundok同款商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)";
    w.outerWidth = 843;
    w.outerHeight = 407;
    // Rows of one parent are in stacking order: the first lies on top. The stock
    // and transaction figures belong to the window and lie over the canvas.
    w.controls = {
        {.name = "库存", .kind = ControlKind::TransLabel, .x = 622, .y = 189, .width = 36, .height = 13, .text = "8888",
         .font = kXinSong14, .color = {0, 0, 0}, .align = HAlign::Centre},
        {.name = "交易", .kind = ControlKind::TransLabel, .x = 764, .y = 115, .width = 48, .height = 13, .text = "88888",
         .font = kXinSong14, .color = {255, 128, 0}, .align = HAlign::Centre},
        {.name = "画板_sundok", .kind = ControlKind::DrawPanel, .x = 8, .y = 8, .width = 823, .height = 366,
         .picture = templateJpeg("sundok.jpg"), .picture2x = templateJpeg("sundok@2x.jpg"),
         .picture3x = templateJpeg("sundok@3x.jpg")},
        {.name = "通用对话框1", .kind = ControlKind::CommonDlg, .parent = "画板_sundok"},
        {.name = "评价", .kind = ControlKind::TransLabel, .parent = "画板_sundok", .x = 549, .y = 132, .width = 33,
         .height = 16, .text = "12345", .color = {255, 128, 0}},
        {.name = "售出", .kind = ControlKind::TransLabel, .parent = "画板_sundok", .x = 616, .y = 106, .width = 48,
         .height = 13, .text = "88888", .font = kXinSong14, .color = {255, 128, 0}, .align = HAlign::Centre},
        {.name = "价格", .kind = ControlKind::TransLabel, .parent = "画板_sundok", .x = 552, .y = 40, .width = 216,
         .height = 40, .text = "139.00", .font = {"微软雅黑", 32, 700}, .color = {255, 128, 0}},
        {.name = "标题a", .kind = ControlKind::TransLabel, .parent = "画板_sundok", .x = 8, .y = 8, .width = 800,
         .height = 32, .text = "我勒个去！！！！！！！", .font = {"宋体", 20, 700}, .color = {58, 58, 58}},
        {.name = "图片", .kind = ControlKind::PicBox, .parent = "画板_sundok", .x = 9, .y = 48, .width = 463, .height = 312},
    };
    // The handlers call sundokPage() only when they run. By then the static is complete; capturing
    // the local page by reference would leave them with a dangling one.
    w.events = {
        {.kind = gui::EventKind::Created, .handler = [](const gui::EventArgs&) { fillPage(sundokPage()); }},
        {"画板_sundok", gui::EventKind::LeftPressed,
         [](const gui::EventArgs&) { savePage(sundokPage()); }},
    };
    // The list is a temporary that lives until the loop ends, so its handlers can be moved out
    // instead of copied.
    for (gui::EventBinding& command : pageCommands(&sundokPage)) w.events.push_back(std::move(command));
    // Each label of the table above has its row here; a label without one would keep its sample
    // text.
    page.fields = {{"标题a", Field::Title}, {"价格", Field::Price},     {"售出", Field::Sales},
                   {"交易", Field::Deals},  {"评价", Field::Reviews}, {"库存", Field::Stock}};
    page.pictureBox = "图片";
    page.canvas = "画板_sundok";
    page.saveDialog = "通用对话框1";
    return page;
}

// The page is built on the first call and lives until the process ends, so references to it stay
// valid.
const PageDef& sundokPage() {
    static const PageDef page = makeSundok();
    return page;
}

}  // namespace pages
