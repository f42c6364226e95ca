#include "batch/PagePicture.h"

#include <algorithm>
#include <deque>

#include "gui/PicturePlayer.h"
#include "os/FileIO.h"
#include "os/System.h"
#include "pages/Market.h"
#include "picture/Animation.h"
#include "picture/Picture.h"
#include "picture/PictureFormat.h"
#include "sheet/SheetValue.h"

namespace batch {

namespace {

// The files read last, by what they are rather than by the name a row gives:
// a changed file is read again. Bounded as the decodes kept are.
struct ReadFile {
    os::FileIdentity identity;
    base::SharedBytes bytes;
};
std::deque<ReadFile>& filesRead() {
    static std::deque<ReadFile> files;
    return files;
}

base::Outcome<base::SharedBytes> readShared(const std::string& path) {
    const auto identity = os::fileIdentity(path);
    auto& files = filesRead();
    if (identity)
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it->identity == *identity) {
                std::rotate(files.begin(), it, std::next(it));
                return files.front().bytes;
            }
    base::Outcome<base::Bytes> read = os::readWholeFile(path, os::kMaxReadBytes);
    if (!read) return read.problem();
    base::SharedBytes shared = base::share(std::move(read).value());
    // Kept only when what was read is the file looked at, whole.
    if (identity && identity->size == shared->size() && shared->size() <= picture::kKeptBytes) {
        files.push_front({*identity, shared});
        std::size_t held = 0;
        for (const ReadFile& f : files) held += f.bytes->size();
        while (files.size() > picture::kKeptDecodes || held > picture::kKeptBytes) {
            held -= files.back().bytes->size();
            files.pop_back();
        }
    }
    return shared;
}

// The area inside the page's picture box at the page's scale, which a picture is decoded to cover.
picture::Size boxArea(const pages::PageDef& page, double scale) {
    const gui::ControlDef* box = gui::findControl(page.window, page.pictureBox);
    return box ? gui::pictureArea(box->width, box->height, scale) : picture::Size{};
}

bool isAnimation(const base::SharedBytes& bytes) { return picture::isAnimation(bytes->data(), bytes->size()); }

}  // namespace

std::string shownPicturePath(const PageRequest& request) {
    return sheet::shownValue(os::shownPath(request.picture), sheet::kShownPathLength);
}

base::Problem pictureNotShown(const PageRequest& request, const base::Problem& why) {
    return {why.kind, "图片 " + shownPicturePath(request) + " 不能显示：" + why.text + "。"};
}

PagePicture readPagePicture(const PageRequest& request) {
    if (request.picture.empty()) return base::SharedBytes();
    const std::string shown = shownPicturePath(request);
    base::Outcome<base::SharedBytes> bytes = readShared(request.picture);
    if (!bytes) return base::Problem{bytes.problem().kind, "无法读取图片 " + shown + "：" + bytes.why()};
    if (picture::recognise((*bytes)->data(), (*bytes)->size()) == picture::PictureFormat::None)
        return pictureNotShown(request, picture::notAPictureShown((*bytes)->data(), (*bytes)->size()));
    return bytes;
}

void decodeAheadFor(const PageRequest& request, const PagePicture& picture) {
    const auto market = pages::marketNamed(request.market);
    // An animation plays frame by frame from its bytes: there is nothing to decode ahead.
    if (!market || !picture || !*picture || isAnimation(*picture)) return;
    picture::decodeAhead(*picture, boxArea(pages::pageOf(*market), request.scale));
}

base::Done keepDecodedFor(const pages::PageDef& page, const base::SharedBytes& bytes, double scale) {
    return picture::keepDecoded(bytes, boxArea(page, scale));
}

}  // namespace batch
