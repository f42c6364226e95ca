#include "picture/Resize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace picture {

namespace {

// Weights of 8 bits: a channel times a weight, and a sum of them (the weights
// adding up to kOne), fills the 16 bits of a lane, so the four channels of a
// pixel are weighed together in one 64-bit word.
constexpr int kWeightBits = 8;
constexpr std::uint32_t kOne = 1u << kWeightBits;
constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;

// For each output pixel of one side, the source pixels it takes and their
// weights, which add up to kOne.
struct Taps {
    std::vector<int> first;
    int count = 0;  // per output pixel, the unused ones weigh nothing
    std::vector<std::uint32_t> weights;  // count a pixel

    const std::uint32_t* of(int i) const { return weights.data() + std::size_t(i) * std::size_t(count); }
};

Taps tapsFor(int source, int target) {
    Taps taps;
    taps.first.resize(std::size_t(target));
    const double scale = double(source) / double(target);
    taps.count = source > target ? int(std::ceil(scale)) + 1 : 2;
    taps.weights.assign(std::size_t(target) * std::size_t(taps.count), 0);
    std::vector<double> w(std::size_t(taps.count));
    for (int i = 0; i < target; ++i) {
        int first;
        std::fill(w.begin(), w.end(), 0.0);
        if (source > target) {
            // The span [lo, hi) of the source this pixel covers.
            const double lo = i * scale, hi = std::min(double(source), (i + 1) * scale);
            first = int(lo);
            for (int k = 0; k < taps.count && first + k < source; ++k) {
                const double from = std::max(lo, double(first + k)), to = std::min(hi, double(first + k + 1));
                if (to > from) w[std::size_t(k)] = (to - from) / scale;
            }
        } else {
            // Pixel centres: this one's, in the source, between two of its own.
            const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(source - 1));
            first = std::min(int(at), std::max(0, source - 2));
            const double t = at - first;
            w[0] = 1.0 - t;
            if (source > 1) w[1] = t;
        }
        taps.first[std::size_t(i)] = first;
        // Rounded as running totals: the weights add up to exactly kOne, which
        // keeps a flat colour flat, and none is below zero however many there are.
        std::uint32_t* fixed = taps.weights.data() + std::size_t(i) * std::size_t(taps.count);
        double total = 0;
        std::uint32_t given = 0;
        for (int k = 0; k < taps.count; ++k) {
            total += w[std::size_t(k)];
            const std::uint32_t upTo = k + 1 == taps.count ? kOne : std::min(kOne, std::uint32_t(std::lround(total * kOne)));
            fixed[k] = upTo - given;
            given = upTo;
        }
    }
    return taps;
}

// A pixel's channels weighted by its alpha, each in 16 bits: 0x00AA00RR00GG00BB.
std::uint64_t lanesOf(Pixel p, bool opaque) {
    const std::uint32_t a = std::uint32_t(alphaOf(p));
    if (!opaque && a != 255) {
        auto weighted = [a](int c) { return Pixel((std::uint32_t(c) * a + 127) / 255); };
        p = Pixel(a) << 24 | weighted(redOf(p)) << 16 | weighted(greenOf(p)) << 8 | weighted(blueOf(p));
    }
    std::uint64_t x = p;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & kLanes;
}

// A weighed sum of words back to 8 bits a lane, rounded.
std::uint64_t rounded(std::uint64_t sum) { return ((sum + 0x0080008000800080ull) >> kWeightBits) & kLanes; }

// The weighed sum of `n` words.
std::uint64_t weighed(const std::uint64_t* p, const std::uint32_t* w, int n) {
    std::uint64_t sum = 0;
    for (int k = 0; k < n; ++k) sum += std::uint64_t(w[k]) * p[k];
    return rounded(sum);
}

Pixel pixelOf(std::uint64_t lanes) {
    std::uint64_t x = (lanes | lanes >> 8) & 0x0000FFFF0000FFFFull;
    const Pixel p = Pixel(x | x >> 16);
    const std::uint32_t a = std::uint32_t(alphaOf(p));
    if (a == 255) return p;
    if (a == 0) return 0;
    auto straight = [a](int c) { return int(std::min<std::uint32_t>(255, (std::uint32_t(c) * 255 + a / 2) / a)); };
    return rgba(straight(redOf(p)), straight(greenOf(p)), straight(blueOf(p)), int(a));
}

}  // namespace

Image resized(const Image& source, Size target) {
    if (target.isEmpty() || source.isNull()) return {};
    const int sw = source.width(), sh = source.height(), tw = target.width, th = target.height;
    Image out(tw, th);
    if (out.isNull()) return {};
    if (source.size() == target) {
        std::copy(source.data(), source.data() + std::size_t(sw) * std::size_t(sh), out.data());
        return out;
    }
    const bool opaque = source.isOpaque();
    const Taps across = tapsFor(sw, tw), down = tapsFor(sh, th);
    const bool sameWidth = sw == tw, sameHeight = sh == th;  // a side taken as it is
    std::vector<std::uint64_t> sourceRow, rows;
    try {
        sourceRow.resize(std::size_t(sw));
        // Source rows already scaled across, each in the slot of its number
        // modulo down.count: the rows one output row takes never share a slot.
        rows.resize(std::size_t(down.count) * std::size_t(tw));
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::vector<int> held(std::size_t(down.count), -1);
    std::vector<const std::uint64_t*> taken(std::size_t(down.count));
    auto slotOf = [&](int y) { return rows.data() + std::size_t(y % down.count) * std::size_t(tw); };
    auto scaledAcross = [&](int y) {
        std::uint64_t* dest = slotOf(y);
        int& holds = held[std::size_t(y % down.count)];
        if (holds == y) return;
        holds = y;
        const Pixel* src = source.row(y);
        std::uint64_t* unpacked = sameWidth ? dest : sourceRow.data();
        for (int x = 0; x < sw; ++x) unpacked[x] = lanesOf(src[x], opaque);
        if (sameWidth) return;
        for (int x = 0; x < tw; ++x) {
            const int first = across.first[std::size_t(x)];
            dest[x] = weighed(sourceRow.data() + first, across.of(x), std::min(across.count, sw - first));
        }
    };

    for (int y = 0; y < th; ++y) {
        Pixel* dest = out.row(y);
        if (sameHeight) {
            scaledAcross(y);
            const std::uint64_t* row = slotOf(y);
            for (int x = 0; x < tw; ++x) dest[x] = pixelOf(row[x]);
            continue;
        }
        const int first = down.first[std::size_t(y)];
        const int n = std::min(down.count, sh - first);
        for (int k = 0; k < n; ++k) scaledAcross(first + k);
        const std::uint32_t* w = down.of(y);
        for (int k = 0; k < n; ++k) taken[std::size_t(k)] = slotOf(first + k);
        for (int x = 0; x < tw; ++x) {
            std::uint64_t sum = 0;
            for (int k = 0; k < n; ++k) sum += std::uint64_t(w[k]) * taken[std::size_t(k)][x];
            dest[x] = pixelOf(rounded(sum));
        }
    }
    return out;
}

}  // namespace picture
