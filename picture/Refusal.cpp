/*
 * Builds the refusals that decoders return, each a kind of problem with a short Chinese phrase.
 * The size refusals share one wording and differ in the limit they name. Bytes that match no
 * decoder go through formatOf, which looks for known signatures and yields a name or an empty
 * string, and notAPictureShown builds the sentence from that.
 */
#include "picture/Refusal.h"

#include <cstring>

#include "picture/Limits.h"
#include "picture/PictureFormat.h"

namespace picture {

namespace {

using Kind = base::Problem::Kind;

std::string size(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

// The name of a format the program does not show, from its first bytes.
std::string formatOf(const std::uint8_t* d, std::size_t n) {
    // Compares by explicit length, so signatures containing a zero byte work, and checks the size
    // first, so short input simply does not match.
    auto at = [&](std::size_t offset, const char* bytes, std::size_t length) {
        return n >= offset + length && std::memcmp(d + offset, bytes, length) == 0;
    };
    if (at(0, "II*\0", 4) || at(0, "MM\0*", 4)) return "TIFF 图片";
    if (at(4, "ftyp", 4)) {
        if (at(8, "avif", 4) || at(8, "avis", 4)) return "AVIF 图片";
        if (at(8, "heic", 4) || at(8, "heix", 4) || at(8, "mif1", 4) || at(8, "msf1", 4) || at(8, "hevc", 4))
            return "HEIC 图片";
    }
    // Colour depth is bits per plane times planes: 1 bit in 4 planes gives 4, hence 16 colours.
    // Without byte 65 the planes count as 0, and the general wording is used.
    if (n >= 4 && d[0] == 0x0A && d[2] == 1) {
        const int bits = d[3], planes = n > 65 ? d[65] : 0;
        const std::string kind = bits * planes == 4 ? "16 色 PCX 图片" : "这种 PCX 图片";
        return kind + "，能显示的 PCX 是 256 色、24 位和两色的";
    }
    if (at(0, "8BPS", 4)) return "Photoshop 文件（PSD）";
    if (at(0, "%PDF", 4)) return "PDF 文件";
    if (at(0, "<svg", 4) || at(0, "<?xml", 5)) return "SVG 或其他 XML 文件";
    if (at(0, "\xFF\x0A", 2) || at(4, "jP  ", 4)) return "JPEG XL 或 JPEG 2000 图片";
    return "";
}

}  // namespace

base::Problem cutShort() { return base::problem(Kind::Damaged, "数据不完整（文件可能被截断）"); }

base::Problem damaged() { return base::problem(Kind::Damaged, "数据已损坏"); }

// A larger unit is used only when it divides exactly, so no figure is rounded: 250,000,000 is not
// a whole number of 亿 and becomes "25000 万像素", while 12,345 stays "12345 像素".
std::string pixelCount(std::int64_t pixels) {
    if (pixels >= 100'000'000 && pixels % 100'000'000 == 0) return std::to_string(pixels / 100'000'000) + " 亿像素";
    if (pixels >= 10'000 && pixels % 10'000 == 0) return std::to_string(pixels / 10'000) + " 万像素";
    return std::to_string(pixels) + " 像素";
}

// Sizes are 64-bit so that a width or height read from a header is shown as it stands, even past
// the range of int.
base::Problem tooLarge(std::uint64_t width, std::uint64_t height, const std::string& limit) {
    const std::string limits = "一边 " + std::to_string(kMaxSide) + " 像素或 " + pixelCount(kMaxPixels);
    return base::problem(Kind::TooLarge,
                         "尺寸过大（" + size(width, height) + "，超过" + (limit.empty() ? limits : limit) + "）");
}

base::Problem tooManyPixels(std::uint64_t width, std::uint64_t height, std::int64_t maxPixels) {
    return tooLarge(width, height, pixelCount(maxPixels));
}

base::Problem tooLargeToHold(std::uint64_t width, std::uint64_t height, const std::string& what) {
    // The shift by 20 turns bytes into whole MiB, rounding down.
    return base::problem(Kind::TooLarge, "尺寸过大（" + size(width, height) + "，" + what + "要整张放在内存里，超过 " +
                                             std::to_string(kMaxHeldBytes >> 20) + " MiB）");
}

base::Problem notShown(const std::string& what) { return base::problem(Kind::Unsupported, what); }

base::Problem notAPictureShown(const std::uint8_t* data, std::size_t size) {
    std::string format = formatOf(data, size);
    const std::string heif = kShowsHeif ? "、HEIC、AVIF" : "";
    if (format.empty()) return notShown("不是能显示的格式（JPEG、PNG、WebP" + heif + "、GIF、BMP、ICO、CUR 或 PCX）");
    // The PCX wording from formatOf already says which kinds are shown, so the general list is
    // added only to the other names.
    if (format.find("PCX") == std::string::npos) format += "，能显示的是 JPEG、PNG、WebP" + heif + "、GIF、BMP、ICO、CUR 和 PCX";
    return notShown(format);
}

}  // namespace picture
