#pragma once
// The pictures a window's canvas is drawn on, decoded once a process: a batch
// loads each page's window again for every page, and decoding its template
// anew each time cost about a third of the page.

#include <memory>
#include <span>

#include "picture/Image.h"

namespace gui {

// The canvas picture whose bytes are `bytes` (bytes the program carries, which
// live as long as it does), decoded the first time it is asked for and shared
// from then on; null when they are no picture. On the windows' thread.
std::shared_ptr<const picture::Image> canvasPicture(std::span<const unsigned char> bytes);

}  // namespace gui
