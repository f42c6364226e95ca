// The floor of the start-up benchmark: a bare Qt window of the input window's
// size, up to its first paint, in a program that links Qt alone. With "label",
// the window also draws one label in the program's CJK face: the least any
// window with Chinese text pays for its fonts.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

#include "FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    QWidget w;
    w.resize(469, 196);
    if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
        auto* label = new QLabel(QStringLiteral("标题："), &w);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(12);
        label->setFont(font);
        label->setGeometry(15, 44, 32, 16);
    }
    w.show();
    return app.exec();
}
