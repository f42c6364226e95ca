#pragma once
// Byte strings as the program passes them around. A picture file is read once
// and then shared, never copied: whoever holds a SharedBytes holds bytes that
// nobody can change.

#include <cstdint>
#include <memory>
#include <vector>

namespace base {

using Bytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

inline SharedBytes share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

}  // namespace base
