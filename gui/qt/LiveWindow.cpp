#include "gui/qt/LiveWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "gui/CanvasPicture.h"
#include "gui/qt/AppIcon.h"
#include "gui/qt/CheckBox.h"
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
    // Decoded now, at 100 %, so that a template that is no picture is known at once.
    if (!c.picture.empty() && !canvasPicture(c)) return nullptr;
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

LiveWindow::LiveWindow(const WindowDef& def) : QWidget(nullptr), def_(def) {
    setWindowTitle(QString::fromStdString(def.caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth(def), clientHeight(def));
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

    for (const auto& binding : def.events) {
        if (windowsOwn(binding.kind)) continue;  // they come through the window's own handlers
        QObject* target = window->control(binding.control);
        const std::string name = binding.control;
        LiveWindow* self = window.get();
        if (binding.kind == EventKind::Clicked) {
            if (auto* button = qobject_cast<QAbstractButton*>(target))
                connect(button, &QAbstractButton::clicked, self, [self, name] { self->deliver(name, EventKind::Clicked); });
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
    QWidget::keyPressEvent(event);
}

// A right click anywhere on the window, or the menu key: what no control took.
void LiveWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!bindsWindowEvent(def_, EventKind::MenuAsked)) return QWidget::contextMenuEvent(event);
    deliver({}, EventKind::MenuAsked);
    event->accept();
}

void LiveWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

bool LiveWindow::eventFilter(QObject* watched, QEvent* event) {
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
