/*
 * Finds a picture's orientation and colour profile by walking its container, with one walker for
 * each format that readEmbedded() knows. A walker compares each segment's or chunk's length with
 * the bytes left before it looks at the body, and stops at the first that does not fit, keeping
 * what it has found. All three hand EXIF data to exifOrientation(); profiles are copied out, PNG's
 * through inflated(). The walkers step over the file signature without comparing it, so they rely
 * on the format given.
 */
#include "picture/Embedded.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace picture {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// The length is passed because the prefixes hold zero bytes, where a C string would end.
bool startsWith(const std::uint8_t* p, std::size_t size, const char* prefix, std::size_t length) {
    return size >= length && std::memcmp(p, prefix, length) == 0;
}

// An EXIF block as JPEG's APP1 and some WebP writers hold it: "Exif\0\0" first.
Orientation orientationAfterHeader(const std::uint8_t* p, std::size_t size) {
    if (startsWith(p, size, "Exif\0\0", 6)) return exifOrientation(p + 6, size - 6);
    return exifOrientation(p, size);
}

// JPEG: the segments before the first scan. The profile may be cut into
// numbered APP2 pieces ("ICC_PROFILE\0", sequence, count), joined in order;
// a set with a piece missing or repeated is passed over.
Embedded fromJpeg(const std::uint8_t* d, std::size_t size) {
    Embedded found;
    bool sawExif = false;
    // Keyed by sequence number, so the pieces join in order however the file holds them. They
    // point into the file; nothing is copied until the set is known to be complete.
    std::map<int, std::pair<const std::uint8_t*, std::size_t>> pieces;
    int pieceCount = 0;
    bool piecesBroken = false;
    std::size_t at = 2;
    while (at + 4 <= size && d[at] == 0xFF) {
        const std::uint8_t marker = d[at + 1];
        // Moves one byte only, as the second 0xFF may itself begin the marker.
        if (marker == 0xFF) { ++at; continue; }  // fill bytes
        if (marker == 0xDA || marker == 0xD9) break;  // the first scan, or the end
        // The length counts its own two bytes but not the marker's two: 16 means a body of 14,
        // with the next marker 18 bytes on. Below 2, the body size would wrap.
        const std::size_t length = std::size_t(d[at + 2]) << 8 | d[at + 3];
        if (length < 2 || length > size - at - 2) break;
        const std::uint8_t* body = d + at + 4;
        const std::size_t bodySize = length - 2;
        if (marker == 0xE1 && !sawExif && startsWith(body, bodySize, "Exif\0\0", 6)) {
            sawExif = true;
            found.orientation = exifOrientation(body + 6, bodySize - 6);
        } else if (marker == 0xE2 && startsWith(body, bodySize, "ICC_PROFILE\0", 12) && bodySize >= 14) {
            const int sequence = body[12], count = body[13];
            // Pieces must agree on the count, and emplace() refuses a sequence number already
            // held.
            if (sequence < 1 || sequence > count || (pieceCount != 0 && count != pieceCount) ||
                !pieces.emplace(sequence, std::make_pair(body + 14, bodySize - 14)).second)
                piecesBroken = true;
            pieceCount = count;
        }
        at += 2 + length;
    }
    // The numbers are distinct and lie within 1 to the count, so having that many means none is
    // missing: pieces 1 and 3 of 3 make only two, and the profile stays empty.
    if (!piecesBroken && pieceCount > 0 && int(pieces.size()) == pieceCount) {
        for (const auto& [sequence, piece] : pieces) {
            if (found.iccProfile.size() + piece.second > kMaxIccProfileBytes) {
                found.iccProfile.clear();
                break;
            }
            found.iccProfile.insert(found.iccProfile.end(), piece.first, piece.first + piece.second);
        }
    }
    return found;
}

