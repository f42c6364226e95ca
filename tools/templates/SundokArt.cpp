// The Sundok page's template: the right column's rows, from the price down to
// the payment badges, each drawn by a function of its own in the order they lie.
#include "TemplateArt.h"

#include "ArtKit.h"

namespace templates {

using namespace art;

namespace {

const QColor kCaption(153, 153, 153), kInk(102, 102, 102), kDark(60, 60, 60);
const QColor kOrange(255, 102, 0), kRule(232, 232, 232);
constexpr int kCaptionX = 484;  // the captions of the right column

void priceAndDelivery(QPainter& p) {
    const QFont small = sans(12);
    // Price row: caption and a small yen sign on the price's baseline.
    const qreal priceBaseline = labelBaseline(sans(32, true), 40, 40);
    text(p, QStringLiteral("价格"), kCaptionX, priceBaseline - 2, small, kCaption);
    text(p, QStringLiteral("¥"), 547, priceBaseline, sans(15, true), kOrange, Anchor::Centre);

    // Delivery row.
    text(p, QStringLiteral("配送"), kCaptionX, 92, small, kCaption);
    text(p, QStringLiteral("北京 至 重庆"), 549, 92, small, kDark);
    chevron(p, {549 + advance(QStringLiteral("北京 至 重庆"), small) + 8, 87.5}, 3, kInk, true);
    text(p, QStringLiteral("快递: 免运费"), 549 + advance(QStringLiteral("北京 至 重庆"), small) + 20, 92, small, kInk);
}

void salesAndReviews(QPainter& p) {
    const QFont small = sans(12);
    // Sales row, with blanks for the month's sales and the completed transactions.
    const qreal salesBaseline = 117.5;
    text(p, QStringLiteral("销量"), kCaptionX, salesBaseline, small, kCaption);
    text(p, QStringLiteral("30天内已售出"), 614, salesBaseline, small, kInk, Anchor::End);
    {
        // 件，其中交易成功 between the two blanks (x 664 to 756): the full-width comma is
        // set half wide, as Chinese typesetting squeezes punctuation, so the words fit.
        const QString head = QStringLiteral("件，"), tail = QStringLiteral("其中交易成功");
        const QFontMetricsF m(small);
        const qreal squeezed = m.horizontalAdvance(head) - m.horizontalAdvance(QStringLiteral("，")) / 2;
        const qreal left = 710 - (squeezed + m.horizontalAdvance(tail)) / 2;
        text(p, head, left, salesBaseline, small, kInk);
        text(p, tail, left + squeezed, salesBaseline, small, kInk);
    }
    text(p, QStringLiteral("件"), 806, salesBaseline, small, kInk);

    // Reviews row: the blank, then the count's unit and the condition.
    text(p, QStringLiteral("评价"), kCaptionX, 144.5, small, kCaption);
    text(p, QStringLiteral("条评价"), 584, 144.5, small, kInk);
    vLine(p, 628, 134, 145, rgb(210, 210, 210));
    text(p, QStringLiteral("全新"), 635, 144.5, small, kInk);

    hLine(p, 476, 814, 161, kRule);
}

void quantityAndBuy(QPainter& p) {
    const QFont small = sans(12);
    // Quantity row: a small drop-down, then the stock in brackets.
    text(p, QStringLiteral("数量"), kCaptionX, 192, small, kCaption);
    p.save();
    p.setPen(rgb(190, 190, 190));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(549.5, 178.5, 30, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(567, 186), QPointF(575, 186), QPointF(571, 191)}));
    p.restore();
    text(p, QStringLiteral("1"), 557, 192, small, kDark, Anchor::Centre);
    text(p, QStringLiteral("(库存"), 613, 192, small, kInk, Anchor::End);
    text(p, QStringLiteral("件)"), 652, 192, small, kInk);

    // Buy button.
    button(p, QRectF(545, 217, 170, 38), rgb(255, 238, 224), rgb(255, 214, 184), rgb(246, 160, 104),
           QStringLiteral("立即购买"), rgb(229, 81, 29), sans(17, true));
}

void linksAndPayment(QPainter& p) {
    const QFont small = sans(12);
    // Links row.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(255, 80, 80));
    p.drawPath(heart({556, 287}, 6));
    p.setBrush(rgb(255, 170, 0));
    p.drawPath(star({645, 286}, 6));
    p.restore();
    text(p, QStringLiteral("喜欢宝贝"), 565, 291, small, kInk);
    text(p, QStringLiteral("收藏宝贝(9999)"), 654, 291, small, kInk);
    shareIcon(p, {760, 286.5}, kInk);
    text(p, QStringLiteral("分享"), 769, 291, small, kInk);

    hLine(p, 476, 814, 306, kRule);

    // Payment row: two badges of generic payment methods.
    text(p, QStringLiteral("支付"), kCaptionX, 337, small, kCaption);
    const QFont badgeFont = sans(11, true);
    qreal x = 549;
    for (auto [label, colour] : {std::pair{QStringLiteral("快捷支付"), rgb(24, 144, 255)},
                                 std::pair{QStringLiteral("信用卡分期"), rgb(46, 170, 98)}}) {
        const qreal w = advance(label, badgeFont) + 14;
        p.save();
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(x + 0.5, 323.5, w, 18), 3, 3);
        p.restore();
        text(p, label, x + 7.5, 337, badgeFont, colour);
        x += w + 8;
    }
}

}  // namespace

QImage drawSundok(int scale) {
    QImage img = blankPage(kSundokSize, scale);
    QPainter p(&img);
    startDrawing(p, scale);
    priceAndDelivery(p);
    salesAndReviews(p);
    quantityAndBuy(p);
    linksAndPayment(p);
    return img;
}

}  // namespace templates
