/*
 * Calls the handlers a window's table binds, matching event kind and control name exactly, and
 * passes requests for absent controls to one process-wide hook.
 */
#include "gui/Events.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gui {

bool bindsWindowEvent(const WindowDef& def, EventKind kind) {
    return std::any_of(def.events.begin(), def.events.end(),
                       [kind](const EventBinding& b) { return b.kind == kind && b.control.empty(); });
}

void deliverEvent(const WindowDef& def, const std::string& control, EventKind kind, const EventArgs& args) {
    // The copy keeps a running handler's function object alive too; `control` and `args` stay
    // references and must outlive the loop.
    const std::vector<EventBinding> events = def.events;
    for (const auto& binding : events)
        if (binding.kind == kind && binding.control == control) binding.handler(args);
}

static std::function<void(const std::string&, const std::string&)>& unknownControlHook() {
    // Built on the first call, so a hook can be set even during static initialisation.
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

// An empty function removes the hook and brings the default handling back.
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

}  // namespace gui
