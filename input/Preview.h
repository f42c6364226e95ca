#pragma once
// The live preview: the page of the ticked marketplace in a window of its own
// beside the input window, filled again whenever a field, the marketplace or
// the picture changes. It takes no clicks but its page's menu. It keeps no
// state of its own: what it shows is which preview window is loaded.

#include <functional>
#include <optional>
#include <string>

#include "pages/Market.h"

namespace input {

// A market's page as the preview shows it: the same page under a name of its
// own, sized by the person, with its menu and Ctrl+C and nothing else.
const pages::PageDef& previewPage(pages::Market market);

// Runs when the preview goes without the program's asking: the person closed
// it, or it could not be made (the user is told why).
using PreviewGone = std::function<void()>;

// Opens the preview of `market` beside the window `anchor` (or where the person
// left it last on that screen); shows that market's page if it is open already.
void openPreview(pages::Market market, const std::string& anchor, const PreviewGone& gone);
// Closes it, keeping its place; nothing when it is not open.
void closePreview();
// The market the preview shows, or nothing when it is not open.
std::optional<pages::Market> previewShows();

// The preview, if open, shows another market's page, in the same place.
void previewMarket(pages::Market market, const PreviewGone& gone);
// The figures, or the picture, changed: the preview shows them.
void previewFigures();
void previewPicture();

}  // namespace input
