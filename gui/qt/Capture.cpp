#include "gui/qt/Capture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "gui/CaptureBands.h"
#include "gui/Scale.h"
#include "gui/qt/DrawPanel.h"
#include "gui/WindowDef.h"

namespace gui {

// Renders rows [top, top + its height) of the control's area of its window
// into `picture`, which is as wide as that area at the picture's own device
// pixel ratio. `top` is a row of the tables too (see bandRows), so the band is
// drawn as those rows of the whole picture are.
static void renderInto(QWidget* control, QImage& picture, int top) {
    QWidget* window = control->window();
    const double scale = picture.devicePixelRatio();
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    const int from = int(std::lround(top / scale)), rows = int(std::ceil(picture.height() / scale));
    const QRect band = QRect(area.left(), area.top() + from, area.width(), rows) & area;
    picture.fill(window->palette().color(QPalette::Window));
    window->render(&picture, QPoint(0, 0), QRegion(band), QWidget::DrawChildren);
}

// A view of the top `rows` rows of the program's own pixels, at the scale:
// Qt draws straight into them. It writes 32-bit RGB with an opaque fourth byte,
// which is the image's alpha.
static QImage drawnInto(picture::Image& image, int rows, double scale) {
    QImage view(reinterpret_cast<uchar*>(image.data()), image.width(), rows, qsizetype(image.stride()) * 4,
                QImage::Format_RGB32);
    view.setDevicePixelRatio(scale);
    return view;
}

// The picture's own device pixel ratio is the scale: the screen's plays no part,
// so that a page at a scale is the same picture on any display.
QImage grabControl(QWidget* control, double scale) {
    if (!control) return {};
    QImage picture(scaledLength(control->width(), scale), scaledLength(control->height(), scale), QImage::Format_RGB32);
    if (picture.isNull()) return {};
    picture.setDevicePixelRatio(scale);
    renderInto(control, picture, 0);
    return picture;
}

base::Done captureWidgetRows(QWidget* control, double scale, picture::RowEncoder& into) {
    if (!control) return base::failure("无法截取页面。");
    const picture::Size size{scaledLength(control->width(), scale), scaledLength(control->height(), scale)};
    // Each canvas in it reads its template band by band for this capture.
    QList<DrawPanel*> panels = control->findChildren<DrawPanel*>();
    if (auto* panel = qobject_cast<DrawPanel*>(control)) panels.prepend(panel);
    std::vector<std::unique_ptr<DrawPanel::Capture>> reading;
    for (DrawPanel* panel : panels) reading.push_back(std::make_unique<DrawPanel::Capture>(*panel, scale));
    return captureInBands(size, scale, into, [&](picture::Image& band, int top, int rows) {
        QImage view = drawnInto(band, rows, scale);
        renderInto(control, view, top);
        return true;
    });
}

double drawnScale(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    // A window shown smaller than the screen's scale draws through a scaling view.
    const QTransform& world = painter.worldTransform();
    const double zoom = world.type() <= QTransform::TxScale ? world.m11() : 1.0;
    return (device ? device->devicePixelRatio() : 1.0) * zoom;
}

QImage viewOf(const picture::Image& image, bool opaque) {
    if (image.isNull()) return {};
    // Both hold 0xAARRGGBB in native order.
    return QImage(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(),
                  qsizetype(image.stride()) * 4, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

picture::Image toImage(const QImage& source) {
    if (source.isNull()) return {};
    const QImage argb = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
                            ? source
                            : source.convertToFormat(QImage::Format_ARGB32);
    picture::Image out(argb.width(), argb.height());
    if (out.isNull()) return {};
    const bool opaque = argb.format() == QImage::Format_RGB32;  // its fourth byte is undefined
    for (int y = 0; y < out.height(); ++y) {
        std::memcpy(out.row(y), argb.constScanLine(y), std::size_t(out.width()) * 4);
        if (opaque)
            for (int x = 0; x < out.width(); ++x) out.row(y)[x] |= 0xFF000000u;
    }
    return out;
}

}  // namespace gui
