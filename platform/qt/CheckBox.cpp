/*
 * Lets the style paint the check box, then draws the skin's tick over the indicator pixel by pixel
 * from the kTick pattern, when a scheme is set and the box is checked.
 */
#include "platform/qt/CheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace platform {

// Shared by every CheckBox and not owned: the scheme must live as long as it is set here.
static const ColorScheme* tickScheme = nullptr;

void setSkinTick(const ColorScheme* scheme) { tickScheme = scheme; }

void CheckBox::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    // A partially checked box gets no tick either.
    if (!tickScheme || checkState() != Qt::Checked) return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QPoint origin = box.center() - QPoint(kTickSize / 2, kTickSize / 2);
    const QColor ink(tickScheme->mark.r, tickScheme->mark.g, tickScheme->mark.b);
    QPainter painter(this);
    for (int y = 0; y < kTickSize; ++y)
        for (int x = 0; x < kTickSize; ++x)
            if (kTick[y][x] == '#') painter.fillRect(origin.x() + x, origin.y() + y, 1, 1, ink);
}

}  // namespace platform
