#include "gui/qt/LiveWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "gui/CanvasPicture.h"
#include "gui/EditLimit.h"
#include "gui/Events.h"
#include "gui/Progress.h"
#include "gui/Scale.h"
#include "gui/qt/AppIcon.h"
#include "gui/qt/CheckBox.h"
#include "gui/qt/Clipboard.h"
#include "gui/qt/CommonDlg.h"
#include "gui/qt/DrawPanel.h"
#include "gui/qt/Fonts.h"
#include "gui/qt/PicBox.h"
#include "gui/qt/TransLabel.h"

namespace gui {

static Qt::Alignment alignmentOf(HAlign a) {
    switch (a) {
    case HAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case HAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case HAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// An edit box: one line, or many that wrap.
static QWidget* createEditBox(const ControlDef& c, const QString& text, QWidget* parent) {
    if (c.multiLine) {
        auto* lines = new QPlainTextEdit(text, parent);
        lines->setReadOnly(c.readOnly);
        // A line longer than the box goes on below, never out of sight.
        lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return lines;
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(c.readOnly);
    // Without a limit of our own the box takes as much as a classic edit control.
    edit->setMaxLength(editLimit(c.maxLength));
    edit->setAlignment(alignmentOf(c.align));
    return edit;
}

// A canvas with its template picture; nullptr when that is no picture.
static QWidget* createDrawPanel(const ControlDef& c, QWidget* parent) {
    // Decoded now, so that a template that is no picture is known at once.
    if (!c.picture.empty() && !canvasHasPicture(c)) return nullptr;
    auto* panel = new DrawPanel(parent);
    panel->setBackground(c);
    return panel;
}

// The widget of one control row, without its font and place.
static QWidget* createWidget(const ControlDef& c, QWidget* parent) {
    const QString text = QString::fromStdString(c.text);
    switch (c.kind) {
    case ControlKind::EditBox: return createEditBox(c, text, parent);
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignmentOf(c.align));
        label->setWordWrap(false);
        label->setAutoFillBackground(c.paintsBackground);
        return label;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new CheckBox(text, parent);
        box->setChecked(c.checked);
        return box;
    }
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(text, parent);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, kProgressSteps);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::PicBox: return new PicBox(parent);
    case ControlKind::DrawPanel: return createDrawPanel(c, parent);
    case ControlKind::TransLabel: {
        auto* label = new TransLabel(parent);
        label->setText(text);
        label->setColour(QColor(c.color.r, c.color.g, c.color.b));
        label->setAlignment(alignmentOf(c.align));
        return label;
    }
    case ControlKind::CommonDlg: break;
    }
    return nullptr;
}

// The object of one control row, or nullptr when it cannot be made.
static QObject* createControl(const ControlDef& c, QWidget* parent) {
    if (c.kind == ControlKind::CommonDlg) return new CommonDlg(parent);  // a dialog, no widget of the window
    QWidget* w = createWidget(c, parent);
    if (!w) return nullptr;
    if (!c.font.isDefault()) w->setFont(fontFor(c.font));
    w->setGeometry(c.x, c.y, c.width, c.height);
    return w;
}

static bool isPaste(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
}

LiveWindow::LiveWindow(const WindowDef& def) : QWidget(nullptr), def_(def) {
    setWindowTitle(QString::fromStdString(def.caption));
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (def.resizable) {
        setWindowFlags(flags | Qt::WindowMaximizeButtonHint);
        resize(clientWidth(def), clientHeight(def));
        setMinimumSize(kMinResizedWidth, kMinResizedHeight);
    } else {
        setWindowFlags(flags);
        setFixedSize(clientWidth(def), clientHeight(def));
    }
    // All windows share the program's icon through the application; it is drawn once.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(appIcon());
}

LiveWindow::~LiveWindow() { liveWindows().remove(this); }

base::Outcome<std::unique_ptr<LiveWindow>> LiveWindow::build(const WindowDef& def) {
    const auto problems = checkDefinition(def);
    if (!problems.empty()) return base::problem(base::Problem::Kind::Invalid, problems.front());
    std::unique_ptr<LiveWindow> window(new LiveWindow(def));
    const QString failed = window->createChildren({}, window.get());
    if (!failed.isEmpty()) return base::failure(failed.toStdString());
    for (std::size_t i = 1; i < def.tabOrder.size(); ++i)
        QWidget::setTabOrder(window->controlAs<QWidget>(def.tabOrder[i - 1]),
                             window->controlAs<QWidget>(def.tabOrder[i]));
    if (!def.firstFocus.empty()) window->controlAs<QWidget>(def.firstFocus)->setFocus();

    // An edit box would take Ctrl+V and a drop for its text: the window sees
    // them first, and files dropped on a box are the window's.
    const bool pastes = bindsWindowEvent(def, EventKind::PasteAsked), drops = bindsWindowEvent(def, EventKind::FilesDropped);
    window->setAcceptDrops(drops);
    for (const auto& [name, object] : window->controls_) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) continue;
        if (drops) widget->setAcceptDrops(false);
        if (pastes && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)))
            widget->installEventFilter(window.get());
    }

    for (const auto& binding : def.events) {
        if (binding.control.empty()) continue;  // the window's own: they come through its handlers
        QObject* target = window->control(binding.control);
        const std::string name = binding.control;
        LiveWindow* self = window.get();
        if (binding.kind == EventKind::Clicked) {
            if (auto* button = qobject_cast<QAbstractButton*>(target))
                connect(button, &QAbstractButton::clicked, self, [self, name] { self->deliver(name, EventKind::Clicked); });
        } else if (binding.kind == EventKind::Changed) {
            const auto changed = [self, name] { self->deliver(name, EventKind::Changed); };
            if (auto* edit = qobject_cast<QLineEdit*>(target)) connect(edit, &QLineEdit::textChanged, self, changed);
            if (auto* lines = qobject_cast<QPlainTextEdit*>(target))
                connect(lines, &QPlainTextEdit::textChanged, self, changed);
        } else {
            target->installEventFilter(self);
        }
    }
    return window;
}

