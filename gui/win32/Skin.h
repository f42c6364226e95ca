#pragma once
// The flat skin on the system's own controls: frames and faces in the scheme's
// colours, drawn by the program; the system's dialogs keep the system's look.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "gui/Skin.h"

namespace gui::win32 {

// The scheme on, or nullptr for the system's own look.
const ColorScheme* currentSkin();
// The skin from now on, for the controls made before and after.
void setSkin(SkinScheme scheme);

// Edit boxes keep the system's drawing inside a frame of the skin's; group boxes become a flat frame.
void skinControl(HWND hwnd, bool edit);
// A push button's face (owner-drawn), and a check box drawn whole (custom draw).
void drawButton(const DRAWITEMSTRUCT& item);
void drawCheckBox(const NMCUSTOMDRAW& item, HBRUSH background);

// A frame `width` pixels thick inside the rectangle.
void frameRect(HDC dc, RECT r, COLORREF colour, int width = 1);
inline COLORREF colourOf(Rgb c) { return RGB(c.r, c.g, c.b); }

}  // namespace gui::win32
