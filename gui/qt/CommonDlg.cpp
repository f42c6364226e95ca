#include "gui/qt/CommonDlg.h"

#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>

#include "gui/FileFilter.h"
#include "gui/Services.h"

namespace gui {

std::string qtNameFilter(const FilterEntry& entry) {
    std::string patterns;
    for (const std::string& one : patternsOf(entry)) patterns += (patterns.empty() ? "" : " ") + one;
    const std::string bracketed = "(" + (patterns.empty() ? std::string("*") : patterns) + ")";
    const std::string& d = entry.description;
    if (d.ends_with(bracketed)) return d;
    return d.empty() ? bracketed : d + " " + bracketed;
}

namespace {

// Qt's own dialog, which would accept a name in a folder that does not exist
// and leave the save to fail afterwards: here the dialog stays open and says so.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                showError(QStringLiteral("文件夹“%1”不存在。\n请检查路径是否正确。").arg(QDir::toNativeSeparators(chosen.absolutePath())).toStdString());
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

static DialogHook& dialogHook() {
    static DialogHook hook;
    return hook;
}

void setDialogHook(DialogHook hook) { dialogHook() = std::move(hook); }

QString suffixOfNameFilter(const QString& filter) {
    const int star = filter.lastIndexOf(QStringLiteral("(*."));
    const int close = filter.indexOf(QLatin1Char(')'), star);
    if (star < 0 || close < 0) return {};
    const QString suffix = filter.mid(star + 3, close - star - 3);
    return suffix.contains(QLatin1Char(' ')) || suffix.contains(QLatin1Char('*')) ? QString() : suffix;
}

DialogRequest CommonDlg::request() const {
    DialogRequest r;
    r.kind = kind;
    for (const auto& entry : parseFilter(filter.toStdString()))
        r.nameFilters << QString::fromStdString(qtNameFilter(entry));
    r.defaultSuffix = defaultSuffix;
    r.startPath = fileName;
    r.title = title;
    return r;
}

bool CommonDlg::show(QWidget* owner) {
    const DialogRequest r = request();
    std::optional<std::string> chosen;
    if (dialogHook()) {
        chosen = dialogHook()(r);
    } else {
        // Qt's own dialog rather than the desktop's, so the skin reaches its controls.
        FileDialog dlg(owner, r.title);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        // Qt's own size cuts the file sizes and dates short; but no larger than the
        // screen's work area, which on a small laptop screen at 200 % is less than that.
        QSize size(760, 480);
        if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() -
                                  QSize(2 * kFrameSide, 2 * kFrameSide + kCaptionHeight));
        dlg.resize(size);
        dlg.setAcceptMode(r.kind == DialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(r.kind == DialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!r.nameFilters.isEmpty()) dlg.setNameFilters(r.nameFilters);
        if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
        // A name typed without an extension takes the one of the filter chosen.
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
            const QString suffix = suffixOfNameFilter(filter);
            if (!suffix.isEmpty()) dlg.setDefaultSuffix(suffix);
        });
        if (!r.startPath.empty()) dlg.selectFile(QFile::decodeName(QByteArray::fromStdString(r.startPath)));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            chosen = QFile::encodeName(dlg.selectedFiles().first()).toStdString();
    }
    if (!chosen) return false;
    fileName = *chosen;
    return true;
}

}  // namespace gui
