/*
 * Carries out on Qt widgets the calls that open and place windows, read and write their controls,
 * and use the system's dialogs and clipboard. Callers hold names, not pointers: a call that names
 * a window looks it up afresh in one shared registry, casts the control to the class it needs, and
 * mostly does nothing or answers empty when the lookup fails. loadWindow puts windows into that
 * registry, which takes plain pointers and no ownership. A modal window runs its own event loop
 * inside loadWindow; modeless ones live on the loop of runMessageLoop. Widgets belong to Qt's GUI
 * thread, so these calls must come from it.
 */
#include "gui/Services.h"
#include "gui/EditLimit.h"
#include "gui/Events.h"
#include "gui/Progress.h"
#include "gui/SystemDialogs.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QEventLoop>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <vector>

#include "gui/qt/Capture.h"
#include "gui/qt/CheckBox.h"
#include "gui/qt/Clipboard.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/LiveWindow.h"
#include "gui/qt/PicBox.h"
#include "gui/qt/StyleSheet.h"
#include "gui/qt/TransLabel.h"
#include "os/FileIO.h"
#include "picture/PngEncoder.h"

namespace gui {

// Built at the first call and shared by all later ones, so it does not depend on the order in
// which other statics are set up.
LiveRegistry<LiveWindow>& liveWindows() {
    static LiveRegistry<LiveWindow> windows;
    return windows;
}

// The predicate accepts every window, so of several live ones with the same name the newest is
// found; null when there is none, which callers must test.
LiveWindow* liveWindow(const std::string& window) {
    return liveWindows().newest(window, [](const LiveWindow&) { return true; });
}

// The window has no drawn frame yet, so its outer size is reckoned from the constants: a side on
// the left and right, a side and the caption above, a side below. Without a screen the window
// stays where it is.
static void centreOnScreen(QWidget* w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect whole = screen->geometry();
    // Its size as shown, which for a page window may be less than the table's.
    const Point at = centredOn(whole.width(), whole.height(), w->width() + 2 * kFrameSide,
                               w->height() + 2 * kFrameSide + kCaptionHeight);
    // For a top-level widget move places the corner of the frame, not of the client area, which is
    // why the frame was counted in. The screen's own origin is added because a primary screen need
    // not start at 0, 0.
    w->move(whole.x() + at.x, whole.y() + at.y);
}

// Returns at once for a modeless window, but for a modal one only after it has closed and been
// destroyed. A failed build returns its problem before anything is registered or shown.
base::Done loadWindow(const WindowDef& def, Modality modality) {
    auto built = LiveWindow::build(def);
    if (!built) return built.problem();
    std::unique_ptr<LiveWindow> window = std::move(*built);
    liveWindows().add(window.get());

    // Fitted before it is filled, so that a picture is decoded for the scale it
    // is shown at; placed first, so that its handlers may place it elsewhere.
    window->fitScreen();
    centreOnScreen(window.get());
    window->deliver({}, EventKind::Created);

    if (modality == Modality::Modeless) {
        // Ownership passes from the unique_ptr to the window itself: WA_DeleteOnClose deletes it
        // when it closes, so w must not be kept beyond this call.
        LiveWindow* w = window.release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return {};
    }
    // A page window is a dialog of the application: no taskbar button, and no
    // input reaches the other windows while it lives.
    window->setWindowFlags(window->windowFlags() | Qt::Dialog);
    // Qt ignores a change of modality on a visible window until it is hidden and shown again, so
    // this has to come before show.
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(window.get(), &LiveWindow::closed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    window.reset();
    return {};
}

// Deleting null does nothing, so a name without a live window is no error. Of several windows with
// the name only the newest goes.
void unloadWindow(const std::string& window) { delete liveWindow(window); }

bool windowLoaded(const std::string& window) { return liveWindow(window) != nullptr; }

// The frame the window manager drew round a window; before it has drawn one,
// the frame of another window of ours that it has, else none.
static QMargins frameOf(const QWidget* w) {
    // The margins are the gaps between client area and frame: a client area at 108, 131 inside a
    // frame at 100, 100 gives 8 on the left and 31 on top. QRect's right and bottom lie one short
    // of the true edge, but on both rectangles, so the differences come out right.
    const auto drawn = [](const QWidget* v) {
        const QRect inner = v->geometry(), outer = v->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (w->isVisible()) return drawn(w);
    // The window asked about is hidden at this point, so the visibility test passes over it as
    // well.
    for (const LiveWindow* other : liveWindows().all())
        if (other->isVisible()) return drawn(other);
    // Empty margins are all zero: frame and client area then count as the same rectangle.
    return {};
}

// No value when the window is not live or has no screen. The frame is worked out from the client
// area and frameOf, so a window not yet shown gets the margins of a visible one.
std::optional<WindowPlace> windowPlace(const std::string& window) {
    const LiveWindow* w = liveWindow(window);
    const QScreen* screen = w ? w->screen() : nullptr;
    if (!screen) return std::nullopt;
    const QRect client = w->geometry(), frame = client.marginsAdded(frameOf(w)), work = screen->availableGeometry();
    return WindowPlace{.frame = {frame.x(), frame.y(), frame.width(), frame.height()},
                       .client = {client.x(), client.y(), client.width(), client.height()},
                       .workArea = {work.x(), work.y(), work.width(), work.height()},
                       .screen = screen->name().toStdString(),
                       .unitsPerPixel = 1};
}

// setGeometry takes the client area, so a rectangle meant for the frame is first shrunk by the
// margins. With 8 at the sides and below and 31 on top, a frame of 800 by 600 at 100, 100 becomes
// a client area of 784 by 561 at 108, 131.
void placeWindow(const std::string& window, const Rect& rect, PlaceOf of) {
    LiveWindow* w = liveWindow(window);
    if (!w) return;
    const QRect given(rect.x, rect.y, rect.width, rect.height);
    w->setGeometry(of == PlaceOf::ClientArea ? given : given.marginsRemoved(frameOf(w)));
    // A hidden window hears of its new size only when shown: its page is fitted now.
    w->fitScreen();
}

// Zero stands for a window that is not live; a caller must not divide by it unchecked.
double pageScale(const std::string& window) {
    const LiveWindow* w = liveWindow(window);
    return w ? w->pageScale() : 0;
}

// The control a handler names in a live window; a name the window's table
// lacks is a mistake, said loudly.
static QObject* controlNamed(const std::string& window, const std::string& control) {
    // A window that is not live gives null quietly; only a name missing from a live window is
    // reported.
    LiveWindow* w = liveWindow(window);
    if (!w) return nullptr;
    QObject* c = w->control(control);
    if (!c) unknownControl(window, control);
    return c;
}

// qobject_cast passes null on and gives null for another class, so a closed window, an unknown
// name and a control of the wrong kind all look alike to the caller.
template <class T>
static T* find(const std::string& window, const std::string& control) {
    return qobject_cast<T*>(controlNamed(window, control));
}

// The casts find out which kind of control it is; a kind not listed, such as a check box, reads as
// empty text.
std::string readText(const std::string& window, const std::string& control) {
    QObject* c = controlNamed(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text().toStdString();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(c)) return lines->toPlainText().toStdString();
    if (auto* label = qobject_cast<TransLabel*>(c)) return label->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(c)) return label->text().toStdString();
    return {};
}

void writeText(const std::string& window, const std::string& control, const std::string& text) {
    const QString t = QString::fromStdString(text);
    QObject* c = controlNamed(window, control);
    // Only a single-line field has its text cut, to its own maxLength; the other kinds below take
    // the text whole.
    if (auto* edit = qobject_cast<QLineEdit*>(c)) edit->setText(QString::fromStdString(cutToEditLimit(text, edit->maxLength())));
    if (auto* lines = qobject_cast<QPlainTextEdit*>(c)) {
        lines->setPlainText(t);
        lines->moveCursor(QTextCursor::End);  // the newest line in view
    }
    if (auto* label = qobject_cast<TransLabel*>(c)) label->setText(t);
    if (auto* label = qobject_cast<QLabel*>(c)) label->setText(t);
}

void writeProgress(const std::string& window, const std::string& control, int done, int total) {
    if (auto* bar = find<QProgressBar>(window, control)) bar->setValue(progressSteps(done, total));
}

void writeEnabled(const std::string& window, const std::string& control, bool enabled) {
    if (auto* w = find<QWidget>(window, control)) w->setEnabled(enabled);
}

// Each call adds another repeating timer and hands back nothing to stop it by: two calls on one
// window tick twice, until the window is destroyed.
void startTicking(const std::string& window, int milliseconds, std::function<void()> tick) {
    LiveWindow* w = liveWindow(window);
    if (!w) return;
    // A child of the window: it ends with it.
    auto* timer = new QTimer(w);
    // Naming w as the context ties the connection to the window, so tick is not called once the
    // window is gone.
    QObject::connect(timer, &QTimer::timeout, w, std::move(tick));
    timer->start(milliseconds);
}

// The path is read in the local 8-bit encoding, unlike control texts, which are UTF-8. A relative
// one is resolved against the current folder. True means the request was handed to the desktop,
// not that a folder has appeared.
bool showFolder(const std::string& path) {
    // The file manager is another process, in another folder: it is given the whole path.
    const QString absolute = QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

// False means unticked, but also that there is no such check box.
bool readChecked(const std::string& window, const std::string& control) {
    auto* box = find<QCheckBox>(window, control);
    return box && box->isChecked();
}

void writeChecked(const std::string& window, const std::string& control, bool checked) {
    // setChecked emits toggled, not clicked, so no click handler runs.
    if (auto* box = find<QCheckBox>(window, control)) box->setChecked(checked);
}

void writePicture(const std::string& window, const std::string& control, base::SharedBytes bytes,
                  std::shared_ptr<const picture::Image> decoded) {
    // A box was found in the window of this name, so the second lookup cannot give null.
    if (auto* box = find<PicBox>(window, control))
        box->setPicture(std::move(bytes), liveWindow(window)->pictureScale(), decoded);
}

void setPictureScale(const std::string& window, double scale) {
    if (LiveWindow* w = liveWindow(window)) w->setPictureScale(scale);
}

bool showsPicture(const std::string& window, const std::string& control) {
    auto* box = find<PicBox>(window, control);
    return box && box->showsPicture();
}

// Only stores the settings in the control; nothing opens until showFileDialog.
void setFileDialog(const std::string& window, const std::string& control, DialogKind kind, const std::string& filter,
                   const std::string& defaultSuffix) {
    if (auto* dlg = find<CommonDlg>(window, control)) {
        dlg->kind = kind;
        dlg->filter = QString::fromStdString(filter);
        dlg->defaultSuffix = QString::fromStdString(defaultSuffix);
    }
}

bool showFileDialog(const std::string& window, const std::string& control) {
    auto* dlg = find<CommonDlg>(window, control);
    return dlg && dlg->show(liveWindow(window));
}

std::string dialogFileName(const std::string& window, const std::string& control) {
    auto* dlg = find<CommonDlg>(window, control);
    return dlg ? dlg->fileName : std::string();
}

// A failed lookup reaches captureWidgetRows as a null widget, and its result is returned as it is.
base::Done captureControlRows(const std::string& window, const std::string& control, double scale,
                              picture::RowEncoder& into) {
    return captureWidgetRows(find<QWidget>(window, control), scale, into);
}

// From here on relative paths resolve against the program's folder. Qt knows that folder only once
// the application object exists.
void enterProgramFolder() { QDir::setCurrent(QCoreApplication::applicationDirPath()); }

int runMessageLoop() {
    QApplication::exec();
    // The exit routine runs after the loop has ended and may be empty. The loop's own exit code is
    // dropped: the result is 0 in either case.
    if (auto routine = takeExitRoutine()) routine();
    return 0;
}

// The tick's colours go first, because setting the sheet restyles the widgets and the sheet leaves
// the tick to the check box. The scheme is handed over by address, so it must outlive this call.
void applySkin(SkinScheme scheme) {
    setSkinTick(&colorScheme(scheme));
    qApp->setStyleSheet(QString::fromStdString(skinStyleSheet(scheme)));
}

void systemShowError(const std::string& text) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("mockshot"), QString::fromStdString(text));
}

// Blocks until the menu closes. Dismissed without a choice, exec gives null, which is not among
// the actions, so the answer is -1; the second of three items gives 1.
int systemChooseFromMenu(const std::vector<std::string>& items) {
    QMenu menu(QApplication::activeWindow());
    std::vector<QAction*> actions;
    for (const std::string& item : items) actions.push_back(menu.addAction(QString::fromStdString(item)));
    const QAction* chosen = menu.exec(QCursor::pos());
    const auto at = std::find(actions.begin(), actions.end(), chosen);
    return at == actions.end() ? -1 : int(at - actions.begin());
}

base::Done copyPicture(const picture::Image& picture) {
    if (picture.isNull()) return base::failure("没有可复制的图片。");
    // A copy of its own: the clipboard outlives the pixels it is given.
    QGuiApplication::clipboard()->setImage(viewOf(picture, true).copy());
    return {};
}

picture::Image clipboardPicture() { return toImage(QGuiApplication::clipboard()->image()); }

// Tries the richest form first: files, then an encoded picture, then bare pixels. The first that
// yields something wins, and an empty result means the clipboard held nothing usable.
ClipboardPicture clipboardPictureFile() {
    ClipboardPicture found;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return found;
    found.files = localFiles(mime);
    if (!found.files.empty()) return found;
    // A picture file's own bytes, as a browser or a chat copies it.
    for (const char* type : {"image/png", "image/jpeg", "image/webp", "image/gif", "image/bmp"}) {
        if (!mime->hasFormat(QLatin1String(type))) continue;
        const QByteArray data = mime->data(QLatin1String(type));
        // An empty or oversized offer is passed over rather than ending the search: with a PNG
        // beyond the limit, the JPEG or the bare pixels may still serve.
        if (data.isEmpty() || std::uint64_t(data.size()) > os::kMaxReadBytes) continue;
        found.bytes.assign(data.begin(), data.end());
        return found;
    }
    // Pixels alone: kept as a PNG, their alpha with them.
    if (mime->hasImage()) {
        const picture::Image image = toImage(qvariant_cast<QImage>(mime->imageData()));
        if (!image.isNull()) found.bytes = picture::encodePng(image, picture::kPagePng, picture::PngAlpha::Kept).valueOr({});
    }
    return found;
}

// Only Yes counts as consent: No is the default button, and closing the box answers No too.
bool systemAskYesNo(const std::string& text) {
    return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("mockshot"), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace gui
