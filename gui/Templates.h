#pragma once
// The pictures a window's canvas is drawn on, decoded once a process: a batch
// loads each page's window again for every page, and decoding its template
// anew each time cost about a third of the page.

#include <functional>
#include <memory>
#include <string>

#include "base/Bytes.h"
#include "picture/Image.h"

namespace gui {

// The canvas picture named `name`, decoded from what `read` gives the first time
// it is asked for and shared from then on; null when that is no picture. On the windows' thread.
std::shared_ptr<const picture::Image> canvasPicture(const std::string& name, const std::function<base::Bytes()>& read);

}  // namespace gui
