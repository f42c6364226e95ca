#pragma once
// The flat skin of the standard controls: three colour schemes and the tick of
// a checked box. Each window layer draws the standard controls in them (Qt by a
// style sheet, Win32 by drawing them); labels, canvases, picture boxes and
// transparent labels are left alone.

#include <string>

#include "gui/WindowDef.h"

namespace gui {

enum class SkinScheme { Blue, OliveGreen, Silver };

struct ColorScheme {
    Rgb frame;        // control frames
    Rgb hoverFrame;   // frame under the pointer and of the focused control
    Rgb faceTop, faceBottom;        // button face gradient
    Rgb pressedTop, pressedBottom;  // face while pressed
    Rgb mark;         // tick and radio dot
};

// The tick of a checked box: 9 rows of 9 pixels, '#' drawn in the scheme's
// mark colour, centred in the box inside its frame.
inline constexpr int kTickSize = 9;
extern const char* const kTick[kTickSize];
// The box: the tick's square inside a one-pixel frame; the text follows the
// box after the spacing.
inline constexpr int kCheckBoxSize = kTickSize + 2;
inline constexpr int kCheckBoxSpacing = 2;

const ColorScheme& colorScheme(SkinScheme scheme);

}  // namespace gui
