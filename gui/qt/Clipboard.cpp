/*
 * Decides whether a drag or the clipboard carries local files or a picture the window should take.
 * Files are tested first and win even when text accompanies them; a bare picture counts only
 * without text.
 */
#include "gui/qt/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>
#include <algorithm>

namespace gui {

std::vector<std::string> localFiles(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        // All or nothing: one remote link discards the paths already gathered.
        if (!url.isLocalFile()) return {};
        paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

bool clipboardOffersPicture() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return false;
    if (!localFiles(mime).empty()) return true;
    const QStringList formats = mime->formats();
    const bool picture = mime->hasImage() || std::any_of(formats.begin(), formats.end(), [](const QString& f) {
                             return f.startsWith(QLatin1String("image/"));
                         });
    return picture && !mime->hasText();
}

}  // namespace gui
