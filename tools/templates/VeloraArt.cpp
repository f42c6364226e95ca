// The Velora page's template: a left column with the brand and the picture's
// links, a right column with the price band, the figures, the options and
// the buttons, each drawn by a function of its own in the order they lie.
#include "TemplateArt.h"

#include "ArtKit.h"

namespace templates {

using namespace art;

namespace {

const QColor kGrey999(153, 153, 153), kGrey666(102, 102, 102), kInk(60, 60, 60);

// The two dotted lines mirror each other about x = 186 and leave a gap of 77 pixels between them.
// The brand and the picture themselves are not drawn here.
void leftColumn(QPainter& p) {
    const QFont small = sans(12);
    // Left column: brand line, picture, links.
    dottedLine(p, 30, 147, 43, rgb(190, 190, 190));
    dottedLine(p, 225, 342, 43, rgb(190, 190, 190));
    {
        // A magnifier and a hint under the picture.
        p.save();
        p.setPen(QPen(kGrey999, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(160.5, 462.5), 4.5, 4.5);
        // The handle starts 3.3 right of and below the lens centre, about 4.7 away, which is just
        // at the rim of the 4.5 radius.
        p.drawLine(QPointF(163.8, 465.8), QPointF(167.5, 469.5));
        p.restore();
        text(p, QStringLiteral("查看大图"), 173, 467, small, kGrey999);
    }
    hLine(p, 9, 365, 481, rgb(238, 238, 238));
    shareIcon(p, {18, 494}, kGrey666);
    text(p, QStringLiteral("分享"), 27, 498, small, kGrey666);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(255, 102, 0));
    p.drawPath(star({70, 493.5}, 5.5));
    p.restore();
    text(p, QStringLiteral("收藏商品"), 79, 498, small, kGrey666);
    // The count is placed from the measured width of the caption before it, so the 2-pixel gap
    // holds whatever the font's widths.
    text(p, QStringLiteral("(2318人气)"), 79 + advance(QStringLiteral("收藏商品"), small) + 2, 498, small, kGrey999);
    text(p, QStringLiteral("举报"), 333, 498, small, kGrey999);
}

// Has to run before figures(), options() and buttons(): it fills the whole right column, from x =
// 377 to the page's edge at 982, and would paint over them.
void priceBand(QPainter& p) {
    const QFont small = sans(12);
    // Right column.
    p.fillRect(377, 0, 605, 507, rgb(248, 248, 248));
    vLine(p, 376, 0, 506, rgb(236, 236, 236));

    // Price band with a fine dotted grain and faint line drawings at its right end.
    const QRect band(377, 69, 605, 49);
    p.fillRect(band, rgb(222, 64, 52));
    // QRect's bottom() is the last row inside, 117 here, so the grain runs from y = 70 to 114.
    // Each step of 4 raises y / 4 by one, which shifts every other row by 2 and staggers the dots.
    for (int y = band.top() + 1; y < band.bottom(); y += 4)
        for (int x = band.left() + ((y / 4) % 2 ? 2 : 0); x < band.right(); x += 4) p.fillRect(x, y, 1, 1, rgb(230, 86, 74));
    {
        p.save();
        // An alpha of 46 out of 255 is about 18 % white, so the band's red shows through the line
        // drawings.
        p.setPen(QPen(rgb(255, 255, 255, 46), 1.4));
        p.setBrush(Qt::NoBrush);
        // A price tag and a gift box.
        QPainterPath tag;
        tag.moveTo(902, 80);
        tag.lineTo(920, 80);
        tag.lineTo(930, 93);
        tag.lineTo(920, 106);
        tag.lineTo(902, 106);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(918, 93), 2.5, 2.5);
        p.drawRect(QRectF(941.5, 86.5, 24, 20));
        p.drawRect(QRectF(939.5, 80.5, 28, 6));
        p.drawLine(QPointF(953.5, 80.5), QPointF(953.5, 106.5));
        p.restore();
    }
    text(p, QStringLiteral("价格"), 397, 99, small, Qt::white);
    {
        // The yen sign shares its baseline with the price the label draws.
        QFont priceFont = sans(45, true);
        // Measured with the 45-pixel price font, not the sign's own 26-pixel one, whose smaller
        // metrics would set the sign higher than the price. The 72 and 43 are the top and height
        // of the price's label and must follow it.
        const qreal baseline = labelBaseline(priceFont, 72, 43);
        text(p, QStringLiteral("¥"), 480, baseline, sans(26, true), Qt::white, Anchor::Centre);
    }

    // Notice band.
    p.fillRect(377, 118, 605, 29, rgb(255, 225, 163));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(255, 128, 0));
    p.drawEllipse(QPointF(390, 136), 6, 6);
    p.restore();
    text(p, QStringLiteral("!"), 390, 140, sans(10, true), Qt::white, Anchor::Centre);
}

