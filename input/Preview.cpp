#include "input/Preview.h"

#include <algorithm>
#include <utility>

#include "gui/Placement.h"
#include "gui/Scale.h"
#include "gui/Services.h"
#include "os/Settings.h"

namespace input {

using pages::Market;
using pages::PageDef;

namespace {

const PageDef& previewVelora();
const PageDef& previewSundok();

// Its place is kept for each screen: the key names the screen by its letters and digits.
std::string placeKey(const std::string& screen) {
    std::string key = "preview.place.";
    for (const char c : screen)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
    return key;
}

std::optional<gui::Rect> keptPlace(const std::string& screen) { return gui::rectNamed(os::readSetting(placeKey(screen))); }

// Where it was, for its next opening on that screen: its client area, which
// does not change with the frame the system draws. A place that cannot be kept
// costs only that: the preview opens beside the input window next time.
void keepPlace(const std::string& window) {
    const std::optional<gui::WindowPlace> place = gui::windowPlace(window);
    if (!place) return;
    (void)os::writeSetting(placeKey(place->screen), gui::rectText(place->client));
}

// Where a window goes: its frame beside another, or its client area where the person left it.
struct Place {
    gui::Rect rect;
    gui::PlaceOf of = gui::PlaceOf::Frame;
};

// Where the preview of `page` opens: where the person left it on the anchor's
// screen, else beside the anchor, the page at the screen's scale where there is room.
std::optional<Place> openingPlace(const PageDef& page, const std::string& anchor) {
    const std::optional<gui::WindowPlace> at = gui::windowPlace(anchor);
    if (!at) return std::nullopt;
    if (std::optional<gui::Rect> kept = keptPlace(at->screen); kept && gui::reachable(*kept, at->workArea)) {
        // Never larger than the screen it opens on, whatever the settings say.
        kept->width = std::min(kept->width, at->workArea.width);
        kept->height = std::min(kept->height, at->workArea.height);
        return Place{*kept, gui::PlaceOf::ClientArea};
    }
    const double units = at->unitsPerPixel;
    return Place{gui::besideWindow(at->frame, at->workArea, gui::scaledLength(page.window.outerWidth, units),
                                   gui::scaledLength(page.window.outerHeight, units))};
}

PageDef makePreview(const PageDef& page, const char* market, const PageDef& (*self)()) {
    PageDef preview = page;
    preview.window.name = std::string("Preview") + market;
    preview.window.caption = std::string("实时预览 - ") + market;
    preview.window.resizable = true;
    preview.window.events = {
        {.kind = gui::EventKind::Created, .handler = [self](const gui::EventArgs&) { pages::fillPage(self()); }},
    };
    for (gui::EventBinding& command : pages::pageCommands(self)) preview.window.events.push_back(std::move(command));
    return preview;
}

const PageDef& previewVelora() {
    static const PageDef page = makePreview(pages::veloraPage(), "Velora", &previewVelora);
    return page;
}

const PageDef& previewSundok() {
    static const PageDef page = makePreview(pages::sundokPage(), "Sundok", &previewSundok);
    return page;
}

// Loads the preview of `market` at `place`; says why not. The window carries
// what this opening adds to the page's table: placed before it is filled, and
// `gone` told when the person closes it, its place kept first.
void load(Market market, const std::optional<Place>& place, const PreviewGone& gone) {
    gui::WindowDef window = previewPage(market).window;
    const std::string name = window.name;
    const auto placed = [name, place](const gui::EventArgs&) {
        if (place) gui::placeWindow(name, place->rect, place->of);
    };
    const auto closed = [name, gone](const gui::EventArgs&) {
        keepPlace(name);
        if (gone) gone();
    };
    window.events.insert(window.events.begin(), {.kind = gui::EventKind::Created, .handler = placed});
    window.events.push_back({.kind = gui::EventKind::Closed, .handler = closed});
    if (const base::Done loaded = gui::loadWindow(window, gui::Modality::Modeless); !loaded) {
        gui::showError("无法打开实时预览：\n" + loaded.why());
        if (gone) gone();
    }
}

}  // namespace

const PageDef& previewPage(Market market) { return market == Market::Velora ? previewVelora() : previewSundok(); }

std::optional<Market> previewShows() {
    for (const Market market : {Market::Sundok, Market::Velora})
        if (gui::windowLoaded(previewPage(market).window.name)) return market;
    return std::nullopt;
}

void openPreview(Market market, const std::string& anchor, const PreviewGone& gone) {
    if (previewShows()) return previewMarket(market, gone);
    load(market, openingPlace(previewPage(market), anchor), gone);
}

void closePreview() {
    const std::optional<Market> shown = previewShows();
    if (!shown) return;
    const std::string& window = previewPage(*shown).window.name;
    keepPlace(window);
    gui::unloadWindow(window);
}

void previewMarket(Market market, const PreviewGone& gone) {
    const std::optional<Market> shown = previewShows();
    if (!shown || *shown == market) return;
    const std::string& window = previewPage(*shown).window.name;
    const std::optional<gui::WindowPlace> place = gui::windowPlace(window);
    gui::unloadWindow(window);
    load(market, place ? std::optional(Place{place->client, gui::PlaceOf::ClientArea}) : std::nullopt, gone);
}

void previewFigures() {
    if (const std::optional<Market> shown = previewShows()) pages::fillFigures(previewPage(*shown));
}

void previewPicture() {
    if (const std::optional<Market> shown = previewShows()) pages::fillPicture(previewPage(*shown));
}

}  // namespace input
