#pragma once
// A window built from its definition: the top-level widget, its controls by
// name, and the delivery of its events to the bound handlers.

#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "base/Outcome.h"
#include "gui/LiveRegistry.h"
#include "gui/WindowDef.h"

class QGraphicsProxyWidget;
class QGraphicsView;

namespace gui {

class LiveWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the window and all its controls, or says why not (an unsound
    // definition, a control that cannot be made). The window is not shown.
    static base::Outcome<std::unique_ptr<LiveWindow>> build(const WindowDef& def);
    ~LiveWindow() override;

    const WindowDef& definition() const { return def_; }
    QObject* control(const std::string& name) const;

    template <class T>
    T* controlAs(const std::string& name) const { return qobject_cast<T*>(control(name)); }

    void deliver(const std::string& control, EventKind kind, const EventArgs& args = {});

    // The scale its picture boxes decode for: the one set for a window nobody
    // sees (0 for none), else the scale the window is drawn at, the screen's less its zoom.
    double pictureScale() const { return pictureScale_ > 0 ? pictureScale_ : devicePixelRatioF() * zoom_; }
    void setPictureScale(double scale) { pictureScale_ = scale; }

    // How much smaller than the screen's scale a page window is shown, so that it
    // fits the screen's work area: 1, or below 1 for a window whose controls are
    // shown through a view that scales them (they keep their sizes at 100 %, so
    // what is saved of them does not change).
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // A page window at the largest scale that fits its screen's work area; one
    // the person sizes, at the largest that fits its client area.
    void fitScreen();
    // The scale its page is drawn at, in device pixels.
    double pageScale() const { return devicePixelRatioF() * zoom_; }

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LiveWindow(const WindowDef& def);
    QString createChildren(const std::string& parentName, QWidget* parent);
    void enterView();
    void leaveView();

    WindowDef def_;
    std::map<std::string, QObject*> controls_;
    double pictureScale_ = 0;
    double zoom_ = 1;
    // While zoomed: the view, and in its scene the stage that holds the controls.
    QGraphicsView* zoomView_ = nullptr;
    QGraphicsProxyWidget* zoomStage_ = nullptr;
};

// The windows loaded and not yet destroyed.
LiveRegistry<LiveWindow>& liveWindows();
// The newest live window of that name, or nullptr.
LiveWindow* liveWindow(const std::string& window);

}  // namespace gui
