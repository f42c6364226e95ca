#include "gui/qt/Capture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <cstring>

#include "gui/WindowDef.h"

namespace gui {

// Renders the control's area of its window into `picture`, which has its size.
static void renderInto(QWidget* control, QImage& picture) {
    QWidget* window = control->window();
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    picture.fill(window->palette().color(QPalette::Window));
    window->render(&picture, QPoint(0, 0), QRegion(area), QWidget::DrawChildren);
}

// The picture's own device pixel ratio is the scale: the screen's plays no part,
// so that a page at a scale is the same picture on any display.
QImage grabControl(QWidget* control, double scale) {
    if (!control) return {};
    QImage picture(scaledLength(control->width(), scale), scaledLength(control->height(), scale), QImage::Format_RGB32);
    if (picture.isNull()) return {};
    picture.setDevicePixelRatio(scale);
    renderInto(control, picture);
    return picture;
}

picture::Image captureWidget(QWidget* control, double scale) {
    if (!control) return {};
    picture::Image out(scaledLength(control->width(), scale), scaledLength(control->height(), scale));
    if (out.isNull()) return {};
    // Rendered straight into the program's own pixels: no copy. Qt writes 32-bit
    // RGB with an opaque fourth byte, which is the image's alpha.
    QImage view(reinterpret_cast<uchar*>(out.data()), out.width(), out.height(), qsizetype(out.stride()) * 4,
                QImage::Format_RGB32);
    view.setDevicePixelRatio(scale);
    renderInto(control, view);
    return out;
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
