#pragma once
// The one way the program reads a JPEG: a libjpeg session over the file's
// bytes that gives the picture's rows from the top, a few at a time, at the
// smallest DCT scale that covers a target. decodeJpeg reads them all; a page's
// template too large to keep is read as it is drawn.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/Outcome.h"
#include "picture/Image.h"
#include "picture/ToSrgb.h"

namespace picture {

class JpegReader {
public:
    // A reader at the smallest scale M/8 whose rows still cover `target` (the
    // full size for an empty target), or why the bytes are no JPEG it reads:
    // a header past the limits of Limits.h, or one libjpeg refuses. A CMYK
    // picture's colours go through `cmyk` (which outlives the reader) when it
    // is given, else through the plain formula.
    static base::Outcome<std::unique_ptr<JpegReader>> open(const std::uint8_t* data, std::size_t size,
                                                           Size target = {}, const ToSrgb* cmyk = nullptr);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    Size size() const;        // the rows' size, at the scale opened
    Size sourceSize() const;  // the picture's own
    int nextRow() const;      // the row the next read gives
    // The next `rows` rows (no more than are left) into the top rows of `band`,
    // which is as wide as size(). Data that is damaged or cut short fails, never
    // padded with grey, and then no row comes any more.
    base::Done read(Image& band, int rows);
    // Passes over the next `rows` rows; fails as read does.
    base::Done skip(int rows);

    struct Session;

private:
    explicit JpegReader(std::unique_ptr<Session> session);
    std::unique_ptr<Session> session_;
};

}  // namespace picture
