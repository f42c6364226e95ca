#pragma once
// Says "painted" on standard output once a top-level window has first been
// painted, and ends the process: the caller times the whole start-up.
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

// Says when a top-level window has first been painted, and ends the process.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            QTimer::singleShot(0, [] {  // after the whole window has been painted
                std::printf("painted\n");
                std::fflush(stdout);
                _exit(0);
            });
        return false;
    }
};

