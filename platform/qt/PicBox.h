#pragma once
// The product picture box: a one-pixel frame, white inside, and the picture
// stretched over the whole inner area. It holds its own reference to the bytes
// (they never change, so sharing them is as good as a copy), and plays a GIF of
// several frames until it is given another picture or closed.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/Bytes.h"
#include "platform/WindowDef.h"
#include "platform/picture/GifAnimation.h"


namespace platform {

class PicBox : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kFrameColour = 0xFFC8C8C8;

    explicit PicBox(QWidget* parent = nullptr);
    ~PicBox() override;

    // Shows the bytes; bytes that are no picture, or none, leave the box white.
    void setPicture(SharedBytes bytes);

    QImage currentImage() const;  // the frame shown, at the size it was decoded
    bool isAnimated() const { return animation_ != nullptr; }
    bool showsPicture() const { return !picture_.isNull(); }
    QRect innerRect() const {
        return rect().adjusted(kPictureFrame, kPictureFrame, -kPictureFrame, -kPictureFrame);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show(picture::Image frame);
    void nextFrame();
    void scheduleNextFrame();

    SharedBytes bytes_;  // what an animation reads its frames from
    picture::Image picture_;
    QImage scaled_;  // picture_ at the inner size, made when first painted
    std::unique_ptr<picture::GifAnimation> animation_;
    QTimer frameTimer_;
};

}  // namespace platform