// Qt puts the last created sibling on top, so the rows of one parent are
// created from the bottom of the table up; a parent exists before its children.
QString LiveWindow::createChildren(const std::string& parentName, QWidget* parent) {
    for (auto it = def_.controls.rbegin(); it != def_.controls.rend(); ++it) {
        if (it->parent != parentName) continue;
        QObject* made = createControl(*it, parent);
        if (!made) return QString::fromStdString(cannotMake(*it));
        made->setObjectName(QString::fromStdString(it->name));
        controls_[it->name] = made;
        if (auto* w = qobject_cast<QWidget*>(made)) {
            const QString failed = createChildren(it->name, w);
            if (!failed.isEmpty()) return failed;
        }
    }
    return {};
}

QObject* LiveWindow::control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void LiveWindow::deliver(const std::string& control, EventKind kind, const EventArgs& args) {
    deliverEvent(def_, control, kind, args);
}

void LiveWindow::keyPressEvent(QKeyEvent* event) {
    if (def_.escapeCloses && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        this->close();  // the window, which the table lets Esc close
        return;
    }
    // An edit box copies its own text; what reaches the window is the window's copy.
    if (event->matches(QKeySequence::Copy) && bindsWindowEvent(def_, EventKind::CopyAsked)) {
        deliver({}, EventKind::CopyAsked);
        return;
    }
    if (event->matches(QKeySequence::Paste) && bindsWindowEvent(def_, EventKind::PasteAsked) && clipboardOffersPicture()) {
        deliver({}, EventKind::PasteAsked);
        return;
    }
    QWidget::keyPressEvent(event);
}

void LiveWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void LiveWindow::dropEvent(QDropEvent* event) {
    EventArgs args;
    args.paths = localFiles(event->mimeData());
    if (args.paths.empty()) return;
    event->acceptProposedAction();
    deliver({}, EventKind::FilesDropped, args);
}

// A right click anywhere on the window, or the menu key: what no control took.
void LiveWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!bindsWindowEvent(def_, EventKind::MenuAsked)) return QWidget::contextMenuEvent(event);
    deliver({}, EventKind::MenuAsked);
    event->accept();
}

// Moves the controls of one parent to another, each still shown or hidden as it was.
static void moveControls(QWidget* from, QWidget* to) {
    const QObjectList children = from->children();  // a copy: each move takes one out of the list
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || control == to) continue;
        const bool hidden = control->isHidden();
        control->setParent(to);
        control->setHidden(hidden);
    }
}

void LiveWindow::setZoom(double zoom) {
    // A page window is never drawn larger than the screen's scale; one the person sizes is.
    if (!def_.resizable) zoom = std::min(zoom, 1.0);
    const double decodedFor = pictureScale();
    zoom_ = zoom;
    if (pictureScale() != decodedFor) {
        // A picture shown is decoded anew for the scale its box is now drawn at.
        for (const auto& [name, control] : controls_)
            if (auto* box = qobject_cast<PicBox*>(control); box && box->showsPicture())
                box->setPicture(box->bytes(), pictureScale());
    }
    const QSize full(clientWidth(def_), clientHeight(def_));
    if (zoom_ == 1 && !def_.resizable) {
        leaveView();
        setFixedSize(full);
        return;
    }
    if (!zoomView_) enterView();
    zoomView_->setTransform(QTransform::fromScale(zoom_, zoom_));
    // The page's canvas starts on a whole pixel of the screen, as it does in a
    // picture of it: what lies on it is then drawn as in a page saved at that scale.
    const double scale = zoom_ * devicePixelRatioF();
    QPointF shift;
    if (const ControlDef* canvas = pageCanvas(def_)) {
        const QPoint at = controlAs<QWidget>(canvas->name)->mapTo(zoomStage_->widget(), QPoint(0, 0));
        shift = QPointF((std::round(at.x() * scale) - at.x() * scale) / scale,
                        (std::round(at.y() * scale) - at.y() * scale) / scale);
    }
    zoomStage_->setPos(shift);
    if (def_.resizable) {
        zoomView_->setGeometry(rect());  // the page at the top left, the window's colour beyond it
        return;
    }
    const QSize shown(scaledLength(full.width(), zoom_), scaledLength(full.height(), zoom_));
    zoomView_->setGeometry(QRect(QPoint(0, 0), shown));
    setFixedSize(shown);
}

