/*
 * Turns the JPEG drawings of a canvas row into pixels at a requested scale, either streamed from
 * the top in bands or held whole in a cache. The size is settled first, from the 100 % drawing; a
 * reading is then opened on the drawing that suits the scale, with a resizer between when the two
 * sizes differ. A reading only moves forward, so its next row decides whether a draw continues or
 * starts over. Whole pictures are assembled from the same bands, and cached ones are served
 * through the same row interface.
 */
#include "gui/CanvasPicture.h"

#include <algorithm>

#include "gui/Scale.h"
#include "picture/JpegReader.h"
#include "picture/Resize.h"

namespace gui {

namespace {

std::span<const unsigned char> drawingOf(const ControlDef& canvas, int whole) {
    const std::span<const unsigned char> drawings[] = {canvas.picture, canvas.picture2x, canvas.picture3x};
    return drawings[whole - 1];
}

// The drawing to make a scale from: the smallest the row carries at that scale or above, else the largest.
std::span<const unsigned char> drawingFor(const ControlDef& canvas, double scale) {
    // At 1.5 a row with all three drawings passes over the first and stops at the second; without
    // the second it takes the third, and with neither it keeps the first, which is then enlarged.
    std::span<const unsigned char> best = canvas.picture;
    for (int whole = 1; whole <= 3; ++whole) {
        if (drawingOf(canvas, whole).empty()) continue;
        best = drawingOf(canvas, whole);
        if (whole >= scale) break;
    }
    return best;
}

base::Outcome<std::unique_ptr<picture::JpegReader>> readerOf(std::span<const unsigned char> drawing) {
    return picture::JpegReader::open(drawing.data(), drawing.size());
}

}  // namespace

picture::Size canvasSize(const ControlDef& canvas, double scale) {
    scale = std::clamp(scale, kMinFitScale, kMaxScale);
    const auto reader = readerOf(canvas.picture);
    if (!reader) return {};
    const picture::Size unit = (*reader)->size();
    return {scaledLength(unit.width, scale), scaledLength(unit.height, scale)};
}

bool canvasHasPicture(const ControlDef& canvas) { return !canvasSize(canvas, 1).isEmpty(); }

// The drawing's rows, taken as they are or resized to the picture's size.
struct CanvasRows::Reading {
    std::unique_ptr<picture::JpegReader> reader;
    std::unique_ptr<picture::RowResizer> resizer;  // none where the drawing is of the picture's size
    picture::Image sourceRow;                       // one row of the drawing, for the resizer

