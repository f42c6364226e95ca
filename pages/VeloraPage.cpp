/*
 * Builds the definition of the Velora page once and hands out that one object. The canvas holds
 * the template art and is the parent of the other controls. Labels listed in page.fields get their
 * figures when the window is created, while the others keep the text of the table. A press on the
 * canvas saves the page, and the commands shared with other pages are appended to its events.
 */
#include "pages/PageDef.h"
#include "pages/Templates.h"

namespace pages {

using gui::ControlKind;
using gui::HAlign;

static const gui::FontDef kYaHei14Bold{"微软雅黑", 14, 700};
// Shared by 积分, 评价 and 售出, so a change here alters three figures at once.
static const gui::FontDef kYaHei16Bold{"微软雅黑", 16, 700};

// Runs inside the initialisation of veloraPage()'s static. It may take that function's address but
// must not call it before returning.
static PageDef makeVelora() {
    PageDef page;
    // A reference into page, not a copy. 透明标签1 and 品牌 below have no row in page.fields, so their
    // texts are final; the other labels' texts are samples that fillPage overwrites.
    gui::WindowDef& w = page.window;
    w.name = "PageWindowVelora";
    w.caption = "Velora商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)";
    w.outerWidth = 1000;
    w.outerHeight = 600;
    // Rows of one parent are in stacking order: the first lies on top.
    w.controls = {
        {.name = "画板_velora", .kind = ControlKind::DrawPanel, .x = 8, .y = 8, .width = 982, .height = 507,
         .picture = templateJpeg("velora.jpg"), .picture2x = templateJpeg("velora@2x.jpg"),
         .picture3x = templateJpeg("velora@3x.jpg")},
        {.name = "通用对话框1", .kind = ControlKind::CommonDlg, .parent = "画板_velora"},
        {.name = "透明标签1", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 400, .y = 128, .width = 352,
         .height = 16, .text = "温馨说明：Dovrek独家提供,酷炫狂拽叼炸天，低调奢华有内涵", .color = {255, 128, 0}},
        {.name = "品牌", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 150, .y = 35, .width = 72,
         .height = 16, .text = "Velora", .font = kYaHei14Bold, .color = {0, 0, 0}, .align = HAlign::Centre},
        {.name = "图片", .kind = ControlKind::PicBox, .parent = "画板_velora", .x = 9, .y = 68, .width = 357, .height = 377},
        {.name = "积分", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 822, .y = 157, .width = 96,
         .height = 24, .text = "6666", .font = kYaHei16Bold, .color = {0, 128, 0}, .align = HAlign::Centre},
        {.name = "评价", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 633, .y = 160, .width = 96,
         .height = 16, .text = "023", .font = kYaHei16Bold, .color = {0, 96, 192}, .align = HAlign::Centre},
        {.name = "售出", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 456, .y = 157, .width = 72,
         .height = 24, .text = "88888", .font = kYaHei16Bold, .color = {255, 128, 64}, .align = HAlign::Centre},
        {.name = "价格", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 498, .y = 72, .width = 462,
         .height = 43, .text = "136.00", .font = {"微软雅黑", 45, 700}, .color = {255, 255, 255}},
        {.name = "标题", .kind = ControlKind::TransLabel, .parent = "画板_velora", .x = 390, .y = 21, .width = 584,
         .height = 40, .text = "我只是想测试一下这个标签而已！", .font = {"微软雅黑", 24, 700}, .color = {0, 0, 0}},
    };
    // Both handlers fetch the page anew through veloraPage() and capture nothing, so they don't
    // depend on the local page, which is gone once this function returns.
    w.events = {
        {.kind = gui::EventKind::Created, .handler = [](const gui::EventArgs&) { fillPage(veloraPage()); }},
        {"画板_velora", gui::EventKind::LeftPressed,
         [](const gui::EventArgs&) { savePage(veloraPage()); }},
    };
    for (gui::EventBinding& command : pageCommands(&veloraPage)) w.events.push_back(std::move(command));
    // The stock field is not shown on this page; the bonus points are the transactions.
    page.fields = {{"标题", Field::Title},   {"价格", Field::Price}, {"售出", Field::Sales},
                   {"评价", Field::Reviews}, {"积分", Field::Deals}};
    // These three names must match rows of w.controls: the picture box that fillPicture writes to,
    // the canvas that is saved or copied, and the dialog that savePage passes on.
    page.pictureBox = "图片";
    page.canvas = "画板_velora";
    page.saveDialog = "通用对话框1";
    return page;
}

// The first call builds the page; later calls return the same object, whose address stays the same
// for the whole run.
const PageDef& veloraPage() {
    static const PageDef page = makeVelora();
    return page;
}

}  // namespace pages
