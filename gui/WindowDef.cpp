/*
 * Looks up rows in a window's control table and checks that table for mistakes, without changing
 * it. checkDefinition collects a text for each problem instead of stopping at the first, and
 * follows the names in parents, tab stops and events through findControl. The lookups return
 * pointers into the definition's own vector, so they hold only while that vector lives and is not
 * resized.
 */
#include "gui/WindowDef.h"

#include <algorithm>
#include <set>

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
    // Reached only by a value outside the enumerators, since the switch covers them all.
    return "?";
}

// An odd pixel is dropped: (801 - 640) / 2 gives 80. A window larger than the screen gets a
// negative corner, (800 - 1000) / 2 = -100, and so overhangs both sides equally.
Point centredOn(int screenWidth, int screenHeight, int outerWidth, int outerHeight) {
    return {(screenWidth - outerWidth) / 2, (screenHeight - outerHeight) / 2};
}

const ControlDef* pageCanvas(const WindowDef& def) {
    const auto canvas = std::find_if(def.controls.begin(), def.controls.end(),
                                     [](const ControlDef& c) { return c.kind == ControlKind::DrawPanel; });
    return canvas == def.controls.end() ? nullptr : &*canvas;
}

// The first row of that name wins, so a duplicate further down is never found by name.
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
        // The file dialog component is invisible, so it alone may go without a size.
        if (c.kind != ControlKind::CommonDlg && (c.width <= 0 || c.height <= 0))
            problem("control " + c.name + " has no size");
        if (c.maxLength < 0) problem("control " + c.name + " has a negative length limit");
    }
    for (const auto& c : def.controls) {
        if (c.parent.empty()) continue;
        // The whole table is searched, so a parent may be listed after its children.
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
            // A chain without a cycle meets each control at most once, so more steps than controls
            // means it loops. Two controls naming each other stop at steps = 3. A missing parent
            // makes the pointer null and ends the walk.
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
        // Names that failed the checks above are added too, so a first focus naming one is not
        // reported again.
        if (!stops.insert(name).second) problem("tab stop " + name + " is listed twice");
    }
    if (!def.firstFocus.empty() && !stops.count(def.firstFocus))
        problem("first focus " + def.firstFocus + " is not a tab stop");
    for (const auto& e : def.events) {
        if (!e.handler) problem("an event binding has no handler");
        const ControlDef* bound = findControl(def, e.control);
        // A menu is the window's own or a control's.
        const bool menuOfWindow = e.kind == EventKind::MenuAsked && e.control.empty();
        // The window's own events must name no control; others need an existing one, except a menu
        // bound to the window. The Changed branch may dereference the pointer because only
        // MenuAsked gets this far without a control.
        if (windowsOwn(e.kind) ? !e.control.empty() : !(bound || menuOfWindow))
            problem("event bound to unknown control " + e.control);
        else if (e.kind == EventKind::Changed && bound->kind != ControlKind::EditBox)
            problem("a change bound to " + e.control + ", which is no edit box");
    }
    if (def.resizable && !pageCanvas(def)) problem("a resizable window shows no page");
    return problems;
}

// Only a canvas that carries a picture blames the picture; everything else, a canvas without one
// included, is reported by its kind.
std::string cannotMake(const ControlDef& c) {
    if (c.kind == ControlKind::DrawPanel && !c.picture.empty()) return c.name + "：无法读取它的背景图片。";
    return c.name + "：无法创建 " + kindName(c.kind) + "。";
}

}  // namespace gui
