/*
 * Turns one request into a picture file by driving the program's own windows. renderPage types the
 * figures into the input window, reads them back to learn what was cut, hands the picture to the
 * shared product picture, creates the market's page, saves it and unloads it. prepareRendering
 * must have loaded the input window before that. The windows and the product picture are shared by
 * all rows, so pages are made one after another and each leaves both cleared. Requests and results
 * also convert to bytes and back here, and files read lately are kept for rows that name the same
 * picture.
 */
#include "cli/RenderPage.h"

#include "cli/SheetValue.h"

#include <algorithm>
#include <deque>

#include "input/InputWindowDef.h"
#include "platform/Services.h"
#include "platform/System.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureFormat.h"
#include "shell/ProductPicture.h"
#include "snapshot/SaveSnapshot.h"

namespace cli {

namespace {

struct Field {
    std::string PageRequest::*value;
    const char* control;  // the edit box of the input window
    const char* label;    // what the window calls it
};

// The figures typed into the input window, each with its edit box there. Market, picture and
// output are used directly and have no row here.
const Field kFields[] = {
    {&PageRequest::title, "编辑框1", "标题"},   {&PageRequest::price, "编辑框2", "价格"},
    {&PageRequest::sales, "编辑框3", "销量"},   {&PageRequest::deals, "编辑框4", "交易"},
    {&PageRequest::reviews, "编辑框5", "评价"}, {&PageRequest::stock, "编辑框6", "库存"},
};

const char* const kKept = "文件已存在，没有替换它（加 --force 可替换）。";

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "页a", four bytes long,
// gives 2.
std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (const unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

namespace {

// Fields as their length and their bytes, so that any byte may be in them.
void putField(std::string& out, const std::string& field) { out += std::to_string(field.size()) + ':' + field; }

// Reads one field at `at` and moves `at` past it: in "3:abc" the colon is at 1, the field is "abc"
// and `at` becomes 5. On false, `at` and `field` are unchanged.
bool takeField(const std::string& in, std::size_t& at, std::string& field) {
    const std::size_t colon = in.find(':', at);
    // At most nine digits, so stoul cannot overflow; an empty length or any other character before
    // the colon is refused.
    if (colon == std::string::npos || colon == at || colon - at > 9 ||
        in.find_first_not_of("0123456789", at) != colon)
        return false;
    const std::size_t length = std::stoul(in.substr(at, colon - at));
    if (length > in.size() - colon - 1) return false;
    field = in.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

// The order of the fields in a serialised request. Writer and parser both walk this table, so a
// field added to PageRequest travels only once it is listed here.
std::string PageRequest::*const kRequestFields[] = {
    &PageRequest::market, &PageRequest::title, &PageRequest::price,   &PageRequest::sales,  &PageRequest::deals,
    &PageRequest::reviews, &PageRequest::stock, &PageRequest::picture, &PageRequest::output,
};

}  // namespace

// One digit for ok, then path, error and the notes as fields. A page made as "a.jpg" without notes
// gives "15:a.jpg0:", where the first 1 is the flag and the 5 is the length.
std::string PageResult::serialise() const {
    std::string text(1, ok ? '1' : '0');
    putField(text, path);
    putField(text, error);
    for (const std::string& note : notes) putField(text, note);
    return text;
}

std::optional<PageResult> PageResult::parse(const std::string& text) {
    PageResult result;
    if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
    result.ok = text[0] == '1';
    std::size_t at = 1;
    if (!takeField(text, at, result.path) || !takeField(text, at, result.error)) return std::nullopt;
    // The notes carry no count: they run to the end of the text, and a cut or malformed one
    // refuses the whole result.
    for (std::string note; at < text.size();) {
        if (!takeField(text, at, note)) return std::nullopt;
        result.notes.push_back(note);
    }
    return result;
}

std::string serialise(const PageRequest& page) {
    std::string out;
    putField(out, std::to_string(page.row));
    for (const auto field : kRequestFields) putField(out, page.*field);
    return out;
}

std::optional<PageRequest> parseRequest(const std::string& text) {
    PageRequest page;
    std::size_t at = 0;
    std::string row;
    // Digits only and at most nine of them, so the stoi below fits an int and does not throw; a
    // negative row is refused.
    if (!takeField(text, at, row) || row.empty() || row.size() > 9 ||
        row.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    page.row = std::stoi(row);
    for (const auto field : kRequestFields)
        if (!takeField(text, at, page.*field)) return std::nullopt;
    // Bytes left over mean that the two sides disagree about the fields, so the request is
    // refused.
    if (at != text.size()) return std::nullopt;
    return page;
}

bool prepareRendering(std::string* why) {
    return platform::loadWindow(input::inputWindowDef(), platform::Modality::Modeless, why);
}

namespace {

// The files read last, by what they are rather than by the name a row gives:
// a changed file is read again. Bounded as the decodes kept are.
struct ReadFile {
    platform::FileIdentity identity;
    platform::SharedBytes bytes;
};
std::deque<ReadFile>& filesRead() {
    static std::deque<ReadFile> files;
    return files;
}

// Gives the file's bytes from those kept when its identity is unchanged, else reads it. Null, with
// the reason left to readWholeFile, when nothing was read; an empty file counts as that too.
platform::SharedBytes readShared(const std::string& path, std::string& why) {
    const auto identity = platform::fileIdentity(path);
    auto& files = filesRead();
    if (identity)
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it->identity == *identity) {
                // A file used again moves to the front, so the back holds the one unused for
                // longest.
                std::rotate(files.begin(), it, std::next(it));
                return files.front().bytes;
            }
    platform::Bytes bytes = platform::readWholeFile(path, platform::kMaxReadBytes, &why);
    if (bytes.empty()) return nullptr;
    platform::SharedBytes shared = platform::share(std::move(bytes));
    // Kept only when what was read is the file looked at, whole.
    if (identity && identity->size == shared->size() && shared->size() <= picture::kKeptBytes) {
        files.push_front({*identity, shared});
        std::size_t held = 0;
        for (const ReadFile& f : files) held += f.bytes->size();
        // Drops files from the back until both limits hold. The new file alone is within the byte
        // limit, as checked above.
        while (files.size() > picture::kKeptDecodes || held > picture::kKeptBytes) {
            held -= files.back().bytes->size();
            files.pop_back();
        }
    }
    return shared;
}

}  // namespace

// Looks only at the format the bytes claim. A damaged file of a known format passes here and is
// found out in renderPage, when the page shows no picture.
PagePicture readPagePicture(const PageRequest& request) {
    PagePicture picture;
    if (request.picture.empty()) return picture;
    std::string why;
    platform::SharedBytes bytes = readShared(request.picture, why);
    if (!bytes) {
        picture.error = "无法读取图片 " + shownValue(request.picture, kShownPathLength) + "：" + why;
    } else if (picture::recognise(bytes->data(), bytes->size()) == picture::PictureFormat::None) {
        picture.error = "图片 " + shownValue(request.picture, kShownPathLength) + " 不是能显示的格式（BMP、JPEG、GIF、ICO、CUR 或 PCX）。";
    } else {
        picture.bytes = std::move(bytes);
    }
    return picture;
}

namespace {

// The area inside the page's picture box, which a picture is decoded to cover.
picture::Size boxArea(const pages::PageDef& page) {
    // The control's size less the frame on both sides, or an empty size when the page has no
    // control of that name.
    for (const platform::ControlDef& control : page.window.controls)
        if (control.name == page.pictureBox)
            return {control.width - 2 * platform::kPictureFrame, control.height - 2 * platform::kPictureFrame};
    return {};
}

bool isGif(const platform::SharedBytes& bytes) {
    return picture::recognise(bytes->data(), bytes->size()) == picture::PictureFormat::Gif;
}

}  // namespace

void decodeAheadFor(const PageRequest& request, const PagePicture& picture) {
    const auto market = marketNamed(request.market);
    // A GIF plays frame by frame from its bytes: there is nothing to decode ahead.
    if (!market || !picture.bytes || isGif(picture.bytes)) return;
    // The same bytes and box that renderPage gives to keepDecoded, so the work done ahead is for
    // the size it will ask for.
    picture::decodeAhead(picture.bytes, boxArea(pageOf(*market)));
}

// A page that would not be written, known before anything is read or decoded.
static bool kept(const snapshot::SaveTarget& target, platform::Existing existing, PageResult& result) {
    // The path is set whatever the answer, so that later failures name the file too.
    result.path = target.path;
    // A folder of that name does not count as a kept file; the attempt to write there is left to
    // writeSnapshot.
    if (existing != platform::Existing::Keep || !platform::pathExists(target.path) || platform::isFolder(target.path))
        return false;
    result.error = kKept;
    return true;
}

PageResult renderPage(const PageRequest& request, platform::Existing existing) {
    PageResult result;
    // Checked before the argument below reads the picture, which may be a large file. The other
    // overload checks again, since it is also called directly.
    if (kept(snapshot::saveTargetFor(request.output), existing, result)) return result;
    return renderPage(request, existing, readPagePicture(request));
}

PageResult renderPage(const PageRequest& request, platform::Existing existing, const PagePicture& picture) {
    PageResult result;
    const auto market = marketNamed(request.market);
    if (!market) {
        result.error = "平台“" + request.market + "”不认识：应为 velora 或 sundok。";
        return result;
    }
    const pages::PageDef& page = pageOf(*market);
    const snapshot::SaveTarget target = snapshot::saveTargetFor(request.output);
    if (kept(target, existing, result)) return result;

    const std::string& input = input::inputWindowDef().name;
    for (const Field& field : kFields) {
        const std::string& value = request.*field.value;
        // Every field is written, empty ones too, so that nothing typed for the row before stays
        // in the window. Reading it back shows what the edit box accepted, and a difference
        // becomes a note, not a failure.
        platform::writeText(input, field.control, value);
        const std::string taken = platform::readText(input, field.control);
        if (taken != value)
            result.notes.push_back(std::string(field.label) + "只能填 " + std::to_string(characters(taken)) +
                                   " 个字符，“" + value + "”截为“" + taken + "”。");
    }

    if (!picture.error.empty()) {
        result.error = picture.error;
        return result;
    }
    // Decoded once for all the rows that share the file (a GIF plays from its bytes).
    if (picture.bytes && !isGif(picture.bytes)) picture::keepDecoded(picture.bytes, boxArea(page));
    // From here on each way out must release the product picture, or it would stay for the next
    // row. It is set even without a picture.
    shell::productPicture().replaceShared(picture.bytes);

    // The page fills itself from the fields and the picture as it is created.
    std::string why;
    if (!platform::loadWindow(page.window, platform::Modality::Modeless, &why)) {
        shell::productPicture().release();
        result.error = "无法创建页面窗口：" + why;
        return result;
    }
    // The window exists even when its picture could not be decoded, so the box is asked before
    // anything is written. A row without a picture skips this.
    if (picture.bytes && !platform::showsPicture(page.window.name, page.pictureBox)) {
        result.error = "图片 " + shownValue(request.picture, kShownPathLength) + " 已损坏或无法解码。";
    } else {
        result.error = snapshot::writeSnapshot(page, target, existing);
        // A file that appeared after the check in kept gets the same message as one found there.
        if (result.error == platform::kFileExists) result.error = kKept;
        result.ok = result.error.empty();
    }
    // The window is unloaded before the picture it shows is released, and both happen whether or
    // not the page was written.
    platform::unloadWindow(page.window.name);
    shell::productPicture().release();
    return result;
}

}  // namespace cli
