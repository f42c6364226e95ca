#pragma once
// The pictures a window's canvas is drawn on, decoded once a process: a batch
// loads each page's window again for every page, and decoding its template
// anew each time cost about a third of the page. One too large to keep is
// read from its bytes as it is drawn, a band of rows at a time.

#include <cstddef>
#include <functional>
#include <memory>

#include "gui/WindowDef.h"
#include "picture/Image.h"

namespace gui {

// The background picture of the canvas row `canvas` (whose bytes the program
// carries, and live as long as it does) drawn at `scale`, from kMinScale to
// kMaxScale: its size at 100 % times the scale, each side rounded as
// scaledLength rounds. A whole scale the row carries is that drawing as it is;
// another comes from the next larger drawing, averaged down, so that nothing
// is an enlarged picture (only a row that carries no larger one is enlarged).
// Made the first time it is asked for and shared from then on, unless it is a
// drawing drawCanvasPicture reads as it draws; null when the bytes are no
// picture. On the windows' thread.
std::shared_ptr<const picture::Image> canvasPicture(const ControlDef& canvas, double scale = 1);

// Whether the row's background bytes are a JPEG the program reads: its header
// is read once, for its size, and nothing is decoded (a batch at 3 never draws
// it at 100 %).
bool canvasHasPicture(const ControlDef& canvas);

// Rows [first, end) of that picture given to `draw(band, top, rows)`: the rows
// top to top + rows - 1 of the picture, the top rows of `band`, in order down
// the picture (they may reach past the rows asked for). A kept picture comes
// whole, as one band. A drawing the row carries at this very scale of more
// than kKeptCanvasBytes (a page at 3) is not kept but read as it is drawn; a
// drawing that goes on down the page where the last one ended (a page saved
// band by band) reads it on from there, so a page reads it once. False when
// the bytes are no picture. On the windows' thread.
using CanvasBand = std::function<void(const picture::Image& band, int top, int rows)>;
bool drawCanvasPicture(const ControlDef& canvas, double scale, int first, int end, const CanvasBand& draw);
inline constexpr std::size_t kKeptCanvasBytes = std::size_t(8) << 20;

}  // namespace gui
