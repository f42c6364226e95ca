/*
 * Builds the application's style sheet as one string from a colour scheme, rule by rule for each
 * kind of standard control. The scheme supplies frames, faces, hover and mark colours; text, field
 * backgrounds and the greys of disabled controls are fixed, so they are the same in every scheme.
 */
#include "gui/qt/StyleSheet.h"

#include <cstdio>

namespace gui {

// Two hex digits a channel, zero-padded: 200, 200, 200 becomes #c8c8c8. With channels of 0 to 255
// that is seven characters and the terminator, well within the buffer.
std::string cssColor(Rgb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// The coordinates are fractions of the area painted; equal x values make the gradient run straight
// down at any size.
static std::string gradient(Rgb top, Rgb bottom) {
    return "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 " + cssColor(top) + ", stop:1 " + cssColor(bottom) + ")";
}

std::string skinStyleSheet(SkinScheme scheme) {
    const ColorScheme& s = colorScheme(scheme);
    const std::string frame = cssColor(s.frame), hover = cssColor(s.hoverFrame), mark = cssColor(s.mark);
    const std::string face = gradient(s.faceTop, s.faceBottom), pressed = gradient(s.pressedTop, s.pressedBottom);
    const std::string box = gradient({255, 255, 255}, s.faceBottom);

    std::string css;
    css += "QPushButton { border: 1px solid " + frame + "; border-radius: 3px; background: " + face +
           "; color: black; padding: 2px 10px; min-height: 16px; }\n";
    css += "QPushButton:hover, QPushButton:focus { border-color: " + hover + "; }\n";
    // Sets the background alone, so a pressed button under the mouse keeps the hover border from
    // the rule above.
    css += "QPushButton:pressed, QPushButton:checked { background: " + pressed + "; }\n";
    css += "QPushButton:disabled { color: #8c8c8c; border-color: #c0c8d0; }\n";

    // The width is that of the content, with the border outside it: a tick size of 11 would make
    // an indicator 13 pixels across. The check box draws its own tick, so its geometry must agree
    // with these constants.
    const std::string spacing = std::to_string(kCheckBoxSpacing) + "px", inner = std::to_string(kTickSize) + "px";
    css += "QCheckBox, QRadioButton { spacing: " + spacing + "; color: black; background: transparent; }\n";
    css += "QCheckBox::indicator, QRadioButton::indicator { width: " + inner + "; height: " + inner +
           "; border: 1px solid " + frame + "; background: " + box + "; }\n";
    css += "QRadioButton::indicator { border-radius: 5px; }\n";
    css += "QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: " + hover + "; }\n";
    // The tick itself is drawn by the check box (kTick): an image here would make the
    // toolkit load every picture plugin it has at the first paint.
    css += "QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, "
           "fy:0.5, stop:0 " + mark + ", stop:0.45 " + mark + ", stop:0.55 white, stop:1 white); }\n";
    css += "QCheckBox:disabled, QRadioButton:disabled { color: #8c8c8c; }\n";

    css += "QGroupBox { border: 1px solid " + frame + "; margin: 0px; padding: 0px; }\n";

    // Ends in a semicolon so that each rule below can append properties of its own.
    const std::string field = "border: 1px solid " + frame + "; background: white; color: black; ";
    css += "QLineEdit { " + field + "padding: 0px 2px; selection-background-color: " + hover + "; }\n";
    css += "QLineEdit:focus { border-color: " + hover + "; }\n";
    css += "QLineEdit:disabled { background: #f0f0f0; color: #8c8c8c; }\n";
    css += "QComboBox { " + field + "padding: 1px 4px; }\n";
    css += "QComboBox:hover, QComboBox:focus { border-color: " + hover + "; }\n";
    css += "QComboBox QAbstractItemView { border: 1px solid " + frame + "; background: white; "
           "selection-background-color: " + hover + "; selection-color: white; }\n";
    css += "QAbstractSpinBox { " + field + "padding: 0px 2px; }\n";
    css += "QAbstractSpinBox:focus { border-color: " + hover + "; }\n";
    return css;
}

}  // namespace gui
