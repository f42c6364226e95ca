#pragma once
// A canvas without a border: its background picture drawn from the top-left
// corner at its natural size over the button face.

#include <QImage>
#include <memory>

#include "picture/Image.h"
#include <QWidget>

namespace gui {

class DrawPanel : public QWidget {
    Q_OBJECT
public:
    explicit DrawPanel(QWidget* parent = nullptr);

    // Shared: every page made shows the same template.
    void setBackgroundPicture(std::shared_ptr<const picture::Image> picture);
    QImage backgroundPicture() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const picture::Image> picture_;
    QImage background_;  // a view of picture_
};

}  // namespace gui
