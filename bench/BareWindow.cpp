// The floor of the start-up benchmark: a bare Qt window of the input window's
// size, up to its first paint, in a program that links Qt alone.
#include <QApplication>
#include <QWidget>

#include "FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    QWidget w;
    w.resize(469, 196);
    w.show();
    return app.exec();
}
