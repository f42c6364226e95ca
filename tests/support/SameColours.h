#pragma once
// Whether two pictures show the same thing: the same size and colours, their
// fourth bytes aside (a copy through the clipboard need not keep them).

#include "picture/Image.h"

namespace testing_support {

inline bool sameColours(const picture::Image& a, const picture::Image& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) return false;
    return true;
}

}  // namespace testing_support
