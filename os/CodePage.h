#pragma once
// Text in the code page Chinese spreadsheets are saved in.

#include <optional>
#include <string>

namespace os {

// GB18030 (GBK's superset, the code page Chinese spreadsheets are saved in) to
// UTF-8; nothing when the bytes are not GB18030. A system that knows only GBK
// (code page 936) reads GBK, and refuses GB18030's four-byte characters.
std::optional<std::string> gb18030ToUtf8(const std::string& bytes);
bool readsAllOfGb18030();

}  // namespace os
