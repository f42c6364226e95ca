#pragma once
// UTF-8 inside the program, UTF-16 at the Windows edge.

#include <string>

namespace platform {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

}  // namespace platform
