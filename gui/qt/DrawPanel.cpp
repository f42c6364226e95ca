#include "gui/qt/DrawPanel.h"

#include <QPaintEvent>
#include <QPainter>

#include "gui/CanvasPicture.h"
#include "gui/qt/Capture.h"

namespace gui {

DrawPanel::DrawPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void DrawPanel::setBackground(const ControlDef& row) {
    row_ = row;
    update();
}

void DrawPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Button));
    if (row_.picture.empty()) return;
    // The template drawn at the device's scale, one of its pixels to each of the
    // device's; seen as 32-bit RGB, as it is opaque, it draws without a conversion.
    const double scale = drawnScale(p);
    const std::shared_ptr<const picture::Image> picture = canvasPicture(row_, scale);
    if (!picture) return;
    QImage view = viewOf(*picture, true);
    view.setDevicePixelRatio(scale);
    p.drawImage(QPointF(0, 0), view);
}

}  // namespace gui