void figures(QPainter& p) {
    const QFont small = sans(12);
    // Figures row: three columns with captions under the figures.
    vLine(p, 586, 163, 206, rgb(224, 224, 224));
    vLine(p, 776, 163, 206, rgb(224, 224, 224));
    // Just the captions are drawn; the space above them stays empty for the figures. The middle
    // caption's 681 is halfway between the rules at 586 and 776.
    text(p, QStringLiteral("月销量"), 492, 193, small, kGrey999, Anchor::Centre);
    text(p, QStringLiteral("累计评价"), 681, 193, small, kGrey999, Anchor::Centre);
    text(p, QStringLiteral("送Velora积分"), 872, 193, small, kGrey999, Anchor::Centre);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(255, 153, 0));
    // The centres run 657, 669, 681, 693, 705, so the third star sits under the middle caption.
    // Writing 657.0 makes the sum a double; an int would be a narrowing error inside the braces.
    for (int i = 0; i < 5; ++i) p.drawPath(star({657.0 + i * 12, 203.5}, 5));
    p.restore();

    dottedLine(p, 397, 967, 223, rgb(204, 204, 204));
}

void options(QPainter& p) {
    const QFont small = sans(12);
    // Options: colour, quantity, service promises.
    text(p, QStringLiteral("颜色分类"), 397, 257, small, kGrey999);
    p.save();
    p.setPen(rgb(204, 204, 204));
    p.setBrush(Qt::white);
    // The half-pixel coordinates let the one-pixel outline cover whole pixels instead of blurring
    // over two.
    p.drawRect(QRectF(470.5, 239.5, 64, 26));
    p.setPen(QPen(rgb(222, 222, 222), 1, Qt::DashLine));
    p.drawLine(QPointF(474.5, 261.5), QPointF(530.5, 243.5));
    p.restore();

    text(p, QStringLiteral("数量"), 397, 293, small, kGrey999);
    p.save();
    p.setPen(rgb(204, 204, 204));
    p.setBrush(Qt::white);
    // The two stepper boxes start where the quantity box ends, at 470.5 + 44 = 514.5, and their
    // heights of 12 add up to its 24. Their arrows are centred on 521.5, the middle of the
    // 14-pixel width.
    p.drawRect(QRectF(470.5, 276.5, 44, 24));
    p.drawRect(QRectF(514.5, 276.5, 14, 12));
    p.drawRect(QRectF(514.5, 288.5, 14, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey666);
    QPolygonF up({QPointF(518, 285), QPointF(525, 285), QPointF(521.5, 280.5)});
    QPolygonF down({QPointF(518, 292.5), QPointF(525, 292.5), QPointF(521.5, 297)});
    p.drawPolygon(up);
    p.drawPolygon(down);
    p.restore();
    text(p, QStringLiteral("1"), 492.5, 293, sans(13), kInk, Anchor::Centre);
    text(p, QStringLiteral("件"), 536, 293, small, kInk);

    text(p, QStringLiteral("服务承诺"), 397, 329, small, kGrey999);
    const QColor blue = rgb(35, 110, 200);
    // Both pairs need the same type for the list to be deduced, so both x values are written as
    // doubles. The badge covers x to x + 16, leaving 5 pixels before the caption.
    for (auto [x, caption] : {std::pair{470.0, QStringLiteral("无忧退换货")}, std::pair{582.0, QStringLiteral("全国联保")}}) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(QPointF(x + 8, 324.5), 8, 8);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(x + 4.2, 324.8), QPointF(x + 7, 327.6), QPointF(x + 12, 321.4)}));
        p.restore();
        text(p, caption, x + 21, 329, sans(12, true), blue);
    }

    dottedLine(p, 397, 967, 351, rgb(204, 204, 204));
}

void buttons(QPainter& p) {
    const QFont small = sans(12);
    // Buttons.
    const QFont buttonFont = sans(16, true);
    button(p, QRectF(464, 383, 164, 30), rgb(168, 98, 46), rgb(140, 72, 26), rgb(118, 58, 18),
           QStringLiteral("立刻购买"), Qt::white, buttonFont);
    // The shift of 10 moves the caption's centre from 723 to 733, which makes room for the cart on
    // its left.
    button(p, QRectF(641, 383, 164, 30), rgb(236, 74, 58), rgb(212, 46, 32), rgb(188, 36, 24),
           QStringLiteral("加入购物车"), Qt::white, buttonFont, 10);
    // Drawn after its button, whose fill would otherwise hide it.
    cartIcon(p, {660, 390}, Qt::white);

    // Payment link.
    text(p, QStringLiteral("支付方式"), 900, 475, small, kGrey666);
    chevron(p, {958, 470.5}, 3.5, kGrey666, false);
}

}  // namespace

// The scale affects just the image size and the painter's transform; the drawing functions use the
// same coordinates at every scale. At 2 the image is 1964 by 1014 pixels.
QImage drawVelora(int scale) {
    QImage img = blankPage(kVeloraSize, scale);
    QPainter p(&img);
    startDrawing(p, scale);
    leftColumn(p);
    priceBand(p);
    figures(p);
    options(p);
    buttons(p);
    return img;
}

}  // namespace templates
