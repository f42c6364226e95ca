// The shared tests' gestures over Qt.
#include "tests/support/WindowLayer.h"

#include <QApplication>
#include <QDropEvent>
#include <cstring>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "gui/Scale.h"
#include "gui/qt/Capture.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/LiveWindow.h"

namespace testing_support {

void pumpMessages() {
    // Delivers the events already posted, then lets the loop handle what is pending; it does not
    // wait for timers that are not yet due.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void rightClick(const std::string& window, const std::string& control) {
    auto* widget = gui::liveWindow(window)->controlAs<QWidget>(control.c_str());
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    // sendEvent returns only after the handler has run, so the event can live on the stack.
    QApplication::sendEvent(widget, &click);
}

void pressCtrlC(const std::string& window) { QTest::keyClick(gui::liveWindow(window), Qt::Key_C, Qt::ControlModifier); }

void clearClipboard() { QGuiApplication::clipboard()->clear(); }

void typeInto(const std::string& window, const std::string& control, const std::string& text) {
    auto* edit = gui::liveWindow(window)->controlAs<QLineEdit>(control);
    // Moves the cursor to the end and drops any selection, so the typed text is added to what the
    // field holds instead of replacing it.
    edit->end(false);
    // A key for each character, as an input method hands over a Chinese one.
    for (const QChar c : QString::fromStdString(text)) {
        // The key code is 0 because the line edit inserts the event's text. A QChar is one UTF-16
        // unit, so a character beyond the first 65,536 arrives as two presses.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)), release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

void clickOn(const std::string& window, const std::string& control) {
    // click() does nothing on a disabled button, and otherwise returns after the connected
    // handlers have run.
    gui::liveWindow(window)->controlAs<QAbstractButton>(control)->click();
}

// Goes through the window's close event, which may refuse.
void closeByPerson(const std::string& window) { gui::liveWindow(window)->close(); }

// A window of an application-modal dialog's time takes no input but the dialog's.
bool takesInput(const std::string& window) {
    const gui::LiveWindow* w = gui::liveWindow(window);
    const QWidget* modal = QApplication::activeModalWidget();
    return w->isEnabled() && (!modal || modal == w);
}

void sizeClientArea(const std::string& window, int width, int height) {
    gui::LiveWindow* w = gui::liveWindow(window);
    // The size is asked for in device pixels while resize takes logical ones: at a ratio of 1.5, a
    // width of 900 becomes 600. Fractions are cut off.
    const double dpr = w->devicePixelRatioF();
    w->resize(int(width / dpr), int(height / dpr));
    pumpMessages();
}

picture::Image shownOnScreen(const std::string& window, const std::string& control) {
    gui::LiveWindow* w = gui::liveWindow(window);
    const auto* c = w->controlAs<QWidget>(control);
    const double scale = w->pageScale();
    // The whole window is grabbed, not the control alone, so that siblings lying over the control
    // are in the picture.
    const picture::Image shown = gui::toImage(w->grab().toImage());
    const QPoint at = c->mapTo(c->window(), QPoint(0, 0));
    const int left = gui::scaledLength(at.x(), scale), top = gui::scaledLength(at.y(), scale);
    picture::Image part(gui::scaledLength(c->width(), scale), gui::scaledLength(c->height(), scale));
    // Position and size are scaled separately and may together reach past the grabbed image. The
    // clamp then repeats its last column or row: with an image 450 wide, left at 300 and a part
    // 151 wide, the last x asks for column 450 and reads 449.
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            part.row(y)[x] = shown.pixel(std::min(left + x, shown.width() - 1), std::min(top + y, shown.height() - 1));
    return part;
}

void choosePicture(const std::string& window, const std::string& button, const std::string& path) {
    // Set before the click, because the button's handler asks for the file while clickOn is still
    // running. The path is captured by copy.
    gui::setDialogHook([path](const gui::DialogRequest&) { return std::optional<std::string>(path); });
    clickOn(window, button);
    // Cleared again so that a later dialog is not answered with this path.
    gui::setDialogHook(nullptr);
}

void copyPngBytes(const base::Bytes& png) {
    auto* mime = new QMimeData;
    // This QByteArray constructor copies the bytes, so png need not outlive the call.
    mime->setData(QStringLiteral("image/png"), QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())));
    // The clipboard takes ownership of the mime data, which is why it is allocated with new and
    // not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void copyBitmap(const picture::Image& image) {
    QImage copy(image.width(), image.height(), QImage::Format_ARGB32);
    // Four bytes a pixel are copied unchanged, so the rows of picture::Image must have the layout
    // of Format_ARGB32.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(copy.scanLine(y), image.row(y), std::size_t(image.width()) * 4);
    QGuiApplication::clipboard()->setImage(copy);
}

void copyFiles(const std::vector<std::string>& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
    mime->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void copyText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

void pressCtrlV(const std::string& window, const std::string& control) {
    auto* widget = gui::liveWindow(window)->controlAs<QWidget>(control);
    widget->setFocus();
    // The key is sent to the control itself, unlike in pressCtrlC, where the window receives it.
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    pumpMessages();
}

void dropFiles(const std::string& window, const std::string& control, const std::vector<std::string>& paths) {
    gui::LiveWindow* w = gui::liveWindow(window);
    auto* widget = w->controlAs<QWidget>(control);
    // On the stack, unlike the clipboard's: the drag events only borrow the pointer, and both are
    // delivered before this returns.
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
    mime.setUrls(urls);
    // Where the drop lands: the control, or the first of its parents that takes drops.
    QWidget* target = widget;
    while (target && !target->acceptDrops()) target = target->parentWidget();
    // Neither the control nor a parent takes drops, so nothing is sent and the caller sees no
    // change.
    if (!target) return;
    // The point 5,5 inside the control, expressed in the coordinates of the widget that receives
    // the drop.
    const QPointF at = widget->mapTo(target, QPoint(5, 5));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, a target that does not accept the enter event is never sent the drop.
    if (!enter.isAccepted()) return;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    pumpMessages();
}

}  // namespace testing_support
