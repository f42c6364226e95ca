#pragma once
// UTF-8 inside the program, UTF-16 at the Windows edge.

#include <string>

namespace os {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// A path as the file functions take it: one past the old limit of 260
// characters in the form every Windows from 7 on takes whole, absolute and
// prefixed (\\?\C:\… or \\?\UNC\server\share\…); a shorter one as it is.
std::wstring widePath(const std::string& utf8);

// The system's own words for an error code, without the line end it puts
// after them; "错误 N。" where it has none.
std::string systemMessage(unsigned long error);

}  // namespace os