// The controls move onto a stage of the page's own size, which a view shows
// scaled: they are laid out, hit and saved at 100 % as ever.
void LiveWindow::enterView() {
    auto* stage = new QWidget;
    stage->setFixedSize(clientWidth(def_), clientHeight(def_));
    moveControls(this, stage);
    zoomView_ = new QGraphicsView(this);
    auto* scene = new QGraphicsScene(zoomView_);
    zoomStage_ = scene->addWidget(stage);
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(stage->size())));
    zoomView_->setScene(scene);
    zoomView_->setFrameShape(QFrame::NoFrame);
    zoomView_->setBackgroundBrush(palette().window());
    zoomView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zoomView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zoomView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    zoomView_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The scene would swallow a right click: it is the window's, as at 100 %,
    // whether it reaches the view or a control on the stage.
    zoomView_->viewport()->installEventFilter(this);
    stage->installEventFilter(this);
    zoomView_->show();
}

// The controls come back to the window; the view, its scene and the stage go.
void LiveWindow::leaveView() {
    if (!zoomView_) return;
    std::unique_ptr<QGraphicsView> view(std::exchange(zoomView_, nullptr));
    QGraphicsProxyWidget* proxy = std::exchange(zoomStage_, nullptr);
    std::unique_ptr<QWidget> stage(proxy->widget());
    proxy->setWidget(nullptr);
    moveControls(stage.get(), this);
}

void LiveWindow::fitScreen() {
    const QScreen* screen = this->screen();
    if (!pageCanvas(def_) || !screen) return;
    if (def_.resizable) {
        const double dpr = devicePixelRatioF();
        setZoom(scaleToFit(clientWidth(def_), clientHeight(def_), int(width() * dpr), int(height() * dpr)) / dpr);
        return;
    }
    // The frame the window manager drew, once it has; the tables' nominal one before.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty()) frame = QSize(2 * kFrameSide, 2 * kFrameSide + kCaptionHeight);
    const double dpr = screen->devicePixelRatio();
    const QSize room = screen->availableGeometry().size() - frame;
    const double scale = fittingScale(clientWidth(def_), clientHeight(def_), dpr, int(room.width() * dpr),
                                      int(room.height() * dpr));
    setZoom(scale / dpr);
    // A window that grew with the frame it was given stays inside the work area.
    const QRect work = screen->availableGeometry(), outer = frameGeometry();
    if (isVisible() && !work.contains(outer))
        move(std::clamp(outer.x(), work.left(), std::max(work.left(), work.right() + 1 - outer.width())),
             std::clamp(outer.y(), work.top(), std::max(work.top(), work.bottom() + 1 - outer.height())));
}

void LiveWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitScreen();
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &LiveWindow::fitScreen, Qt::UniqueConnection);
}

void LiveWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (def_.resizable && event->size() != event->oldSize()) fitScreen();
}

void LiveWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // Its handlers still find it, where it was; after them it is gone, though Qt deletes it only later.
    deliver({}, EventKind::Closed);
    liveWindows().remove(this);
    emit closed();
}

bool LiveWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu && zoomView_ && zoomStage_ &&
        (watched == zoomView_->viewport() || watched == zoomStage_->widget())) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    // A control's own menu.
    if (event->type() == QEvent::ContextMenu) {
        const std::string name = watched->objectName().toStdString();
        const bool bound = std::any_of(def_.events.begin(), def_.events.end(), [&](const EventBinding& b) {
            return b.kind == EventKind::MenuAsked && b.control == name;
        });
        if (bound) {
            deliver(name, EventKind::MenuAsked);
            return true;
        }
    }
    // Ctrl+V in an edit box, while the clipboard offers a picture and no text: the window's paste.
    if (isPaste(event) && bindsWindowEvent(def_, EventKind::PasteAsked) && clipboardOffersPicture()) {
        event->accept();
        if (event->type() == QEvent::KeyPress) deliver({}, EventKind::PasteAsked);
        return true;
    }
    // Only a plain press: the second press of a double click arrives as its own event type.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            EventArgs args;
            args.x = press->position().toPoint().x();
            args.y = press->position().toPoint().y();
            args.ctrl = press->modifiers() & Qt::ControlModifier;
            args.shift = press->modifiers() & Qt::ShiftModifier;
            args.alt = press->modifiers() & Qt::AltModifier;
            deliver(watched->objectName().toStdString(), EventKind::LeftPressed, args);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace gui
