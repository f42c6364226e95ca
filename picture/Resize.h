#pragma once
// A picture brought to the exact size of the box it fills, stretched (its
// proportions are the box's). Each side is scaled on its own: down by
// averaging the source pixels that each output pixel covers, in proportion to
// how much of each it covers; up by blending the two nearest. Transparent
// pixels weigh by their alpha, so their colour never bleeds into an edge.
// Whole numbers throughout: the same pixels on every system.

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/Image.h"

namespace picture {

// A null image when the target is empty or its memory cannot be had; a copy
// of the source when it has the target's size already.
Image resized(const Image& source, Size target);

// The same resize a row at a time from the top, for a picture read as it is
// drawn and never held whole: the rows come out as resized() makes them.
class RowResizer {
public:
    // Row `y` of the source, which is asked for in order from the top, each
    // row at most once; null when it cannot be had.
    using SourceRow = std::function<const Pixel*(int y)>;
    // `opaque`: the source has no see-through pixel (only a faster path).
    RowResizer(Size source, Size target, bool opaque);
    // False when the memory for it could not be had.
    bool ok() const { return ok_; }
    int nextRow() const { return next_; }
    // The next row of the target into `out` (as wide as the target); false when
    // a source row could not be had, or past the last row.
    bool next(Pixel* out, const SourceRow& sourceRow);

private:
    struct Taps {
        std::vector<int> first;
        int count = 0;  // per output pixel, the unused ones weigh nothing
        std::vector<std::uint32_t> weights;  // count a pixel
        const std::uint32_t* of(int i) const { return weights.data() + std::size_t(i) * std::size_t(count); }
    };
    static Taps tapsFor(int source, int target);
    // Source row `y` scaled across into its slot; false when it cannot be had.
    bool scaledAcross(int y, const SourceRow& sourceRow);
    std::uint64_t* slotOf(int y);

    Size source_, target_;
    bool opaque_ = false, ok_ = false;
    int next_ = 0;
    Taps across_, down_;
    std::vector<std::uint64_t> sourceRow_, rows_;
    std::vector<int> held_;  // the source row each slot holds, or -1
    std::vector<const std::uint64_t*> taken_;  // the slots one output row takes
};

}  // namespace picture
