#pragma once
#include <QCheckBox>

#include "platform/Skin.h"

namespace platform {

// A check box that draws the skin's tick itself once a skin is on; the style
// sheet draws the rest of it.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The scheme whose tick check boxes draw; nullptr leaves the style's own tick.
void setSkinTick(const ColorScheme* scheme);

}  // namespace platform
