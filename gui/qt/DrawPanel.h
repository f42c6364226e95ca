#pragma once
// A canvas without a border: its background picture drawn from the top-left
// corner at its natural size over the button face, drawn for the scale of
// what it paints on (a dense screen, a page saved larger), never enlarged.

#include <QWidget>
#include <memory>

#include "gui/CanvasPicture.h"
#include "gui/WindowDef.h"

namespace gui {

class DrawPanel : public QWidget {
    Q_OBJECT
public:
    explicit DrawPanel(QWidget* parent = nullptr);
    ~DrawPanel() override;

    // The canvas row whose pictures it draws: every page made shares them.
    void setBackground(const ControlDef& row);

    // For as long as it lives, the panel paints at `scale` from a reading of
    // its picture band by band, as a save draws the page; other paints draw
    // the pictures the panel keeps.
    class Capture {
    public:
        Capture(DrawPanel& panel, double scale);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        DrawPanel& panel_;
        std::unique_ptr<CanvasRows> rows_;
    };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlDef row_;
    CanvasPictures kept_;
    CanvasRows* capturing_ = nullptr;
};

}  // namespace gui
