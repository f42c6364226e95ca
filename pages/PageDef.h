#pragma once
// A page window: its definition, and which field of the input window fills
// which of its labels, in the order they are filled.

#include <string>
#include <vector>

#include "base/Outcome.h"
#include "gui/WindowDef.h"
#include "pages/PageFields.h"

namespace pages {

struct FieldSource {
    std::string label;  // a transparent label of the page
    Field field;        // the figure typed into InputWindow that it shows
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

// Copies the current texts of the input window's fields into the page's labels,
// as typed, then hands the product picture to the page's picture box.
void fillPage(const PageDef& page);

// Opens the page modally; returns when the user has closed it.
base::Done loadPage(const PageDef& page);

// A press on the page's bare canvas: asks where, then saves what it shows.
void savePage(const PageDef& page);
// Ctrl+C on the page: what it shows goes to the clipboard.
void copyPage(const PageDef& page);
// A right click on the page: copy it or save it.
void pageMenu(const PageDef& page);
// The window's own events of every page: the menu and Ctrl+C.
std::vector<gui::EventBinding> pageCommands(const PageDef& (*page)());

}  // namespace pages
