// The shared tests' gestures over Qt.
#include "tests/support/WindowLayer.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>

#include "gui/qt/LiveWindow.h"

namespace testing_support {

void pumpMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void rightClick(const std::string& window, const std::string& control) {
    auto* widget = gui::liveWindow(window)->controlAs<QWidget>(control.c_str());
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &click);
}

void pressCtrlC(const std::string& window) { QTest::keyClick(gui::liveWindow(window), Qt::Key_C, Qt::ControlModifier); }

void clearClipboard() { QGuiApplication::clipboard()->clear(); }

}  // namespace testing_support
