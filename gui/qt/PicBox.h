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
    bool showsPicture() const { return !picture_.isNull(); }
    QRect innerRect() const {
        return rect().adjusted(kPictureFrame, kPictureFrame, -kPictureFrame, -kPictureFrame);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show(picture::Image frame);
    void nextFrame();

    PicturePlayer player_;
    picture::Image picture_;
    bool opaque_ = false;        // picture_ has no see-through pixel: it draws fastest as 32-bit RGB
    picture::Image otherScale_;  // picture_ for a device of another scale, made when first painted there
    bool otherOpaque_ = false;
    QTimer frameTimer_;
};

}  // namespace gui
