#pragma once
// A canvas without a border: its background picture drawn from the top-left
// corner at its natural size over the button face.

#include <QImage>

#include "platform/picture/Image.h"
#include <QWidget>

namespace platform {

class DrawPanel : public QWidget {
    Q_OBJECT
public:
    explicit DrawPanel(QWidget* parent = nullptr);

    void setBackgroundPicture(picture::Image picture);
    QImage backgroundPicture() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    picture::Image picture_;
    QImage background_;  // a view of picture_
};

}  // namespace platform
