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

// Where a window goes: its frame beside another, or its client area where the person left it.
struct Place {
    gui::Rect rect;
    gui::PlaceOf of = gui::PlaceOf::Frame;
};

struct PreviewState {
    std::optional<Market> shown;
    std::function<void()> gone;      // told when it goes by itself
    std::optional<Place> nextPlace;  // where the window being made goes
};

PreviewState& state() {
    static PreviewState s;
    return s;
}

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

void created(const PageDef& page) {
    if (const std::optional<Place> place = std::exchange(state().nextPlace, std::nullopt))
        gui::placeWindow(page.window.name, place->rect, place->of);
    pages::fillPage(page);
}

// The preview is gone without the program's asking: whoever opened it hears of it.
void wentByItself() {
    state().shown.reset();
    if (const std::function<void()> told = state().gone) told();
}

void closed() {
    if (!state().shown) return;
    keepPlace(previewPage(*state().shown).window.name);
    wentByItself();
}

PageDef makePreview(const PageDef& page, const char* market, const PageDef& (*self)()) {
    PageDef preview = page;
    preview.window.name = std::string("Preview") + market;
    preview.window.caption = std::string("实时预览 - ") + market;
    preview.window.resizable = true;
    preview.window.events = {
        {.kind = gui::EventKind::Created, .handler = [self](const gui::EventArgs&) { created(self()); }},
        {.kind = gui::EventKind::Closed, .handler = [](const gui::EventArgs&) { closed(); }},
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

// Loads the preview of `market` at `place`; says why not.
void load(Market market, std::optional<Place> place) {
    const PageDef& page = previewPage(market);
    state().nextPlace = place;
    state().shown = market;
    const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless);
    state().nextPlace.reset();
    if (loaded) return;
    gui::showError("无法打开实时预览：\n" + loaded.why());
    wentByItself();
}

}  // namespace

const PageDef& previewPage(Market market) { return market == Market::Velora ? previewVelora() : previewSundok(); }

void openPreview(Market market, const std::string& anchor, std::function<void()> gone) {
    if (state().shown) return previewMarket(market);
    state().gone = std::move(gone);
    load(market, openingPlace(previewPage(market), anchor));
}

void closePreview() {
    if (!state().shown) return;
    const std::string window = previewPage(*state().shown).window.name;
    keepPlace(window);
    state().shown.reset();
    gui::unloadWindow(window);
}

std::optional<Market> previewShows() { return state().shown; }

void previewMarket(Market market) {
    if (!state().shown || *state().shown == market) return;
    const std::string window = previewPage(*state().shown).window.name;
    const std::optional<gui::WindowPlace> place = gui::windowPlace(window);
    gui::unloadWindow(window);
    load(market, place ? std::optional(Place{place->client, gui::PlaceOf::ClientArea}) : std::nullopt);
}

void previewFigures() {
    if (state().shown) pages::fillFigures(previewPage(*state().shown));
}

void previewPicture() {
    if (state().shown) pages::fillPicture(previewPage(*state().shown));
}

}  // namespace input
