#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/ByteReader.h"
#include "picture/Decoders.h"
#include "picture/GifAnimation.h"

namespace picture {

struct GifAnimation::Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    const std::uint8_t* palette = nullptr;
    int colours = 0;
    int transparent = -1;
    int disposal = 0;
    int delayCs = 0;
    std::size_t dataAt = 0;  // the LZW code size, then the data's sub-blocks
    bool whole = false;      // the data's sub-blocks end inside the file
};

namespace {

// The bytes of a run of sub-blocks, one after another; no more once the empty
// block that ends them is reached, or the file ends.
class SubBlocks {
public:
    SubBlocks(const std::uint8_t* data, std::size_t size, std::size_t at) : data_(data), size_(size), at_(at) {}
    bool next(std::uint8_t& byte) {
        while (left_ == 0) {
            if (done_ || at_ >= size_) return false;
            left_ = data_[at_++];
            if (left_ == 0) {
                done_ = true;
                return false;
            }
        }
        if (at_ >= size_) return false;
        --left_;
        byte = data_[at_++];
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_;
    std::size_t left_ = 0;
    bool done_ = false;
};

// Passes over a run of sub-blocks; false when the file ends first.
bool skipSubBlocks(const std::uint8_t* data, std::size_t size, std::size_t& at) {
    while (at < size) {
        const std::size_t n = data[at];
        at += n + 1;
        if (n == 0) return true;
    }
    return false;
}

// Rows of an interlaced frame come in four passes: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
    int current() const { return y_; }
    void advance() {
        if (!interlaced_) {
            ++y_;
            return;
        }
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        y_ += kStep[pass_];
        while (y_ >= height_ && pass_ < 3) y_ = kStart[++pass_];
    }

private:
    int height_;
    bool interlaced_;
    int y_ = 0, pass_ = 0;
};

}  // namespace

GifAnimation::GifAnimation(const std::uint8_t* data, std::size_t size, Size target) : data_(data), size_(size) {
    ByteReader r(data, size);
    if (size < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)) {
        refusal_ = notAPictureShown(data, size);
        return;
    }
    if (size < 13) return;
    screen_ = {r.u16(6), r.u16(8)};
    if (!affordable(screen_.width, screen_.height)) {
        refusal_ = tooLarge(std::uint64_t(screen_.width), std::uint64_t(screen_.height));
        return;
    }
    const int flags = data[10];
    std::size_t at = 13;
    if (flags & 0x80) {
        globalColours_ = 2 << (flags & 7);
        if (!r.has(at, std::size_t(globalColours_) * 3)) return;
        globalPalette_ = data + at;
        at += std::size_t(globalColours_) * 3;
    }
    firstBlock_ = next_ = at;
    // The repeat count stands among the extensions before the first frame.
    Frame none;
    bool ended = false;
    readFrame(at, none, ended);
    if (!target.isEmpty()) {
        fx_ = std::max(1, screen_.width / target.width);
        fy_ = std::max(1, screen_.height / target.height);
    }
    canvas_ = Image((screen_.width + fx_ - 1) / fx_, (screen_.height + fy_ - 1) / fy_);
}

