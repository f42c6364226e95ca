#include "batch/RenderPage.h"

#include <algorithm>
#include <map>

#include "base/Utf8.h"
#include "gui/EditLimit.h"
#include "gui/Services.h"
#include "os/Paths.h"
#include "pages/Market.h"
#include "pages/ProductPicture.h"
#include "picture/Picture.h"
#include "sheet/SheetValue.h"
#include "snapshot/SaveSnapshot.h"

namespace batch {

namespace {

base::Problem keptProblem() {
    return base::problem(base::Problem::Kind::Exists, "已有同名文件，没有替换。");
}

// Characters as a person counts them: a malformed byte is one.
std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < utf8.size(); ++n) at += std::max<std::size_t>(1, base::utf8At(utf8, at).length);
    return n;
}

// A page that would not be written, known before anything is read or decoded.
bool kept(const snapshot::SaveTarget& target, os::Existing existing, PageResult& result) {
    result.path = target.path;
    if (existing != os::Existing::Keep || !os::pathExists(target.path) || os::isFolder(target.path))
        return false;
    result.made = keptProblem();
    return true;
}

// Each figure as its edit box in the input window would hold it, typed; a note
// for each that the box would cut.
pages::FigureSource figuresOf(const PageRequest& request, std::vector<std::string>& notes) {
    std::map<pages::Field, std::string> figures;
    for (const pages::FieldInfo& field : pages::typedFields()) {
        const std::string& value = valueOf(request, field.field);
        std::string taken = gui::cutToEditLimit(value, gui::editLimit(field.limit));
        if (taken != value)
            notes.push_back(std::string(field.label) + "只能填 " + std::to_string(characters(taken)) + " 个字符，“" +
                            sheet::shownValue(value) + "”截为“" + sheet::shownValue(taken) + "”。");
        figures.emplace(field.field, std::move(taken));
    }
    return [figures = std::move(figures)](pages::Field field) {
        const auto it = figures.find(field);
        return it != figures.end() ? it->second : std::string();
    };
}

}  // namespace

PageResult renderPage(const PageRequest& request, os::Existing existing, PagePictures& pictures,
                      os::Durability durability) {
    PageResult result;
    if (kept(snapshot::saveTargetFor(request.output), existing, result)) return result;
    return renderPage(request, existing, pictures, pictures.read(request), durability);
}

PageResult renderPage(const PageRequest& request, os::Existing existing, PagePictures& pictures,
                      const PagePicture& picture, os::Durability durability) {
    PageResult result;
    const auto market = pages::marketNamed(request.market);
    if (!market) {
        result.made = base::problem(base::Problem::Kind::Invalid, "平台“" + request.market + "”不认识：应为 velora 或 sundok。");
        return result;
    }
    const pages::PageDef& page = pages::pageOf(*market);
    const snapshot::SaveTarget target = snapshot::saveTargetFor(request.output);
    if (kept(target, existing, result)) return result;

    pages::setFigureSource(figuresOf(request, result.notes));
    if (!picture) {
        result.made = picture.problem();
        result.pictureRefused = true;
        return result;
    }
    // The page's window is made while the picture still decodes, once for each
    // market: it stays open, and filled again it is the page a new window would
    // be, without building its controls once a page.
    if (!gui::windowLoaded(page.window.name)) {
        if (const base::Done loaded = gui::loadWindow(page.window, gui::Modality::Modeless); !loaded) {
            result.made = base::failure("无法创建页面窗口：" + loaded.why());
            return result;
        }
    }
    // Decoded once for all the rows that share the file (of an animation, its
    // first frame; the page plays it from its bytes): why not, when it is not.
    BoxPicture decoded;
    if (*picture) {
        base::Outcome<BoxPicture> shown = pictures.decoded(page, *picture, request.scale);
        if (!shown) {
            result.made = pictureNotShown(request, shown.problem());
            result.pictureRefused = true;
            return result;
        }
        decoded = std::move(shown).value();
    }
    pages::productPicture().replaceShared(*picture, std::move(decoded));
    // Nobody sees the window: its picture box decodes for the scale the page is saved at.
    gui::setPictureScale(page.window.name, request.scale);
    pages::fillPage(page);
    if (*picture && !gui::showsPicture(page.window.name, page.pictureBox)) {
        // Decoded above, yet not shown: its animation would not start.
        result.made = pictureNotShown(request, picture::damaged());
        result.pictureRefused = true;
    } else {
        result.made = snapshot::writeSnapshot(page.window.name, page.canvas, target, existing, durability, request.scale);
        if (result.made.failedWith(base::Problem::Kind::Exists)) result.made = keptProblem();
    }
    // The box lets its pixels go: the decode kept for the rows that share the
    // file has them, and a page at 3 would hold them once more for each market.
    gui::writePicture(page.window.name, page.pictureBox, nullptr);
    pages::productPicture().release();
    return result;
}

}  // namespace batch
