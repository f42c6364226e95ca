#pragma once
// A window of the tables made live with the Win32 Unicode API: a top-level
// window of our class, and a system control for each row of the table. Its
// parts live in files of their own: the window and its controls here and in
// LiveWindow.cpp, the canvas, labels, picture boxes and capture in Canvas.cpp,
// the skin's drawing in Skin.cpp, the faces in Fonts.cpp.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include <windows.h>

#include "gui/CanvasPicture.h"
#include "gui/LiveRegistry.h"
#include "gui/PicturePlayer.h"
#include "gui/Services.h"
#include "gui/WindowDef.h"
#include "gui/win32/Dpi.h"
#include "gui/win32/Fonts.h"
#include "gui/win32/Gdi.h"
#include "gui/win32/Skin.h"
#include "picture/Image.h"

namespace gui::win32 {

// A picture with see-through parts as the white box shows it: GDI's drawing
// of bitmaps ignores alpha.
picture::Image overWhite(picture::Image image);

// A file dialog: only data until it is shown. Its settings and the path chosen last.
struct FileDialogState {
    std::wstring fileName;
    DialogKind kind = DialogKind::Open;
    std::wstring filter, defaultSuffix;
};

// A transparent label: no window of its own, drawn by the canvas it lies over
// with its face, at this place of the window's client area (in pixels).
struct LabelState {
    std::wstring text;
    HFONT font = nullptr;
    RECT inWindow{};
};

// A picture box: what the bytes show, the frames over white. Drawn at another
// scale than the window's (a save), it makes and keeps the frame for it.
struct PictureBoxState {
    mutable PicturePlayer player{overWhite};
};

struct LiveControl {
    const ControlDef* def = nullptr;
    HWND hwnd = nullptr;  // null for a control that is only data (a dialog) or drawn by its canvas (a label)
    RECT inParent{};      // its row's rectangle in its window parent's client area, at 100 %
    // What its kind keeps beyond that; nothing for the system's plain controls.
    std::variant<std::monostate, FileDialogState, LabelState, PictureBoxState> state;

    // Its state as that kind's, or null when it is of another kind.
    template <class State>
    State* as() { return std::get_if<State>(&state); }
    template <class State>
    const State* as() const { return std::get_if<State>(&state); }
};

class LiveWindow {
public:
    // Makes the window and its controls, hidden, or says why it cannot be made.
    static base::Outcome<std::unique_ptr<LiveWindow>> build(const WindowDef& def);
    ~LiveWindow();

    const WindowDef& definition() const { return def_; }
    HWND hwnd() const { return hwnd_; }
    LiveControl* control(const std::string& name);
    // The control whose window this is, or nullptr.
    const LiveControl* controlOf(HWND hwnd) const;

    void deliver(const std::string& control, EventKind kind, const EventArgs& args = {});
    // Runs `tick` every `milliseconds` while the window lives.
    void startTicking(int milliseconds, std::function<void()> tick);
    // Tab and Shift+Tab walk the table's focus order, and wrap.
    void moveFocus(bool backwards);

    bool destroyed() const { return hwnd_ == nullptr; }

    // The DPI the window's lengths and fonts are drawn at: its screen's, or for
    // a page too large for the screen's work area at that DPI, the largest at
    // which it fits, never below 100 %.
    UINT dpi() const { return dpi_; }
    double scale() const { return double(dpi_) / kBaseDpi; }
    int scaled(int length) const { return scaledBy(length, dpi_); }