bool GifAnimation::readFrame(std::size_t& at, Frame& frame, bool& ended) {
    int disposal = 0, delayCs = 0, transparent = -1;
    while (at < size_) {
        const std::uint8_t kind = data_[at];
        if (kind == 0x21 && at + 1 < size_) {
            const std::uint8_t label = data_[at + 1];
            const std::size_t body = at + 2;
            if (label == 0xF9 && body + 4 < size_ && data_[body] == 4) {
                const int packed = data_[body + 1];
                disposal = (packed >> 2) & 7;
                delayCs = data_[body + 2] | data_[body + 3] << 8;
                transparent = (packed & 1) ? data_[body + 4] : -1;
            } else if (label == 0xFF && body + 16 < size_ && data_[body] == 11 &&
                       (std::memcmp(data_ + body + 1, "NETSCAPE2.0", 11) == 0 ||
                        std::memcmp(data_ + body + 1, "ANIMEXTS1.0", 11) == 0) &&
                       data_[body + 12] >= 3 && data_[body + 13] == 1) {
                loopCount_ = data_[body + 14] | data_[body + 15] << 8;
            }
            at = body;
            if (!skipSubBlocks(data_, size_, at)) break;
            continue;
        }
        if (kind != 0x2C || at + 10 > size_) break;  // the trailer, or something no GIF holds
        ByteReader r(data_, size_);
        frame.left = r.u16(at + 1);
        frame.top = r.u16(at + 3);
        frame.width = r.u16(at + 5);
        frame.height = r.u16(at + 7);
        const int flags = data_[at + 9];
        frame.interlaced = flags & 0x40;
        at += 10;
        frame.palette = globalPalette_;
        frame.colours = globalColours_;
        if (flags & 0x80) {
            frame.colours = 2 << (flags & 7);
            if (!r.has(at, std::size_t(frame.colours) * 3)) break;
            frame.palette = data_ + at;
            at += std::size_t(frame.colours) * 3;
        }
        frame.disposal = disposal;
        frame.delayCs = delayCs;
        frame.transparent = transparent;
        frame.dataAt = at;
        ++at;  // the LZW code size
        frame.whole = at <= size_ && skipSubBlocks(data_, size_, at);
        return true;
    }
    ended = true;
    return false;
}

namespace {

// GIF's variant of LZW: the indices of a frame's image data, in order, handed
// to `put` until it wants no more (it returns false), the data ends, or the
// codes make no sense. `minCodeSize` is the stream's, from 2 to 11.
template <class Put>
void decodeLzw(SubBlocks bytes, int minCodeSize, Put&& put) {
    // The table of strings: each is a shorter one (its prefix) and one more index.
    constexpr int kMaxCodes = 4096;
    std::vector<std::uint16_t> prefix(kMaxCodes);
    std::vector<std::uint16_t> suffix(kMaxCodes), first(kMaxCodes);
    std::vector<std::uint16_t> stack(kMaxCodes + 1);
    const int clear = 1 << minCodeSize, end = clear + 1;
    for (int i = 0; i < clear; ++i) suffix[std::size_t(i)] = first[std::size_t(i)] = std::uint16_t(i);

    std::uint32_t bits = 0;
    int bitCount = 0, codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
    for (;;) {
        std::uint8_t b;
        while (bitCount < codeSize && bytes.next(b)) {
            bits |= std::uint32_t(b) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize) return;  // the data ends early
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) return;
        if (previous < 0) {
            if (code >= clear) return;  // a stream must start with a plain index
            if (!put(std::uint16_t(code))) return;
            previous = code;
            continue;
        }
        // A code one past the table is the previous string and its own first index.
        if (code > next || (code == next && next >= kMaxCodes)) return;
        const int walk = code == next ? previous : code;
        int depth = 0;
        if (code == next) stack[std::size_t(depth++)] = first[std::size_t(previous)];
        for (int c = walk; ; c = prefix[std::size_t(c)]) {
            stack[std::size_t(depth++)] = suffix[std::size_t(c)];
            if (c < clear) break;
        }
        const std::uint16_t head = stack[std::size_t(depth - 1)];
        while (depth > 0)
            if (!put(stack[std::size_t(--depth)])) return;
        // A full table is kept as it is until the encoder clears it.
        if (next < kMaxCodes) {
            prefix[std::size_t(next)] = std::uint16_t(previous);
            suffix[std::size_t(next)] = head;
            first[std::size_t(next)] = first[std::size_t(previous)];
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = code;
    }
}

}  // namespace

