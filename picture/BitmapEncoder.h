#pragma once
// A picture as a 24-bit uncompressed Windows bitmap: bottom row first,
// blue-green-red, rows padded with zeros to 4 bytes. The same pixels make a
// bitmap file and the clipboard's bitmap (the file without its first 14 bytes).

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Bytes.h"
#include "base/Outcome.h"
#include "picture/Image.h"
#include "picture/RowEncoder.h"

namespace picture {

constexpr std::uint32_t kBitmapFileHeader = 14;
constexpr std::uint32_t kBitmapInfoHeader = 40;

// Bytes of one stored row: the 24-bit pixels rounded up to a multiple of 4.
constexpr std::uint32_t bitmapStride(int width) { return (24u * std::uint32_t(width) + 31u) / 32u * 4u; }

// The information header and the rows (what the clipboard calls a DIB); empty for a null picture.
std::vector<std::uint8_t> encodeDib(const Image& picture);
// An encoder of bitmap files, fed rows a band at a time (each row goes to its place from the end).
std::unique_ptr<RowEncoder> bitmapFileEncoder();
// The whole file: its header, then the DIB; a null picture is nothing to encode.
base::Outcome<base::Bytes> encodeBitmapFile(const Image& picture);

}  // namespace picture
