/*
 * Draws a TransLabel on a parent widget, grabs the parent into an image and judges the label by
 * its pixels. Most tests go through render, whose flat grey background lets inkRows and inkRight
 * count any pixel of another colour as ink. The ghost test builds its own widgets, since it must
 * change the text of a label that has already been painted.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "gui/qt/Fonts.h"
#include "gui/qt/TransLabel.h"

using gui::TransLabel;

namespace {

// A label on a plain grey parent, rendered.
QImage render(const QString& text, QSize size = {60, 24}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    QWidget parent;
    parent.resize(size);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    // inkRows and inkRight compare with this exact grey, so the three must change together.
    pal.setColor(QPalette::Window, QColor(200, 200, 200));
    parent.setPalette(pal);
    // Declared after its parent, so it is destroyed first and takes itself off the parent, which
    // would otherwise delete a label on the stack.
    TransLabel label(&parent);
    label.setGeometry(0, 0, size.width(), size.height());
    label.setFont(gui::fontFor({"微软雅黑", 16, 400}));
    label.setColour(Qt::black);
    label.setAlignment(align);
    label.setText(text);
    // One fixed pixel format, so that images can be compared with each other and with one painted
    // by hand.
    return parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows that hold ink.
std::pair<int, int> inkRows(const QImage& img) {
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(200, 200, 200)) {
                // Set once, at the first row with ink, while bottom moves on with each later one;
                // without ink both stay -1.
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// The rightmost column that holds ink, or -1.
int inkRight(const QImage& img) {
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != qRgb(200, 200, 200)) return x;
    return -1;
}

}  // namespace

TEST(TransLabel, DrawsOnlyItsGlyphs) {
    const QImage empty = render("");
    EXPECT_EQ(inkRows(empty).first, -1) << "an empty text draws nothing, not even a background";
    const QImage text = render("Hi");
    EXPECT_GE(inkRows(text).first, 0);
    // The top right corner of the 60 by 24 image, well away from the left-aligned text.
    EXPECT_EQ(text.pixel(59, 0), qRgb(200, 200, 200)) << "the parent shows around the glyphs";
}

TEST(TransLabel, AnAmpersandUnderlinesTheNextCharacterAndTwoDrawOne) {
    const QImage plain = render("a"), marked = render("&a");
    EXPECT_NE(plain, marked);
    // The only difference is an underline below the glyph.
    const auto [plainTop, plainBottom] = inkRows(plain);
    const auto [markedTop, markedBottom] = inkRows(marked);
    EXPECT_EQ(markedTop, plainTop);
    EXPECT_GT(markedBottom, plainBottom);
    // Equal down to the last row of the plain glyph, so the extra ink found above lies wholly
    // below it.
    for (int y = 0; y <= plainBottom; ++y)
        for (int x = 0; x < plain.width(); ++x) ASSERT_EQ(plain.pixel(x, y), marked.pixel(x, y)) << x << "," << y;

    // "&&" is a literal ampersand: the same ink as one drawn without mnemonics.
    QImage reference(60, 24, QImage::Format_RGB32);
    // Background, font, pen, rectangle and alignment repeat those of render, because the images
    // must match pixel for pixel.
    reference.fill(qRgb(200, 200, 200));
    QPainter p(&reference);
    p.setFont(gui::fontFor({"微软雅黑", 16, 400}));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 60, 24), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, "&");
    p.end();
    EXPECT_EQ(render("&&"), reference);
}

TEST(TransLabel, LineBreaksDoNotStartANewLine) {
    const QImage img = render("a\nb", {60, 60});
    const auto [top, bottom] = inkRows(img);
    ASSERT_GE(top, 0) << "the text is drawn";
    // The image is 60 pixels high so that a second line would have room to show; two lines of a
    // 16-pixel font would spread the ink over more rows than this.
    EXPECT_LT(bottom - top, 20) << "one line only";
    // The b follows the a on that line.
    EXPECT_GT(inkRight(img), inkRight(render("a", {60, 60})) + 3);
}

TEST(TransLabel, ANewTextLeavesNoGhostOfTheOld) {
    QWidget parent;
    parent.resize(80, 24);
    TransLabel label(&parent);
    label.setGeometry(0, 0, 80, 24);
    label.setText("8888888");
    // Paints the old text once; without this grab there would be nothing to leave a ghost.
    parent.grab();
    label.setText("1");
    const QImage after = parent.grab().toImage();

    QWidget fresh;
    fresh.resize(80, 24);
    TransLabel clean(&fresh);
    clean.setGeometry(0, 0, 80, 24);
    clean.setText("1");
    EXPECT_EQ(after, fresh.grab().toImage());

    // And the 1 is there: a label that drew nothing would pass the above.
    QWidget bare;
    bare.resize(80, 24);
    EXPECT_NE(after, bare.grab().toImage());
}