bool GifAnimation::draw(const Frame& f) {
    if (!f.whole || f.dataAt >= size_) {
        refusal_ = cutShort();
        return false;
    }
    if (std::int64_t(f.width) * f.height > kMaxPixels) {
        refusal_ = tooLarge(std::uint64_t(f.width), std::uint64_t(f.height));
        return false;
    }
    if (f.width == 0 || f.height == 0) return true;  // draws nothing
    // The format says 8 at most, but encoders write up to 11 (codes of 12 bits,
    // the most the table holds) and readers show them: indices past the palette
    // draw black.
    const int minCodeSize = data_[f.dataAt];
    if (minCodeSize < 2 || minCodeSize > 11) {
        refusal_ = notShown("LZW 最小码长是 " + std::to_string(minCodeSize) + " 的 GIF（能读 2 到 11）");
        return false;
    }
    std::vector<std::uint16_t> line(std::size_t(f.width));
    RowOrder rows(f.height, f.interlaced);
    int x = 0, rowsDone = 0;
    decodeLzw(SubBlocks(data_, size_, f.dataAt + 1), minCodeSize, [&](std::uint16_t index) {
        line[std::size_t(x)] = index;
        if (++x == f.width) {
            x = 0;
            paintRow(f, line, f.top + rows.current(), f.width);
            rows.advance();
            ++rowsDone;
        }
        return rowsDone < f.height;
    });
    // Data that ends early, or codes that make no sense: what arrived stays drawn.
    if (x > 0 && rowsDone < f.height) paintRow(f, line, f.top + rows.current(), x);
    return true;
}

// A finished row of the frame (or the `count` indices of it that arrived) lands
// on the canvas where its screen row is one the canvas keeps.
void GifAnimation::paintRow(const Frame& f, const std::vector<std::uint16_t>& line, int sy, int count) {
    if (sy >= screen_.height || sy % fy_ != 0) return;
    Pixel* dst = canvas_.row(sy / fy_);
    const int from = (f.left + fx_ - 1) / fx_;
    const int stop = std::min(f.left + count, screen_.width);
    for (int cx = from; cx * fx_ < stop; ++cx) {
        const int index = line[std::size_t(cx * fx_ - f.left)];
        if (index == f.transparent) continue;
        // An index past the palette, or a frame with no palette at all, draws black.
        if (index >= f.colours) {
            dst[cx] = rgba(0, 0, 0);
            continue;
        }
        const std::uint8_t* c = f.palette + 3 * index;
        dst[cx] = rgba(c[0], c[1], c[2]);
    }
}

void GifAnimation::dispose() {
    if (disposal_ == 2) {
        // Back to the background: the frame's area becomes clear again.
        const int x0 = std::min((left_ + fx_ - 1) / fx_, canvas_.width()), y0 = (top_ + fy_ - 1) / fy_;
        const int x1 = std::min((left_ + width_ + fx_ - 1) / fx_, canvas_.width());
        const int y1 = std::min((top_ + height_ + fy_ - 1) / fy_, canvas_.height());
        for (int y = y0; y < y1 && x0 < x1; ++y) std::fill(canvas_.row(y) + x0, canvas_.row(y) + x1, Pixel(0));
    } else if (disposal_ == 3 && !saved_.isNull()) {
        canvas_ = saved_;  // back to what was there before the frame
    }
    disposal_ = 0;
}

bool GifAnimation::advance() {
    if (!isValid()) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool first = next_ == firstBlock_;
        if (first) {
            canvas_.fill(0);
            disposal_ = 0;
        } else {
            dispose();
        }
        Frame frame;
        bool ended = false;
        std::size_t at = next_;
        if (readFrame(at, frame, ended)) {
            if (frame.disposal == 3) saved_ = canvas_;
            if (draw(frame)) {
                next_ = at;
                disposal_ = frame.disposal;
                left_ = frame.left, top_ = frame.top, width_ = frame.width, height_ = frame.height;
                delayMs_ = frame.delayCs * 10;
                if (first && !restarted_) {
                    Frame peek;
                    bool peekEnded = false;
                    std::size_t after = at;
                    animated_ = readFrame(after, peek, peekEnded);
                }
                return true;
            }
        }
        // The end of the file, or a frame that cannot be shown: start again
        // from the first, unless that is the one that failed.
        if (first) return false;
        next_ = firstBlock_;
        restarted_ = true;
    }
    return false;
}

Decoded decodeGifFirstFrame(const std::uint8_t* data, std::size_t size, Size target) {
    GifAnimation gif(data, size, target);
    if (!gif.advance()) return gif.refusal();
    return gif.canvas();
}

}  // namespace picture
