#pragma once
// Windows are data: a window definition is a table of control records that the
// loader turns into live widgets on every load. Nothing here depends on Qt, so
// the tables can be checked without a display.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace gui {

enum class ControlKind { EditBox, Label, Button, CheckBox, GroupBox, CommonDlg, DrawPanel, PicBox, TransLabel, ProgressBar };

const char* kindName(ControlKind kind);

enum class HAlign { Left, Centre, Right };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// What a Chinese Windows gives the controls without a font of their own, at
// 100 % scaling: its Song face at 12 pixels. Both window layers draw them so.
inline constexpr const char* kDefaultGuiFace = "宋体";
inline constexpr int kDefaultGuiPixels = 12;

// A face name and a character height in pixels; an empty face means the
// default GUI font above.
struct FontDef {
    std::string face;
    int pixelHeight = 0;
    int weight = 400;
    bool isDefault() const { return face.empty(); }
    bool operator==(const FontDef&) const = default;
};

// One row of a window's control table. Place is relative to the parent's client
// area; among siblings the first listed lies on top.
struct ControlDef {
    std::string name;
    ControlKind kind = ControlKind::Label;
    std::string parent;  // empty: the window itself
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    int maxLength = 0;  // edit boxes: 0 means no limit of our own
    bool multiLine = false;  // edit boxes: lines, with a scroll bar
    bool readOnly = false;   // edit boxes: shown, selected and copied, never typed into
    bool checked = false;
    FontDef font;
    Rgb color;
    HAlign align = HAlign::Left;
    bool paintsBackground = false;  // labels that cover what lies beneath
    std::span<const unsigned char> picture;  // canvases: the background picture, a JPEG the program carries
    // Canvases: the same drawing at 2 and 3 times its size, for pages drawn larger; empty where there is none.
    std::span<const unsigned char> picture2x, picture3x;
};

// Created, MenuAsked, CopyAsked and Closed are the window's own (bound to no
// control): MenuAsked is a right click anywhere on it (or the menu key),
// CopyAsked its Ctrl+C, Closed the person closing it (never unloadWindow).
// Changed is an edit box's text changed, typed, pasted or written.
// PasteAsked: Ctrl+V while the clipboard holds a picture (a copied picture or
// file) and no text, wherever the focus is. FilesDropped: files dropped on the
// window. MenuAsked: a right click on the window, or on a control that binds it.
enum class EventKind { Created, Clicked, LeftPressed, MenuAsked, CopyAsked, Changed, Closed, PasteAsked, FilesDropped };
constexpr bool windowsOwn(EventKind kind) {
    return kind == EventKind::Created || kind == EventKind::CopyAsked || kind == EventKind::Closed ||
           kind == EventKind::PasteAsked || kind == EventKind::FilesDropped;
}

struct EventArgs {
    int x = 0, y = 0;          // LeftPressed: position in the control's coordinates
    bool ctrl = false, shift = false, alt = false;
    std::vector<std::string> paths;  // FilesDropped: the files, in the order the system gives them
};

using Handler = std::function<void(const EventArgs&)>;

struct EventBinding {
    std::string control;  // empty for the window's own Created event
    EventKind kind = EventKind::Created;
    Handler handler;
};

struct WindowDef {
    std::string name;
    std::string caption;
    int outerWidth = 0, outerHeight = 0;
    std::vector<ControlDef> controls;
    std::vector<std::string> tabOrder;  // focus walk for Tab; wraps
    std::string firstFocus;
    bool escapeCloses = true;
    // A page window the person may resize: its page is drawn at the largest
    // scale that fits its client area (gui::scaleToFit), not the screen's.
    bool resizable = false;
    std::vector<EventBinding> events;
};

// The canvas of a window that shows a page (drawn at the screen's scale, or
// smaller where that does not fit the screen); nullptr for any other window.
const ControlDef* pageCanvas(const WindowDef& def);

// The nominal frame the outer sizes of the tables assume: 3 pixels each side
// and a 19-pixel caption bar.
constexpr int kFrameSide = 3;
constexpr int kCaptionHeight = 19;

// A picture box shows its picture inside a frame this many pixels wide.
constexpr int kPictureFrame = 1;

// The least client area a resizable window is sized to, at 100 %.
constexpr int kMinResizedWidth = 160, kMinResizedHeight = 100;

inline int clientWidth(const WindowDef& w) { return w.outerWidth - 2 * kFrameSide; }
inline int clientHeight(const WindowDef& w) { return w.outerHeight - 2 * kFrameSide - kCaptionHeight; }

// Outer top-left of a window centred on a screen, by integer division.
struct Point { int x = 0, y = 0; };
// A rectangle of the desktop, in the system's own units.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};
Point centredOn(int screenWidth, int screenHeight, int outerWidth, int outerHeight);

// Problems with a table (duplicate names, missing parents, parents that cannot
// hold children, tab stops that do not exist...). Empty when the table is sound.
std::vector<std::string> checkDefinition(const WindowDef& def);

const ControlDef* findControl(const WindowDef& def, const std::string& name);

// Why a control could not be made: a canvas whose background picture is missing, or another failure.
std::string cannotMake(const ControlDef& c);

}  // namespace gui
