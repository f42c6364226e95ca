// PNG pictures through libpng. Only what a picture needs is read: the header,
// the palette, tRNS, the gamma and the image data; every other chunk is passed over
// unread, so no text or colour profile is ever inflated. The file's end is
// never read either: a picture is whole once its last row is.
#include <bit>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>

#include <png.h>

#include "picture/Decoders.h"

namespace picture {

namespace {

// A picture read row by row and averaged down as it arrives may be larger than
// one held whole (an interlaced picture, or one shown at its own size): its cost
// is a row, and the time to inflate its pixels, under a second for these. (A
// real PNG photo this large would be a file larger than any that is read.)
constexpr std::int64_t kMaxStreamedPixels = 100'000'000;
constexpr int kMaxStreamedSide = 65535;
// No chunk libpng keeps in memory may be larger (the palette and tRNS are tiny).
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
// Ancillary chunks libpng will look at before giving up on a file of nothing else.
constexpr png_uint_32 kMaxChunks = 1000;

// Lives across the setjmp below and is only reached through a pointer, so its
// members stay valid when libpng jumps back on an error.
struct Session {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 8;  // the signature is checked before libpng starts
    std::optional<base::Problem> why;  // the first reason found
    std::optional<Downscale> out;
    Image whole;  // an interlaced picture, whose rows fill in over seven passes
};

// libpng's two structures, freed however the decode ends.
struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ReadStruct() = default;
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void say(Session& s, base::Problem reason) {
    if (!s.why) s.why = std::move(reason);
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    // libpng names what it refused; a user is told what that means for the file.
    const bool limit = std::strstr(message, "exceeds user limit") || std::strstr(message, "too large") ||
                       std::strstr(message, "chunk data is too large") || std::strstr(message, "Too many");
    say(*s, limit ? base::problem(base::Problem::Kind::TooLarge, "尺寸或数据块过大") : damaged());
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    if (length > s->size - s->at) {
        say(*s, cutShort());
        png_error(png, "cut short");
    }
    std::memcpy(out, s->data + s->at, length);
    s->at += length;
}

// Every kind of pixel to 8-bit 0xAARRGGBB: palettes and small greys expanded,
// tRNS to alpha, 16 bits rounded to 8, grey to colour, opaque where no alpha.
// The passes an interlaced picture is read in. Its errors jump back to the
// decode's own frame, as libpng's do from any call. gAMA is applied unless
// `gammaApplies` is false: a colour profile, which takes its place, will be.
int readAsPixels(png_structp png, png_infop info, int colour, bool gammaApplies) {
    png_set_expand(png);
    if (double fileGamma = 0; gammaApplies && png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, PNG_DEFAULT_sRGB, fileGamma);
    png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::little) png_set_bgr(png);
    else png_set_swap_alpha(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// The rows into the session's downscale: an interlaced picture's through the
// whole image it is held in over its passes, the others as they come.
void readRows(png_structp png, Session& s, int passes, int width, int height) {
    Downscale& out = *s.out;
    if (!s.whole.isNull()) {
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(s.whole.row(y)), nullptr);
        for (int y = 0; y < height; ++y) {
            std::memcpy(out.row(y), s.whole.row(y), std::size_t(width) * sizeof(Pixel));
            out.rowDone(y);
        }
        return;
    }
    for (int y = 0; y < height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(out.row(y)), nullptr);
        out.rowDone(y);
    }
}

}  // namespace

Decoded decodePng(const std::uint8_t* data, std::size_t size, Size target, bool gammaApplies) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return notAPictureShown(data, size);
    // A size past every limit is told as such, before libpng refuses the header.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        const std::uint32_t width = bigEndian32(data + 16), height = bigEndian32(data + 20);
        if (width > std::uint32_t(kMaxStreamedSide) || height > std::uint32_t(kMaxStreamedSide))
            return tooLarge(width, height, "一边 " + std::to_string(kMaxStreamedSide) + " 像素");
    }
    Session session{data, size, 8, {}, {}, {}};
    Session* s = &session;
    ReadStruct reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, onError, onWarning);
    if (!reader.png) return damaged();
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return damaged();
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png))) return s->why ? *s->why : damaged();
    png_set_read_fn(png, s, readBytes);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxStreamedSide, kMaxStreamedSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxChunks);
    // Gamma, as browsers honour it; every other ancillary chunk passed over.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kRead[] = "gAMA\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kRead, 2);
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // An interlaced picture is held whole over its passes, whatever the box; one
    // asked for at full size is the image itself; the rest streams.
    const bool fits = interlaced            ? affordableHeld(width, height, 4)
                      : target.isEmpty()    ? affordable(width, height)
                                            : std::int64_t(width) * height <= kMaxStreamedPixels;
    if (!fits) {
        if (interlaced) return tooLargeToHold(width, height, "隔行扫描的 PNG 解码时");
        return target.isEmpty() ? tooLarge(width, height) : tooManyPixels(width, height, kMaxStreamedPixels);
    }

    const int passes = readAsPixels(png, info, colour, gammaApplies);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) return damaged();

    Downscale& out = s->out.emplace(int(width), int(height), target);
    if (!out.ok()) return tooLarge(width, height);
    if (interlaced) {
        // Each pass fills in more of every row: the rows are kept until the last.
        s->whole = Image(int(width), int(height));
        if (s->whole.isNull()) return tooLargeToHold(width, height, "隔行扫描的 PNG 解码时");
    }
    readRows(png, *s, passes, int(width), int(height));
    return out.take();
}

}  // namespace picture
