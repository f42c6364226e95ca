#pragma once
// What a drag or the clipboard carries, as the windows take it.

#include <QMimeData>
#include <string>
#include <vector>

namespace gui {

// The local files it carries, as paths; none when any of it is no local file.
std::vector<std::string> localFiles(const QMimeData* mime);

// Whether Ctrl+V means the window's paste: copied files, or a picture with no
// text beside it (text is an edit box's to paste).
bool clipboardOffersPicture();

}  // namespace gui
