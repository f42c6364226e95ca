#pragma once
// A check that fails inside a timer callback returns from it early, before the
// window it was to close is closed; a modal window left open would keep the
// test waiting until CTest kills it. The guard closes it instead.
#include <QApplication>
#include <QWidget>
#include <functional>

namespace testing_support {

inline void closeModalWindows() {
    // A file dialog may lie over a page: close from the top, a few levels at most.
    for (int i = 0; i < 4; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        modal->close();
    }
}

class IfCutShort {
public:
    explicit IfCutShort(std::function<void()> action = closeModalWindows) : action_(std::move(action)) {}
    IfCutShort(const IfCutShort&) = delete;
    IfCutShort& operator=(const IfCutShort&) = delete;
    ~IfCutShort() {
        if (action_) action_();
    }
    // The callback ran to its end.
    void done() { action_ = nullptr; }

private:
    std::function<void()> action_;
};

}  // namespace testing_support
