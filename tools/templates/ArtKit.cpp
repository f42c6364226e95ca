/*
 * Draws text, pixel lines, icons and buttons through a painter the caller owns. A page begins with
 * blankPage(); a painter opened on that image then goes through startDrawing() once, after which
 * all coordinates are in unscaled pixels. The icon functions restore the painter's state, while
 * text(), and so button(), leaves its font and pen set. star() and heart() draw nothing themselves
 * but return paths for the caller to fill.
 */
#include "ArtKit.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <cmath>

namespace templates::art {

namespace {

const char* const kSans = "Noto Sans CJK SC";

}  // namespace

QFont sans(int pixels, bool bold) {
    QFont f(kSans);
    f.setPixelSize(pixels);
    f.setBold(bold);
    // Without hinting, glyph widths grow in proportion to the scale, so text placed by its
    // measured width still fits at 2 and 3 times.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QColor rgb(int r, int g, int b, int a) { return QColor(r, g, b, a); }

void text(QPainter& p, const QString& s, qreal x, qreal baseline, const QFont& font, QColor colour, Anchor anchor) {
    // For a text 30 wide and x at 100, Centre starts it at 85 and End at 70.
    const qreal width = QFontMetricsF(font).horizontalAdvance(s);
    if (anchor == Anchor::Centre) x -= width / 2;
    if (anchor == Anchor::End) x -= width;
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(x, baseline), s);
}

qreal advance(const QString& s, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(s); }

qreal labelBaseline(const QFont& font, int top, int height) {
    const QFontMetricsF m(font);
    // With top 40, height 40, a font height of 30 and an ascent of 24, the baseline is 40 + 5 + 24
    // = 69.
    return top + (height - m.height()) / 2 + m.ascent();
}

void dottedLine(QPainter& p, int x1, int x2, int y, QColor colour, int step) {
    // The end is included when the step lands on it: 30 to 147 by 3 gives 40 dots.
    for (int x = x1; x <= x2; x += step) p.fillRect(x, y, 1, 1, colour);
}

// Both ends are included, hence the + 1: 9 to 365 covers 357 pixels.
void hLine(QPainter& p, int x1, int x2, int y, QColor colour) { p.fillRect(x1, y, x2 - x1 + 1, 1, colour); }
void vLine(QPainter& p, int x, int y1, int y2, QColor colour) { p.fillRect(x, y1, 1, y2 - y1 + 1, colour); }

QPainterPath star(QPointF centre, qreal outer) {
    QPainterPath path;
    // Ten corners 36 degrees apart alternate between the outer and the inner radius. The first
    // angle points straight up, because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? outer * 0.42 : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath heart(QPointF c, qreal s) {
    QPainterPath path;
    // Starts at the lower tip, 0.45 s below c; the first curve rises to the notch 0.35 s above c
    // and the second mirrors it back.
    path.moveTo(c.x(), c.y() + s * 0.45);
    path.cubicTo(c.x() - s * 1.1, c.y() - s * 0.2, c.x() - s * 0.45, c.y() - s * 0.95, c.x(), c.y() - s * 0.35);
    path.cubicTo(c.x() + s * 0.45, c.y() - s * 0.95, c.x() + s * 1.1, c.y() - s * 0.2, c.x(), c.y() + s * 0.45);
    return path;
}

void shareIcon(QPainter& p, QPointF c, QColor colour) {
    p.save();
    p.setPen(QPen(colour, 1.1));
    const QPointF a(c.x() + 4, c.y() - 4), b(c.x() - 4, c.y()), d(c.x() + 4, c.y() + 4);
    p.drawLine(a, b);
    p.drawLine(b, d);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    for (QPointF pt : {a, b, d}) p.drawEllipse(pt, 1.8, 1.8);
    p.restore();
}

void chevron(QPainter& p, QPointF c, qreal size, QColor colour, bool down) {
    p.save();
    p.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (down) {
        path.moveTo(c.x() - size, c.y() - size / 2);
        path.lineTo(c.x(), c.y() + size / 2);
        path.lineTo(c.x() + size, c.y() - size / 2);
    } else {
        path.moveTo(c.x() - size / 2, c.y() - size);
        path.lineTo(c.x() + size / 2, c.y());
        path.lineTo(c.x() - size / 2, c.y() + size);
    }
    p.drawPath(path);
    p.restore();
}

void cartIcon(QPainter& p, QPointF o, QColor colour) {
    p.save();
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath basket;
    basket.moveTo(o.x(), o.y());
    basket.lineTo(o.x() + 3, o.y());
    basket.lineTo(o.x() + 6, o.y() + 10);
    basket.lineTo(o.x() + 15, o.y() + 10);
    basket.lineTo(o.x() + 17, o.y() + 3);
    basket.lineTo(o.x() + 4.2, o.y() + 3);
    p.drawPath(basket);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(o.x() + 7, o.y() + 13.5), 1.6, 1.6);
    p.drawEllipse(QPointF(o.x() + 14, o.y() + 13.5), 1.6, 1.6);
    p.restore();
}

void button(QPainter& p, QRectF r, QColor top, QColor bottom, QColor border, const QString& caption, QColor ink,
            const QFont& font, qreal textShift) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    // The half-pixel inset keeps the one-pixel border, which is centred on its path, wholly inside
    // r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.restore();
    const QFontMetricsF m(font);
    // Centres the span from ascent to descent on the button: 18 and 6 put the baseline 6 below the
    // middle.
    const qreal baseline = r.center().y() + (m.ascent() - m.descent()) / 2;
    text(p, caption, r.center().x() + textShift, baseline, font, ink, Anchor::Centre);
}

QImage blankPage(QSize size, int scale) {
    QImage img(size * scale, QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, so the fill is needed.
    img.fill(Qt::white);
    return img;
}

void startDrawing(QPainter& p, int scale) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // This multiplies the painter's current transform, so a second call would compound the scale.
    p.scale(scale, scale);
}

}  // namespace templates::art
