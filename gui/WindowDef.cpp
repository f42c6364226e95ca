#include "gui/WindowDef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "base/Utf8.h"

namespace gui {

const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::EditBox: return "EditBox";
    case ControlKind::Label: return "Label";
    case ControlKind::Button: return "Button";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::CommonDlg: return "CommonDlg";
    case ControlKind::DrawPanel: return "DrawPanel";
    case ControlKind::PicBox: return "PicBox";
    case ControlKind::TransLabel: return "TransLabel";
    case ControlKind::ProgressBar: return "ProgressBar";
    }
    return "?";
}

Point centredOn(int screenWidth, int screenHeight, int outerWidth, int outerHeight) {
    return {(screenWidth - outerWidth) / 2, (screenHeight - outerHeight) / 2};
}

const ControlDef* pageCanvas(const WindowDef& def) {
    const auto canvas = std::find_if(def.controls.begin(), def.controls.end(),
                                     [](const ControlDef& c) { return c.kind == ControlKind::DrawPanel; });
    return canvas == def.controls.end() ? nullptr : &*canvas;
}

int bandRows(double scale, int about, int height) {
    // scale = whole / parts, in lowest terms with parts up to 100 (a scale given in hundredths).
    for (int parts = 1; parts <= 100; ++parts) {
        const double whole = scale * parts;
        if (std::abs(whole - std::round(whole)) > 1e-9) continue;
        const int step = int(std::round(whole));
        return std::max(step, about / step * step);
    }
    return height;
}

double fittingScale(int width, int height, double screen, int roomWidth, int roomHeight) {
    const auto fits = [&](double scale) {
        return scaledLength(width, scale) <= roomWidth && scaledLength(height, scale) <= roomHeight;
    };
    if (screen <= 1 || fits(screen)) return screen;
    for (int step = int(std::ceil(screen * 96)) - 1; step > 96; --step)
        if (fits(step / 96.0)) return step / 96.0;
    return 1;
}

const ControlDef* findControl(const WindowDef& def, const std::string& name) {
    for (const auto& c : def.controls)
        if (c.name == name) return &c;
    return nullptr;
}

static bool canHoldChildren(ControlKind kind) {
    return kind == ControlKind::GroupBox || kind == ControlKind::DrawPanel;
}

static bool takesFocus(ControlKind kind) {
    return kind == ControlKind::EditBox || kind == ControlKind::Button || kind == ControlKind::CheckBox;
}

std::vector<std::string> checkDefinition(const WindowDef& def) {
    std::vector<std::string> problems;
    auto problem = [&](std::string text) { problems.push_back(def.name + ": " + std::move(text)); };

    if (def.name.empty()) problem("window has no name");
    if (clientWidth(def) <= 0 || clientHeight(def) <= 0) problem("window is smaller than its frame");

    std::set<std::string> names;
    for (const auto& c : def.controls) {
        if (c.name.empty()) problem("a control has no name");
        else if (!names.insert(c.name).second) problem("control " + c.name + " is defined twice");
        if (c.kind != ControlKind::CommonDlg && (c.width <= 0 || c.height <= 0))
            problem("control " + c.name + " has no size");
        if (c.maxLength < 0) problem("control " + c.name + " has a negative length limit");
    }
    for (const auto& c : def.controls) {
        if (c.parent.empty()) continue;
        const ControlDef* parent = findControl(def, c.parent);
        if (!parent) problem("control " + c.name + " names a missing parent " + c.parent);
        else if (!canHoldChildren(parent->kind))
            problem("control " + c.name + " has a parent of kind " + kindName(parent->kind));
        else if (parent == &c) problem("control " + c.name + " is its own parent");
    }
    // A cycle of parents would send the loader round for ever.
    for (const auto& c : def.controls) {
        const ControlDef* at = &c;
        for (std::size_t steps = 0; at && !at->parent.empty(); ++steps) {
            if (steps > def.controls.size()) {
                problem("control " + c.name + " lies in a cycle of parents");
                break;
            }
            at = findControl(def, at->parent);
        }
    }
    std::set<std::string> stops;
    for (const auto& name : def.tabOrder) {
        const ControlDef* c = findControl(def, name);
        if (!c) problem("tab stop " + name + " is not a control");
        else if (!takesFocus(c->kind)) problem("tab stop " + name + " cannot take the focus");
        if (!stops.insert(name).second) problem("tab stop " + name + " is listed twice");
    }
    if (!def.firstFocus.empty() && !stops.count(def.firstFocus))
        problem("first focus " + def.firstFocus + " is not a tab stop");
    for (const auto& e : def.events) {
        if (!e.handler) problem("an event binding has no handler");
        if (windowsOwn(e.kind) ? !e.control.empty() : !findControl(def, e.control))
            problem("event bound to unknown control " + e.control);
    }
    return problems;
}

std::string cutToEditLimit(const std::string& text, int limit) {
    std::string kept;
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Char c = base::utf8At(text, at);
        units += c.codePoint >= 0x10000 ? 2 : 1;
        if (units > std::size_t(std::max(limit, 0))) break;
        if (c.length == 0) {
            base::appendUtf8(kept, 0xFFFD);
            ++at;
        } else {
            kept.append(text, at, c.length);
            at += c.length;
        }
    }
    return kept;
}

std::string cannotMake(const ControlDef& c) {
    if (c.kind == ControlKind::DrawPanel && !c.picture.empty()) return c.name + "：无法读取它的背景图片。";
    return c.name + "：无法创建 " + kindName(c.kind) + "。";
}

bool bindsWindowEvent(const WindowDef& def, EventKind kind) {
    return std::any_of(def.events.begin(), def.events.end(),
                       [kind](const EventBinding& b) { return b.kind == kind && b.control.empty(); });
}

void deliverEvent(const WindowDef& def, const std::string& control, EventKind kind, const EventArgs& args) {
    const std::vector<EventBinding> events = def.events;
    for (const auto& binding : events)
        if (binding.kind == kind && binding.control == control) binding.handler(args);
}

static std::function<void(const std::string&, const std::string&)>& unknownControlHook() {
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

void setUnknownControlHook(std::function<void(const std::string& window, const std::string& control)> hook) {
    unknownControlHook() = std::move(hook);
}

void unknownControl(const std::string& window, const std::string& control) {
    if (unknownControlHook()) return unknownControlHook()(window, control);
#ifndef NDEBUG
    std::fprintf(stderr, "mockshot: window %s has no control named \"%s\"\n", window.c_str(), control.c_str());
    std::abort();
#endif
}

bool isSongFace(const std::string& face) { return face == "宋体" || face == "新宋体" || face == "SimSun" || face == "NSimSun"; }

std::vector<std::string> chineseFacesFor(const std::string& face) {
    if (isSongFace(face)) return {"SimSun", "NSimSun", "Microsoft YaHei", "SimHei", "Noto Serif CJK SC"};
    return {"Microsoft YaHei", "SimHei", "SimSun", "NSimSun", "Noto Sans CJK SC"};
}

}  // namespace gui
