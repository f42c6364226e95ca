#pragma once
// A page window: its definition, and which typed field fills which of its
// labels, in the order they are filled.

#include <functional>
#include <string>
#include <vector>

#include "base/Outcome.h"
#include "gui/WindowDef.h"
#include "pages/PageFields.h"

namespace pages {

struct FieldSource {
    std::string label;  // a transparent label of the page
    Field field;        // the typed figure it shows
};

struct PageDef {
    gui::WindowDef window;
    std::vector<FieldSource> fields;
    std::string pictureBox;
    std::string canvas;      // a press on its bare parts saves it
    std::string saveDialog;
};

const PageDef& veloraPage();
const PageDef& sundokPage();

// Where a page takes its typed figures from as it fills: the input window's
// edit boxes while that window is open, or the values a command was given, cut
// as those boxes cut (gui::cutToEditLimit). Set by whichever opens pages; a
// page without a source shows its labels empty.
using FigureSource = std::function<std::string(Field)>;
void setFigureSource(FigureSource source);

// Writes the figures of the source into the page's labels, as they are, then
// hands the product picture to the page's picture box.
void fillPage(const PageDef& page);
// Each half alone: the figures only, and the product picture only.
void fillFigures(const PageDef& page);
void fillPicture(const PageDef& page);

// Opens the page modally; returns when the user has closed it.
base::Done loadPage(const PageDef& page);

// A press on the page's bare canvas: asks where, then saves what it shows, at
// 100 % (its size in the tables) or drawn `scale` times as large, whatever the screen's scaling.
void savePage(const PageDef& page, double scale = 1);
// Ctrl+C on the page: what it shows goes to the clipboard, at 100 % or drawn larger.
void copyPage(const PageDef& page, double scale = 1);
// The scale of the sharp copies the page's menu offers, for phones and dense screens.
inline constexpr double kSharpScale = 2;
// A right click on the page: copy it or save it, at 100 % or at kSharpScale.
void pageMenu(const PageDef& page);
// The window's own events of every page: the menu and Ctrl+C.
std::vector<gui::EventBinding> pageCommands(const PageDef& (*page)());

}  // namespace pages
