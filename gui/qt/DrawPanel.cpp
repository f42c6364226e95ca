#include "gui/qt/DrawPanel.h"

#include <QPaintEvent>
#include <QPainter>

#include "gui/qt/Capture.h"

namespace gui {

DrawPanel::DrawPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void DrawPanel::setBackgroundPicture(std::shared_ptr<const picture::Image> picture) {
    // The template is opaque: seen as a 32-bit RGB picture it draws without a
    // conversion on every paint, and without a copy.
    picture_ = std::move(picture);
    background_ = picture_ ? viewOf(*picture_, true) : QImage();
    update();
}

void DrawPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Button));
    if (!background_.isNull()) p.drawImage(event->rect().topLeft(), background_, event->rect());
}

}  // namespace gui