    // Row `y` of the drawing, asked for in order.
    const picture::Pixel* drawingRow(int y) {
        if (!reader->skip(y - reader->nextRow()) || !reader->read(sourceRow, 1)) return nullptr;
        return sourceRow.row(0);
    }
    // Counted in rows of the picture in both cases, so draw can compare it with the rows it is
    // asked for.
    int nextRow() const { return resizer ? resizer->nextRow() : reader->nextRow(); }
    bool skip(int rows, picture::Image& scratch) {
        if (!resizer) return bool(reader->skip(rows));
        // With a resizer, skipped rows are still made, one over another in the scratch row, which
        // must be as wide as the picture.
        for (int i = 0; i < rows; ++i)
            if (!resizer->next(scratch.row(0), [this](int y) { return drawingRow(y); })) return false;
        return true;
    }
    bool read(picture::Image& band, int rows) {
        if (!resizer) return bool(reader->read(band, rows));
        for (int i = 0; i < rows; ++i)
            if (!resizer->next(band.row(i), [this](int y) { return drawingRow(y); })) return false;
        return true;
    }
};

// The row definition is held by reference and read again at each restart, so it must outlive this
// object.
CanvasRows::CanvasRows(const ControlDef& canvas, double scale, picture::Size size)
    : canvas_(canvas), scale_(scale), size_(size) {}

// size_ is declared before whole_, so it is taken from the argument before the move empties it.
CanvasRows::CanvasRows(const ControlDef& canvas, double scale, std::shared_ptr<const picture::Image> whole)
    : canvas_(canvas), scale_(scale), size_(whole ? whole->size() : picture::Size{}), whole_(std::move(whole)) {}

// Defined here, where Reading is a complete type, as its unique_ptr needs.
CanvasRows::~CanvasRows() = default;

std::unique_ptr<CanvasRows> CanvasRows::open(const ControlDef& canvas, double scale) {
    scale = std::clamp(scale, kMinFitScale, kMaxScale);
    const picture::Size size = canvasSize(canvas, scale);
    if (size.isEmpty()) return nullptr;
    std::unique_ptr<CanvasRows> rows(new CanvasRows(canvas, scale, size));
    rows->band_ = picture::Image(size.width, kBandRows);
    if (rows->band_.isNull() || !rows->restart()) return nullptr;
    return rows;
}

bool CanvasRows::restart() {
    reading_.reset();
    auto reader = readerOf(drawingFor(canvas_, scale_));
    if (!reader) return false;
    auto reading = std::make_unique<Reading>();
    reading->reader = std::move(reader).value();
    const picture::Size drawn = reading->reader->size();
    // With a 100 by 50 drawing and one of 200 by 100, scale 2 reads the larger as it is, while 1.5
    // resizes it to 150 by 75.
    if (drawn != size_) {
        // Templates are JPEGs: opaque.
        reading->resizer = std::make_unique<picture::RowResizer>(drawn, size_, true);
        reading->sourceRow = picture::Image(drawn.width, 1);
        if (!reading->resizer->ok() || reading->sourceRow.isNull()) return false;
    }
    reading_ = std::move(reading);
    return true;
}

bool CanvasRows::draw(int first, int end, const CanvasBand& draw) {
    // The range is ignored here: the callback gets every row from 0 and has to clip for itself.
    if (whole_) {
        draw(*whole_, 0, whole_->height());
        return true;
    }
    first = std::clamp(first, 0, size_.height);
    end = std::clamp(end, first, size_.height);
    // After rows 0 to 63, a draw from 64 reads on, while one from 40 restarts and skips 40 rows.
    if ((!reading_ || reading_->nextRow() > first) && !restart()) return false;
    // A reading that fails is dropped: the next drawing starts afresh.
    if (!reading_->skip(first - reading_->nextRow(), band_)) {
        reading_.reset();
        return false;
    }
    for (int top = first; top < end; top += kBandRows) {
        const int rows = std::min(kBandRows, end - top);
        if (!reading_->read(band_, rows)) {
            reading_.reset();
            return false;
        }
        // The next band reuses this buffer, so the callback must copy what it keeps. A later
        // failure returns false after earlier bands were already given out.
        draw(band_, top, rows);
    }
    return true;
}

picture::Image canvasPicture(const ControlDef& canvas, double scale) {
    const std::unique_ptr<CanvasRows> rows = CanvasRows::open(canvas, scale);
    if (!rows) return {};
    picture::Image whole(rows->size().width, rows->size().height);
    if (whole.isNull()) return {};
    const bool read = rows->draw(0, whole.height(), [&](const picture::Image& band, int top, int count) {
        for (int y = 0; y < count; ++y) std::copy_n(band.row(y), whole.width(), whole.row(top + y));
    });
    return read ? whole : picture::Image();
}

std::shared_ptr<const picture::Image> CanvasPictures::at(const ControlDef& canvas, double scale) {
    scale = std::clamp(scale, kMinFitScale, kMaxScale);
    // The key holds the address of the bytes, not their content. Clamping first lets all scales
    // beyond a limit share one entry.
    if (const auto* kept = kept_.find({canvas.picture.data(), scale})) return *kept;
    picture::Image made = canvasPicture(canvas, scale);
    // A failure is not kept, so the next call tries to decode again.
    if (made.isNull()) return nullptr;
    const std::size_t bytes = std::size_t(made.width()) * std::size_t(made.height()) * sizeof(picture::Pixel);
    auto picture = std::make_shared<const picture::Image>(std::move(made));
    kept_.keep({canvas.picture.data(), scale}, picture, bytes);
    return picture;
}

std::unique_ptr<CanvasRows> CanvasPictures::rowsFor(const ControlDef& canvas, double scale) {
    scale = std::clamp(scale, kMinFitScale, kMaxScale);
    // A picture already kept is used whatever its size; the byte limit below only decides whether
    // a new one is made whole.
    if (const auto* kept = kept_.find({canvas.picture.data(), scale})) return std::make_unique<CanvasRows>(canvas, scale, *kept);
    const picture::Size size = canvasSize(canvas, scale);
    if (std::size_t(size.width) * std::size_t(size.height) * sizeof(picture::Pixel) > kKeptCanvasBytes)
        return CanvasRows::open(canvas, scale);
    std::shared_ptr<const picture::Image> whole = at(canvas, scale);
    return whole ? std::make_unique<CanvasRows>(canvas, scale, std::move(whole)) : nullptr;
}

}  // namespace gui
