#include "gui/qt/Capture.h"

#include <QPainter>
#include <QWidget>
#include <cstring>

namespace gui {

// Renders the control's area of its window into `picture`, which has its size.
static void renderInto(QWidget* control, QImage& picture) {
    QWidget* window = control->window();
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    picture.fill(window->palette().color(QPalette::Window));
    window->render(&picture, QPoint(0, 0), QRegion(area), QWidget::DrawChildren);
}

QImage grabControl(QWidget* control) {
    if (!control) return {};
    // Device pixel ratio 1: the picture has the control's size on any screen.
    QImage picture(control->size(), QImage::Format_RGB32);
    if (picture.isNull()) return {};
    renderInto(control, picture);
    return picture;
}

picture::Image captureWidget(QWidget* control) {
    if (!control) return {};
    picture::Image out(control->width(), control->height());
    if (out.isNull()) return {};
    // Rendered straight into the program's own pixels: no copy. Qt writes 32-bit
    // RGB with an opaque fourth byte, which is the image's alpha.
    QImage view(reinterpret_cast<uchar*>(out.data()), out.width(), out.height(), qsizetype(out.stride()) * 4,
                QImage::Format_RGB32);
    renderInto(control, view);
    return out;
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
