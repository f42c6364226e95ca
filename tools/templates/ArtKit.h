#pragma once
// The pieces the page templates are drawn with: text set on a baseline, lines
// of whole pixels, the small marks of a shop's page, buttons; and a blank page
// at a scale. Every length is in 100 % pixels of the page.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace templates::art {

QFont sans(int pixels, bool bold = false);
QColor rgb(int r, int g, int b, int a = 255);

// Text with its baseline at y, starting at x (or centred on x, or ending at x).
enum class Anchor { Start, Centre, End };
void text(QPainter& p, const QString& s, qreal x, qreal baseline, const QFont& font, QColor colour,
          Anchor anchor = Anchor::Start);
qreal advance(const QString& s, const QFont& font);
// The baseline a label of the page puts its text on: the font's height centred in the label.
qreal labelBaseline(const QFont& font, int top, int height);

void dottedLine(QPainter& p, int x1, int x2, int y, QColor colour, int step = 3);
void hLine(QPainter& p, int x1, int x2, int y, QColor colour);
void vLine(QPainter& p, int x, int y1, int y2, QColor colour);

QPainterPath star(QPointF centre, qreal outer);
QPainterPath heart(QPointF c, qreal s);
// Three dots joined by two lines: the usual "share" mark.
void shareIcon(QPainter& p, QPointF c, QColor colour);
void chevron(QPainter& p, QPointF c, qreal size, QColor colour, bool down);
void cartIcon(QPainter& p, QPointF o, QColor colour);
void button(QPainter& p, QRectF r, QColor top, QColor bottom, QColor border, const QString& caption, QColor ink,
            const QFont& font, qreal textShift = 0);

// A white page of `size` (at 100 %) drawn at `scale` times: every length of
// the drawing is in 100 % pixels, so that a line one pixel wide covers `scale`
// whole pixels and the text is set at `scale` times its size.
QImage blankPage(QSize size, int scale);
void startDrawing(QPainter& p, int scale);

}  // namespace templates::art
