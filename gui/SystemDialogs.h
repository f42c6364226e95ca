#pragma once
// What each system's layer provides for the messages of Services.h: the box
// itself. The hooks that tests route messages to are the neutral part's.

#include <functional>
#include <string>
#include <vector>

namespace gui {

void systemShowError(const std::string& text);
bool systemAskYesNo(const std::string& text);
int systemChooseFromMenu(const std::vector<std::string>& items);
// The routine set by setExitRoutine, taken: the message loop runs it once.
std::function<void()> takeExitRoutine();

}  // namespace gui
