#include "gui/CanvasPicture.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "picture/JpegReader.h"
#include "picture/Picture.h"
#include "picture/Resize.h"

namespace gui {

namespace {

picture::Image decoded(std::span<const unsigned char> bytes) {
    return picture::decodePicture(bytes.data(), bytes.size()).valueOr({});
}

std::span<const unsigned char> drawingOf(const ControlDef& canvas, int whole) {
    const std::span<const unsigned char> drawings[] = {canvas.picture, canvas.picture2x, canvas.picture3x};
    return drawings[whole - 1];
}

// The drawing to make a scale from: the smallest the row carries at that scale or above, else the largest.
std::span<const unsigned char> drawingFor(const ControlDef& canvas, double scale) {
    std::span<const unsigned char> best = canvas.picture;
    for (int whole = 1; whole <= 3; ++whole) {
        if (drawingOf(canvas, whole).empty()) continue;
        best = drawingOf(canvas, whole);
        if (whole >= scale) break;
    }
    return best;
}

// The template's size at `scale`, from its size at 100 %, which its header
// gives (empty when its bytes are no JPEG the program reads).
picture::Size sizeAt(const ControlDef& canvas, double scale) {
    static std::map<const unsigned char*, picture::Size> sizes;
    auto known = sizes.find(canvas.picture.data());
    if (known == sizes.end()) {
        const auto reader = picture::JpegReader::open(canvas.picture.data(), canvas.picture.size());
        known = sizes.emplace(canvas.picture.data(), reader ? (*reader)->size() : picture::Size{}).first;
    }
    return {scaledLength(known->second.width, scale), scaledLength(known->second.height, scale)};
}

// The drawing the row carries at this very scale, when it is too large to keep: read as it is drawn.
std::span<const unsigned char> readAsDrawn(const ControlDef& canvas, double scale) {
    const int whole = int(scale);
    if (whole != scale || drawingOf(canvas, whole).empty()) return {};
    const picture::Size size = sizeAt(canvas, scale);
    const bool large = std::size_t(size.width) * std::size_t(size.height) * sizeof(picture::Pixel) > kKeptCanvasBytes;
    return large ? drawingOf(canvas, whole) : std::span<const unsigned char>();
}

picture::Image made(const ControlDef& canvas, double scale) {
    const picture::Size size = sizeAt(canvas, scale);
    if (size.isEmpty()) return {};
    picture::Image drawn = decoded(drawingFor(canvas, scale));
    if (!drawn.isNull() && drawn.size() != size) drawn = picture::resized(drawn, size);
    return drawn;
}

// The drawing being read, and where: a page saved band by band goes on where the last band ended.
struct Reading {
    const unsigned char* bytes = nullptr;
    std::unique_ptr<picture::JpegReader> rows;
    picture::Image band;
};

constexpr int kReadRows = 32;

bool readRows(std::span<const unsigned char> drawing, picture::Size size, int first, int end, const CanvasBand& draw) {
    static Reading reading;
    first = std::clamp(first, 0, size.height);
    end = std::clamp(end, first, size.height);
    if (reading.bytes != drawing.data() || !reading.rows || reading.rows->nextRow() > first) {
        reading = {};
        auto opened = picture::JpegReader::open(drawing.data(), drawing.size());
        if (!opened || (*opened)->size() != size) return false;
        reading.rows = std::move(opened).value();
        reading.bytes = drawing.data();
        reading.band = picture::Image(size.width, kReadRows);
        if (reading.band.isNull()) return false;
    }
    if (!reading.rows->skip(first - reading.rows->nextRow())) return false;
    for (int top = first; top < end; top += kReadRows) {
        const int rows = std::min(kReadRows, end - top);
        if (!reading.rows->read(reading.band, rows)) {
            reading = {};
            return false;
        }
        draw(reading.band, top, rows);
    }
    return true;
}

}  // namespace

std::shared_ptr<const picture::Image> canvasPicture(const ControlDef& canvas, double scale) {
    scale = std::clamp(scale, kMinScale, kMaxScale);
    // A handful of templates, each the size of a page at a scale or two: kept
    // for the whole run, by where their bytes lie and the size they are drawn at.
    using Key = std::tuple<const unsigned char*, int, int>;
    static std::map<Key, std::shared_ptr<const picture::Image>> kept;
    const picture::Size size = sizeAt(canvas, scale);
    if (size.isEmpty()) return nullptr;
    const Key key{canvas.picture.data(), size.width, size.height};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    picture::Image drawn = made(canvas, scale);
    if (drawn.isNull()) return nullptr;
    auto shared = std::make_shared<const picture::Image>(std::move(drawn));
    if (readAsDrawn(canvas, scale).empty()) kept.emplace(key, shared);
    return shared;
}

bool canvasHasPicture(const ControlDef& canvas) { return !sizeAt(canvas, 1).isEmpty(); }

bool drawCanvasPicture(const ControlDef& canvas, double scale, int first, int end, const CanvasBand& draw) {
    scale = std::clamp(scale, kMinScale, kMaxScale);
    if (const std::span<const unsigned char> drawing = readAsDrawn(canvas, scale); !drawing.empty()) {
        if (readRows(drawing, sizeAt(canvas, scale), first, end, draw)) return true;
    }
    const std::shared_ptr<const picture::Image> whole = canvasPicture(canvas, scale);
    if (!whole) return false;
    draw(*whole, 0, whole->height());
    return true;
}

}  // namespace gui
