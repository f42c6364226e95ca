#include "gui/qt/CheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace gui {

static const ColorScheme* tickScheme = nullptr;

void setSkinTick(const ColorScheme* scheme) { tickScheme = scheme; }

QFont CheckBox::textFont() const {
    QFont fitted = font();
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
    const int needed = QFontMetrics(fitted).horizontalAdvance(text());
    // One pixel to spare, so that the text never touches what follows.
    if (needed < room || room <= 1) return fitted;
    // Narrower until it fits: the stretch rounds, so a step or two more may be needed.
    for (int stretch = std::max(50, 100 * (room - 1) / needed); stretch >= 50; --stretch) {
        fitted.setStretch(stretch);
        if (QFontMetrics(fitted).horizontalAdvance(text()) < room) break;
    }
    return fitted;
}

void CheckBox::paintEvent(QPaintEvent*) {
    // As the toolkit's own check box paints itself, in the fitted font.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QFont fitted = textFont();
    painter.setFont(fitted);
    option.fontMetrics = QFontMetrics(fitted);
    painter.drawControl(QStyle::CE_CheckBox, option);
    if (!tickScheme || checkState() != Qt::Checked) return;
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QPoint origin = box.center() - QPoint(kTickSize / 2, kTickSize / 2);
    const QColor ink(tickScheme->mark.r, tickScheme->mark.g, tickScheme->mark.b);
    for (int y = 0; y < kTickSize; ++y)
        for (int x = 0; x < kTickSize; ++x)
            if (kTick[y][x] == '#') painter.fillRect(origin.x() + x, origin.y() + y, 1, 1, ink);
}

}  // namespace gui
