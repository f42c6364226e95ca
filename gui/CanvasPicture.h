#pragma once
// The pictures a window's canvas is drawn on, decoded once a process: a batch
// loads each page's window again for every page, and decoding its template
// anew each time cost about a third of the page.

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
// Made the first time it is asked for and shared from then on; null when the
// bytes are no picture. On the windows' thread.
std::shared_ptr<const picture::Image> canvasPicture(const ControlDef& canvas, double scale = 1);

}  // namespace gui
