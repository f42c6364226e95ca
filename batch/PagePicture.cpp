/*
 * Reads the picture a request names, refuses bytes of no known format, and decodes the rest to the
 * size of the page's picture box. Bytes from read() go to decodeAhead(), which may start a decode
 * on another thread, and to decoded(), which looks first among the kept decodes, then at the one
 * started ahead, and only then decodes on the caller's thread. The two meet because both build the
 * same key, the bytes and the box's area.
 */
#include "batch/PagePicture.h"

#include "gui/PicturePlayer.h"
#include "os/Paths.h"
#include "pages/Market.h"
#include "picture/Animation.h"
#include "picture/Picture.h"
#include "picture/PictureFormat.h"
#include "sheet/SheetValue.h"

namespace batch {

namespace {

// The area inside the page's picture box at the page's scale, which a picture is decoded to cover.
picture::Size boxArea(const pages::PageDef& page, double scale) {
    const gui::ControlDef* box = gui::findControl(page.window, page.pictureBox);
    return box ? gui::pictureArea(box->width, box->height, scale) : picture::Size{};
}

base::Outcome<BoxPicture> shared(picture::Decoded decoded) {
    if (!decoded) return decoded.problem();
    return BoxPicture(std::make_shared<const picture::Image>(std::move(decoded).value()));
}

}  // namespace

std::string shownPicturePath(const PageRequest& request) {
    return sheet::shownValue(os::shownPath(request.picture), sheet::kShownPathLength);
}

base::Problem pictureNotShown(const PageRequest& request, const base::Problem& why) {
    return {why.kind, "图片 " + shownPicturePath(request) + " 不能显示：" + why.text + "。"};
}

PagePictures::PagePictures() : files_(kKept, kKeptBytes), decodes_(kKept, kKeptBytes) {}

// A decode that nobody took ends here: its thread is waited for.
PagePictures::~PagePictures() = default;

PagePicture PagePictures::read(const PageRequest& request) {
    if (request.picture.empty()) return base::SharedBytes();
    const std::string shown = shownPicturePath(request);
    const auto identity = os::fileIdentity(request.picture);
    base::SharedBytes bytes;
    // A file with no identity is read afresh each time. A kept one gives back the same buffer,
    // which lets its kept decode be found too.
    if (base::SharedBytes* kept = identity ? files_.find(*identity) : nullptr) {
        bytes = *kept;
    } else {
        base::Outcome<base::Bytes> read = os::readWholeFile(request.picture, os::kMaxReadBytes);
        if (!read) return base::Problem{read.problem().kind, "无法读取图片 " + shown + "：" + read.why()};
        bytes = base::share(std::move(read).value());
        // Kept only when what was read is the file looked at, whole.
        if (identity && identity->size == bytes->size()) files_.keep(*identity, bytes, bytes->size());
    }
    // Kept bytes are checked as well, since they were kept before this test; the refusal then
    // names this request's path.
    if (picture::recognise(bytes->data(), bytes->size()) == picture::PictureFormat::None)
        return pictureNotShown(request, picture::notAPictureShown(bytes->data(), bytes->size()));
    return bytes;
}

void PagePictures::decodeAhead(const PageRequest& request, const PagePicture& picture) {
    const auto market = pages::marketNamed(request.market);
    // The order matters: `picture` may hold a problem, or null bytes when the request names none,
    // and both are ruled out before the bytes are touched.
    if (!market || !picture || !*picture || picture::isAnimation((*picture)->data(), (*picture)->size())) return;
    const Decode what{*picture, boxArea(pages::pageOf(*market), request.scale)};
    // A decode that nobody took is replaced, and waited for, here.
    ahead_ = {what, std::async(std::launch::async, [what] {
                  // The lambda's own copy of `what` keeps the bytes alive while the thread reads
                  // them.
                  return picture::decodeForBox(what.bytes->data(), what.bytes->size(), what.target);
              })};
}

base::Outcome<BoxPicture> PagePictures::decoded(const pages::PageDef& page, const base::SharedBytes& bytes, double scale) {
    if (!bytes || bytes->empty()) return picture::notAPictureShown(nullptr, 0);
    const Decode what{bytes, boxArea(page, scale)};
    if (base::Outcome<BoxPicture>* kept = decodes_.find(what)) return *kept;
    // get() waits if the decode is still running.
    base::Outcome<BoxPicture> made =
        ahead_.result.valid() && ahead_.what == what
            ? shared(ahead_.result.get())
            : shared(picture::decodeForBox(bytes->data(), bytes->size(), what.target));
    // get() can be called only once, and clearing also releases the bytes. A decode started for
    // another picture or size stays.
    if (ahead_.what == what) ahead_ = {};
    // A refusal is kept too, so rows sharing a bad picture need not decode it again.
    decodes_.keep(what, made, bytes->size());
    return made;
}

}  // namespace batch
