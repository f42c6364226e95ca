#pragma once
// The product picture box: a one-pixel frame, white inside, and the picture
// stretched over the whole inner area, decoded for the device's pixels. It
// holds its own reference to the bytes (they never change, so sharing them is
// as good as a copy), and plays a GIF of several frames until it is given
// another picture or closed.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "base/Bytes.h"
#include "gui/PicturePlayer.h"
#include "gui/WindowDef.h"


namespace gui {

class PicBox : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kFrameColour = 0xFFC8C8C8;

    explicit PicBox(QWidget* parent = nullptr);
    ~PicBox() override;

    // Shows the bytes, decoded for a device of `scale` (the screen's, for a dense
    // screen to show it as sharp as it is); bytes that are no picture, or none,
    // leave the box white.
    // A picture decoded already for that scale is taken as it is (see PicturePlayer::load).
    void setPicture(base::SharedBytes bytes, double scale = 1,
                    const std::shared_ptr<const picture::Image>& decoded = nullptr);

    QImage currentImage() const;  // the frame shown, at the size it was decoded for the screen
    const base::SharedBytes& bytes() const { return player_.bytes(); }
    bool isAnimated() const { return player_.playing(); }
    // Whether a next frame is due: only while an animation plays.
    bool frameDue() const { return frameTimer_.isActive(); }
    bool showsPicture() const { return !player_.shown().image.isNull(); }
    QRect innerRect() const {
        return rect().adjusted(kPictureFrame, kPictureFrame, -kPictureFrame, -kPictureFrame);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void nextFrame();

    PicturePlayer player_;
    QTimer frameTimer_;
};

}  // namespace gui
