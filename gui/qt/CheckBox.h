#pragma once
#include <QCheckBox>

#include "gui/Skin.h"

namespace gui {

// A check box that draws the skin's tick itself once a skin is on; the style
// sheet draws the rest of it. Its text is drawn whole within the control's
// width, a pixel to spare: narrowed when the face is wider than the one the
// tables were drawn for.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // The font the text is drawn in: the control's own, or it narrowed to fit.
    QFont textFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The scheme whose tick check boxes draw; nullptr leaves the style's own tick.
void setSkinTick(const ColorScheme* scheme);

}  // namespace gui
