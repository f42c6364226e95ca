#include "gui/qt/DrawPanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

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
    // Only the rows the paint covers are asked for: a page saved at 3 reads its
    // template band by band as it is drawn.
    const double scale = drawnScale(p);
    const QRect area = event->rect();
    const int first = int(std::floor(area.top() * scale)), end = int(std::ceil((area.bottom() + 1) * scale));
    drawCanvasPicture(row_, scale, first, end, [&](const picture::Image& band, int top, int rows) {
        QImage view = viewOf(band, true);
        view.setDevicePixelRatio(scale);
        p.drawImage(QPointF(0, top / scale), view, QRectF(0, 0, view.width(), rows));
    });
}

}  // namespace gui
