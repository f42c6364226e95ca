/*
 * Chooses an installed face for a table's font and makes GDI fonts from it at a scale. makeFont
 * asks installedFace, which probes the system through faceInstalled and remembers the answer.
 * LiveWindow owns the fonts it hands out: fontFor adds one to fonts_, which layOut replaces, while
 * faceAt reuses those in scaledFaces_. Their callers get plain handles they must not delete.
 */
#include "gui/win32/Fonts.h"

#include <map>
#include <windows.h>

#include "gui/ChineseFaces.h"
#include "gui/Scale.h"
#include "gui/WindowDef.h"
#include "gui/win32/Gdi.h"
#include "gui/win32/LiveWindow.h"
#include "os/win32/Text.h"

namespace gui::win32 {

namespace {

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) {
    *reinterpret_cast<bool*>(seen) = true;
    return 0;  // one is enough
}

}  // namespace

bool faceInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    // Zero would mean ANSI_CHARSET and miss faces without it; DEFAULT_CHARSET matches the name in
    // any character set.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    const WindowDC screen(nullptr);
    EnumFontFamiliesExW(screen.get(), &wanted, &noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring installedFace(const std::string& face) {
    // Kept until the program ends, a failed search included, so a face installed later goes
    // unnoticed.
    static std::map<std::string, std::wstring> known;
    if (const auto it = known.find(face); it != known.end()) return it->second;
    std::wstring chosen = os::widen(face);
    if (!faceInstalled(chosen))
        for (const std::string& candidate : chineseFacesFor(face))
            if (faceInstalled(os::widen(candidate))) {
                chosen = os::widen(candidate);
                break;
            }
    return known[face] = chosen;
}

Font makeFont(const FontDef& font, double scale) {
    const std::string face = font.isDefault() ? kDefaultGuiFace : font.face;
    const int pixels = font.isDefault() ? kDefaultGuiPixels : font.pixelHeight;
    // A negative height asks for the character height without internal leading: 12 pixels at scale
    // 1.5 gives -18.
    return Font(CreateFontW(-scaledLength(pixels, scale), 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                            installedFace(face).c_str()));
}

HFONT LiveWindow::fontFor(const FontDef& font) {
    fonts_.push_back(makeFont(font, scale()));
    return fonts_.back().get();
}

HFONT LiveWindow::faceAt(const FontDef& font, double scale) const {
    // Scales are compared exactly, so even a tiny difference makes another font.
    for (const ScaledFace& made : scaledFaces_)
        if (made.scale == scale && made.font == font) return made.face.get();
    scaledFaces_.push_back({font, scale, makeFont(font, scale)});
    return scaledFaces_.back().face.get();
}

}  // namespace gui::win32
