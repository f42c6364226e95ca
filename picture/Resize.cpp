#include "picture/Resize.h"

#include "picture/AlphaWeight.h"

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

// A pixel's channels weighted by its alpha, each in 16 bits: 0x00AA00RR00GG00BB.
std::uint64_t lanesOf(Pixel p, bool opaque) {
    std::uint64_t x = opaque ? p : weighedByAlpha(p);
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
    return straightened(Pixel(x | x >> 16));
}

}  // namespace

// For each output pixel of one side, the source pixels it takes and their
// weights, which add up to kOne.
RowResizer::Taps RowResizer::tapsFor(int source, int target) {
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

RowResizer::RowResizer(Size source, Size target, bool opaque) : source_(source), target_(target), opaque_(opaque) {
    if (source.isEmpty() || target.isEmpty()) return;
    try {
        across_ = tapsFor(source.width, target.width);
        down_ = tapsFor(source.height, target.height);
        sourceRow_.resize(std::size_t(source.width));
        // Source rows already scaled across, each in the slot of its number
        // modulo down.count: the rows one output row takes never share a slot.
        rows_.resize(std::size_t(down_.count) * std::size_t(target.width));
        held_.assign(std::size_t(down_.count), -1);
        taken_.resize(std::size_t(down_.count));
    } catch (const std::bad_alloc&) {
        return;
    }
    ok_ = true;
}

std::uint64_t* RowResizer::slotOf(int y) { return rows_.data() + std::size_t(y % down_.count) * std::size_t(target_.width); }

bool RowResizer::scaledAcross(int y, const SourceRow& sourceRow) {
    int& holds = held_[std::size_t(y % down_.count)];
    if (holds == y) return true;
    const Pixel* src = sourceRow(y);
    if (!src) return false;
    holds = y;
    const int sw = source_.width, tw = target_.width;
    std::uint64_t* dest = slotOf(y);
    const bool sameWidth = sw == tw;  // a side taken as it is
    std::uint64_t* unpacked = sameWidth ? dest : sourceRow_.data();
    for (int x = 0; x < sw; ++x) unpacked[x] = lanesOf(src[x], opaque_);
    if (sameWidth) return true;
    for (int x = 0; x < tw; ++x) {
        const int first = across_.first[std::size_t(x)];
        dest[x] = weighed(sourceRow_.data() + first, across_.of(x), std::min(across_.count, sw - first));
    }
    return true;
}

bool RowResizer::next(Pixel* out, const SourceRow& sourceRow) {
    if (!ok_ || next_ >= target_.height) return false;
    const int y = next_, tw = target_.width;
    if (source_.height == target_.height) {
        if (!scaledAcross(y, sourceRow)) return false;
        const std::uint64_t* row = slotOf(y);
        for (int x = 0; x < tw; ++x) out[x] = pixelOf(row[x]);
        ++next_;
        return true;
    }
    const int first = down_.first[std::size_t(y)];
    const int n = std::min(down_.count, source_.height - first);
    for (int k = 0; k < n; ++k)
        if (!scaledAcross(first + k, sourceRow)) return false;
    const std::uint32_t* w = down_.of(y);
    for (int k = 0; k < n; ++k) taken_[std::size_t(k)] = slotOf(first + k);
    for (int x = 0; x < tw; ++x) {
        std::uint64_t sum = 0;
        for (int k = 0; k < n; ++k) sum += std::uint64_t(w[k]) * taken_[std::size_t(k)][x];
        out[x] = pixelOf(rounded(sum));
    }
    ++next_;
    return true;
}

Image resized(const Image& source, Size target) {
    if (target.isEmpty() || source.isNull()) return {};
    Image out(target.width, target.height);
    if (out.isNull()) return {};
    if (source.size() == target) {
        std::copy(source.data(), source.data() + std::size_t(source.width()) * std::size_t(source.height()), out.data());
        return out;
    }
    RowResizer resizer(source.size(), target, source.isOpaque());
    const RowResizer::SourceRow rowOf = [&source](int y) { return source.row(y); };
    for (int y = 0; y < target.height; ++y)
        if (!resizer.next(out.row(y), rowOf)) return {};
    return out;
}

}  // namespace picture
