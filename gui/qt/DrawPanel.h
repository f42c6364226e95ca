#pragma once
// A canvas without a border: its background picture drawn from the top-left
// corner at its natural size over the button face, drawn for the scale of
// what it paints on (a dense screen, a page saved larger), never enlarged.

#include <QWidget>

#include "gui/WindowDef.h"

namespace gui {

class DrawPanel : public QWidget {
    Q_OBJECT
public:
    explicit DrawPanel(QWidget* parent = nullptr);

    // The canvas row whose pictures it draws: every page made shares them.
    void setBackground(const ControlDef& row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlDef row_;
};

}  // namespace gui
