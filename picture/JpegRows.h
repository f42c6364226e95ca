#pragma once
// A JPEG read from the top a few rows at a time, at its full size: for a
// picture drawn too often to decode whole each time and too large to keep.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "picture/Image.h"

namespace picture {

class JpegRows {
public:
    // Null when the bytes are no colour or grey JPEG of at most kMaxRowsPixels,
    // or libjpeg refuses them.
    static std::unique_ptr<JpegRows> open(const std::uint8_t* data, std::size_t size);
    ~JpegRows();
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    Size size() const;
    int nextRow() const;  // the row the next read gives
    // The next `rows` rows into the top rows of `band`, which is as wide as the
    // picture; false when the data is damaged, and then no row comes any more.
    bool read(Image& band, int rows);
    // Passes over the next `rows` rows; false as read.
    bool skip(int rows);

private:
    struct State;
    explicit JpegRows(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

constexpr std::int64_t kMaxRowsPixels = 40'000'000;

}  // namespace picture