// zlib's stream, inflated whole, no larger than kMaxIccProfileBytes; empty
// when it is broken or larger.
std::vector<std::uint8_t> inflated(const std::uint8_t* p, std::size_t size) {
    std::vector<std::uint8_t> out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return out;
    z.next_in = const_cast<Bytef*>(p);
    // zlib's input count is narrower than size_t on 64-bit platforms, so the size is capped rather
    // than cut to its low bits.
    z.avail_in = uInt(std::min<std::size_t>(size, 0xFFFFFFFFu));
    std::uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = sizeof chunk - z.avail_out;
        // Checked before the chunk is added, so `out` never grows past the limit. Input that stops
        // early ends here too: inflate() can make no progress and returns Z_BUF_ERROR.
        if ((status != Z_OK && status != Z_STREAM_END) || out.size() + made > kMaxIccProfileBytes) {
            out.clear();
            break;
        }
        out.insert(out.end(), chunk, chunk + made);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

// PNG: its chunks, to the end. eXIf holds a bare TIFF block; iCCP a name, a
// zero, the method (0) and the profile deflated.
Embedded fromPng(const std::uint8_t* d, std::size_t size) {
    Embedded found;
    bool sawExif = false, sawProfile = false;
    // Each chunk has 12 bytes around its body: length and type before it, a checksum after, which
    // is stepped over unread.
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::size_t length = bigEndian32(d + at);
        if (length > size - at - 12) break;
        const std::uint8_t* type = d + at + 4;
        const std::uint8_t* body = d + at + 8;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        // The first eXIf chunk settles the matter, even when its orientation cannot be read.
        if (std::memcmp(type, "eXIf", 4) == 0 && !sawExif) {
            sawExif = true;
            found.orientation = orientationAfterHeader(body, length);
        } else if (std::memcmp(type, "iCCP", 4) == 0 && !sawProfile) {
            sawProfile = true;
            // A profile name has at most 79 bytes, so its zero must come within the first 80.
            const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(body, 0, std::min<std::size_t>(length, 80)));
            // The 2 covers the zero and the method byte. Testing it first keeps nameEnd[1] inside
            // the chunk and the subtraction below from wrapping.
            if (nameEnd && std::size_t(nameEnd - body) + 2 <= length && nameEnd[1] == 0)
                found.iccProfile = inflated(nameEnd + 2, length - std::size_t(nameEnd - body) - 2);
        }
        at += 12 + length;
    }
    return found;
}

// WebP: the chunks of its RIFF file, ICCP and EXIF among them.
Embedded fromWebp(const std::uint8_t* d, std::size_t size) {
    Embedded found;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::size_t length = littleEndian32(d + at + 4);
        if (length > size - at - 8) break;
        const std::uint8_t* body = d + at + 8;
        // Unlike in the other walkers, a later chunk replaces what an earlier one gave.
        if (std::memcmp(d + at, "EXIF", 4) == 0) found.orientation = orientationAfterHeader(body, length);
        else if (std::memcmp(d + at, "ICCP", 4) == 0 && length <= kMaxIccProfileBytes)
            found.iccProfile.assign(body, body + length);
        // RIFF pads odd bodies to an even length: a body of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return found;
}

}  // namespace

Orientation exifOrientation(const std::uint8_t* tiff, std::size_t size) {
    if (!tiff || size < 8) return Orientation::Upright;
    // "II" marks little-endian numbers and "MM" big-endian; both lambdas below follow this choice.
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return Orientation::Upright;
    auto u16 = [&](std::size_t at) {
        return little ? std::uint16_t(tiff[at] | tiff[at + 1] << 8) : std::uint16_t(tiff[at] << 8 | tiff[at + 1]);
    };
    auto u32 = [&](std::size_t at) { return little ? littleEndian32(tiff + at) : bigEndian32(tiff + at); };
    if (u16(2) != 42) return Orientation::Upright;
    const std::size_t directory = u32(4);
    // The offset counts from the start of the TIFF header, so it must clear those 8 bytes and
    // leave room for the two-byte entry count.
    if (directory < 8 || directory > size - 2) return Orientation::Upright;
    const std::size_t entries = u16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        // An entry has its tag at 0, type at 2, count at 4 and value at 8. With the directory at
        // 8, the second entry starts at 8 + 2 + 12 = 22.
        const std::size_t entry = directory + 2 + 12 * i;
        if (entry > size - 12) break;
        if (u16(entry) != 0x0112) continue;
        // A SHORT, one of them, its value in the entry itself.
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return Orientation::Upright;
        // A SHORT sits in the first two bytes of the four-byte value field in either byte order,
        // so u16 reads it right for both.
        const int value = u16(entry + 8);
        return value >= 1 && value <= 8 ? Orientation(value) : Orientation::Upright;
    }
    return Orientation::Upright;
}

Embedded readEmbedded(const std::uint8_t* data, std::size_t size, PictureFormat format) {
    if (!data) return {};
    switch (format) {
    case PictureFormat::Jpeg: return fromJpeg(data, size);
    case PictureFormat::Png: return fromPng(data, size);
    case PictureFormat::Webp: return fromWebp(data, size);
    default: return {};
    }
}

}  // namespace picture