    // Labels: a new text, and the canvas beneath repainted at once.
    void setLabelText(LabelState& label, const std::wstring& text);
    // The scale its picture boxes decode for; 0 for the window's own.
    void setPictureScale(double scale) { pictureScale_ = scale; }
    // Picture boxes: the bytes shown stretched over the inner area; false when
    // they show nothing, or the control is no picture box.
    bool setPicture(LiveControl& box, base::SharedBytes bytes,
                    const std::shared_ptr<const picture::Image>& decoded = nullptr);
    // What a canvas shows, with its picture boxes and the labels over it, at its
    // size times `scale`, given to an encoder a band at a time (see captureControlRows).
    base::Done captureRows(const LiveControl& canvas, double scale, picture::RowEncoder& into) const;

private:
    explicit LiveWindow(const WindowDef& def) : def_(def) {}
    // The window's and its canvases' and picture boxes' messages, through subclassing.
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    static LRESULT CALLBACK childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> drawSkinnedCheckBox(const NMCUSTOMDRAW& item);
    LRESULT handleChild(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    std::string createControls(const std::string& parentName, HWND parent, int dx, int dy);
    void setUpControl(const ControlDef& c, HWND hwnd);
    // Places every control with its font at the window's DPI, and sizes the
    // window to them unless told not to: once made, again when it moves to a
    // screen of another DPI, and when a window the person sizes fits its page anew.
    void layOut(bool sizeWindow = true);
    // A window the person sizes: its page drawn at the largest DPI that fits its client area.
    void fitClientArea();
    // The DPI the window is drawn at on a screen of `screenDpi`.
    UINT fittingDpi(UINT screenDpi) const;
    // The face of a row at the window's DPI, made for the window; a row without
    // one gets the default GUI font of a Chinese Windows (12-pixel Song at 100 %).
    HFONT fontFor(const FontDef& font);
    // The same at another scale than the window's, for a page saved at that
    // scale: made once a face and scale, and kept while the window lives.
    HFONT faceAt(const FontDef& font, double scale) const;

    // Canvas.cpp: the labels drawn over a canvas (bottom first), places, painting, the animation.
    std::vector<const LiveControl*> labelsOver(const LiveControl& canvas) const;
    RECT placeInWindow(const ControlDef& c) const;
    // `reading`: the template read band by band for a capture at that scale;
    // without one, the picture the window keeps for the scale.
    void paintCanvas(HDC dc, const LiveControl& canvas, bool withBoxes, double scale,
                     CanvasRows* reading = nullptr) const;
    // Rows [top, top + rows) of what capture draws, into the top of `band` (as wide as the canvas at the scale).
    bool drawRows(const LiveControl& canvas, double scale, int top, picture::Image& band, int rows,
                  CanvasRows* reading) const;
    // A picture box's frame and inside at a scale, in its canvas's pixels.
    struct BoxPlace {
        RECT outer, inner;
    };
    static BoxPlace boxPlace(const ControlDef& box, double scale);
    void paintPicBox(HDC dc, const LiveControl& box, double scale, POINT canvasOrigin) const;
    void nextFrame(LiveControl& box);
    void pressOnCanvas(const LiveControl& canvas, WPARAM keys, POINT at);

    WindowDef def_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = kBaseDpi;
    double pictureScale_ = 0;
    std::map<std::string, LiveControl> controls_;
    std::map<HWND, std::string> names_;
    std::vector<Font> fonts_;
    struct ScaledFace {
        FontDef font;
        double scale;
        Font face;
    };
    mutable std::vector<ScaledFace> scaledFaces_;
    // The canvases' templates at the scales they are painted at.
    mutable CanvasPictures canvasPictures_;
    // The window's timers, by id from kFirstTicker on (lower ids are the picture boxes').
    static constexpr UINT_PTR kFirstTicker = 100;
    std::vector<std::function<void()>> tickers_;
};

// The windows made and not yet gone.
LiveRegistry<LiveWindow>& liveWindows();
// The live window of that name (the last loaded), or nullptr.
LiveWindow* liveWindow(const std::string& name);
LiveWindow* liveWindowOf(HWND hwnd);

// The DPI a window of ours, or a control in one, is drawn at (100 % for any other).
UINT drawnDpi(HWND hwnd);

// A window's or control's whole text.
std::wstring windowText(HWND hwnd);

// Handles the keys the tables give a meaning to (Tab, Shift+Tab, Esc, and Ctrl+C
// where a window binds it); true when it did.
bool handleTableKeys(const MSG& message);

}  // namespace gui::win32
