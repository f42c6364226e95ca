#include "gui/qt/DrawPanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "gui/qt/Capture.h"

namespace gui {

DrawPanel::DrawPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

DrawPanel::~DrawPanel() = default;

void DrawPanel::setBackground(const ControlDef& row) {
    row_ = row;
    kept_ = {};
    update();
}

DrawPanel::Capture::Capture(DrawPanel& panel, double scale)
    : panel_(panel), rows_(panel.kept_.rowsFor(panel.row_, scale)) {
    panel_.capturing_ = rows_.get();
}

DrawPanel::Capture::~Capture() { panel_.capturing_ = nullptr; }

void DrawPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Button));
    if (row_.picture.empty()) return;
    // The template drawn at the device's scale, one of its pixels to each of the
    // device's; seen as 32-bit RGB, as it is opaque, it draws without a conversion.
    const double scale = drawnScale(p);
    const auto drawBand = [&](const picture::Image& band, int top, int rows) {
        QImage view = viewOf(band, true);
        view.setDevicePixelRatio(scale);
        p.drawImage(QPointF(0, top / scale), view, QRectF(0, 0, view.width(), rows));
    };
    // A save reads only the rows the paint covers, band by band.
    if (capturing_ && capturing_->scale() == scale) {
        const QRect area = event->rect();
        const int first = int(std::floor(area.top() * scale)), end = int(std::ceil((area.bottom() + 1) * scale));
        if (capturing_->draw(first, end, drawBand)) return;
    }
    if (const auto whole = kept_.at(row_, scale)) drawBand(*whole, 0, whole->height());
}

}  // namespace gui
