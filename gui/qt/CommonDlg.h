#pragma once
#include "gui/FileFilter.h"
// The invisible file-dialog component of a window: it stores its settings and
// the last chosen path, and shows Qt's own file dialog when asked.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "gui/Services.h"

class QWidget;

namespace gui {

// A filter entry as Qt's dialog names it: "JPG图片(*.jpg)" stays as it is when it
// already names its patterns in brackets; otherwise they are added: "Pictures (*.jpg *.bmp)".
std::string qtNameFilter(const FilterEntry& entry);


// What a dialog would show; handed to the test hook instead of a real dialog.
struct DialogRequest {
    DialogKind kind = DialogKind::Open;
    QStringList nameFilters;  // empty: every file is listed
    QString defaultSuffix;
    std::string startPath;  // the system's own bytes, as every path the program holds
    QString title;
};

// With a hook in place no dialog appears: the hook answers with the chosen path, or nothing for Cancel.
using DialogHook = std::function<std::optional<std::string>(const DialogRequest&)>;
void setDialogHook(DialogHook hook);

// "BMP图片(*.bmp)" -> "bmp"; empty when the filter names no single extension.
QString suffixOfNameFilter(const QString& filter);

class CommonDlg : public QObject {
    Q_OBJECT
public:
    explicit CommonDlg(QObject* parent = nullptr) : QObject(parent) {}

    DialogKind kind = DialogKind::Open;
    QString filter;         // "description|pattern|..."
    QString defaultSuffix;  // without the dot
    QString title;
    std::string fileName;   // the path chosen last, in the system's bytes; the dialog starts there

    DialogRequest request() const;
    // Shows the dialog owned by and centred over `owner`. True and fileName set on OK;
    // false and fileName unchanged on Cancel.
    bool show(QWidget* owner);
};

}  // namespace gui
