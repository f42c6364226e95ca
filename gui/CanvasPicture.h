#pragma once
// The background picture of a canvas row (a page's template) drawn at a scale
// from kMinFitScale to kMaxScale: its size at 100 % times the scale, each side
// rounded as scaledLength rounds. A whole scale the row carries is that
// drawing as it is; another comes from the next larger drawing, averaged down,
// so that nothing is an enlarged picture (only a row that carries no larger
// one is enlarged). There is one way to make it, a band of rows at a time
// (CanvasRows). A window keeps it whole for the scales it paints at, and for
// the saves of a size that a batch of pages does well to keep; a larger save
// (a page at 2.5 or 3) reads it band by band for the length of its capture,
// never holding it whole.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/BoundedCache.h"
#include "gui/WindowDef.h"
#include "picture/Image.h"

namespace gui {

// Its size at `scale`, from the header of the drawing at 100 %: empty when the
// row's bytes are no JPEG the program reads.
picture::Size canvasSize(const ControlDef& canvas, double scale);
// Whether the row's background bytes are a picture; nothing is decoded.
bool canvasHasPicture(const ControlDef& canvas);

// Rows of the picture given to `draw(band, top, rows)`: the rows top to
// top + rows - 1 of the picture, the top rows of `band`.
using CanvasBand = std::function<void(const picture::Image& band, int top, int rows)>;

// The picture at one scale read from the top, a band of rows at a time.
class CanvasRows {
public:
    // Null when the row's bytes are no picture.
    static std::unique_ptr<CanvasRows> open(const ControlDef& canvas, double scale);
    // Rows of a picture held whole already: given as one band.
    CanvasRows(const ControlDef& canvas, double scale, std::shared_ptr<const picture::Image> whole);
    ~CanvasRows();
    CanvasRows(const CanvasRows&) = delete;
    CanvasRows& operator=(const CanvasRows&) = delete;

    double scale() const { return scale_; }
    picture::Size size() const { return size_; }
    // Rows [first, end) given to `draw` in order down the picture, in bands of
    // kBandRows at most (they may reach past the rows asked for). A drawing that
    // goes on where the last one ended (a page saved band by band) reads on
    // from there, so a save reads the picture once; one that starts higher
    // reads it again from the top. False when its bytes fail.
    bool draw(int first, int end, const CanvasBand& draw);
    static constexpr int kBandRows = 32;

private:
    struct Reading;
    CanvasRows(const ControlDef& canvas, double scale, picture::Size size);
    bool restart();

    const ControlDef& canvas_;
    double scale_;
    picture::Size size_;
    std::shared_ptr<const picture::Image> whole_;  // or read from its drawing:
    std::unique_ptr<Reading> reading_;
    picture::Image band_;
};

// The picture whole at `scale`, read through CanvasRows; a null image when the
// bytes are no picture.
picture::Image canvasPicture(const ControlDef& canvas, double scale = 1);

// A window's templates whole, each made the first time it is painted at a
// scale and kept while the window lives: the last few scales, so that a window
// the person sizes through many scales holds only those it came back to.
class CanvasPictures {
public:
    std::shared_ptr<const picture::Image> at(const ControlDef& canvas, double scale);
    // The rows a capture at `scale` draws: those of the picture kept for the
    // scale where it is of kKeptCanvasBytes at most (made and kept at the first
    // save, so that a batch decodes it once), else read band by band.
    std::unique_ptr<CanvasRows> rowsFor(const ControlDef& canvas, double scale);
    // About a page at 2 (8 MB): one at 2.5 or 3 is read as it is drawn.
    static constexpr std::size_t kKeptCanvasBytes = std::size_t(8) << 20;
    // What a window keeps: its screen's scale, a save's and a few more; a page at 3 among them.
    static constexpr std::size_t kKeptScales = 6, kKeptBytes = std::size_t(64) << 20;

private:
    // By the row's bytes and the scale, so that a paint finds its picture
    // without reading the template's header.
    using Key = std::pair<const unsigned char*, double>;
    base::BoundedCache<Key, std::shared_ptr<const picture::Image>> kept_{kKeptScales, kKeptBytes};
};

}  // namespace gui
