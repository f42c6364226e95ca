/*
 * Sends error messages, questions and menus to a hook where one is set and to the system's dialogs
 * otherwise, and keeps the exit routine until it is taken. Each hook lives in a process-wide slot
 * without a lock, so setting and calling must be ordered by the callers.
 */
#include "gui/Services.h"
#include "gui/SystemDialogs.h"

#include <utility>

namespace gui {

namespace {

// Handing out a reference lets the setter and the reader share one slot.
std::function<void(const std::string&)>& messageHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<bool(const std::string&)>& questionHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::function<int(const std::vector<std::string>&)>& menuHook() {
    static std::function<int(const std::vector<std::string>&)> hook;
    return hook;
}

std::function<void()>& exitRoutine() {
    static std::function<void()> routine;
    return routine;
}

}  // namespace

// An empty function clears the slot, and the system's dialog is used again.
void setMessageHook(std::function<void(const std::string&)> hook) { messageHook() = std::move(hook); }
void setQuestionHook(std::function<bool(const std::string&)> hook) { questionHook() = std::move(hook); }
void setMenuHook(std::function<int(const std::vector<std::string>&)> hook) { menuHook() = std::move(hook); }
void setExitRoutine(std::function<void()> routine) { exitRoutine() = std::move(routine); }
// Empties the slot as it hands the routine over, so a second call gets an empty function, which
// the caller must test before running.
std::function<void()> takeExitRoutine() { return std::exchange(exitRoutine(), nullptr); }

void showError(const std::string& text) {
    if (messageHook()) return messageHook()(text);
    systemShowError(text);
}

bool askYesNo(const std::string& text) {
    if (questionHook()) return questionHook()(text);
    return systemAskYesNo(text);
}

int chooseFromMenu(const std::vector<std::string>& items) {
    if (menuHook()) return menuHook()(items);
    return systemChooseFromMenu(items);
}

}  // namespace gui
