// Every picture of a corpus decoded twice: by the program's decoders, at the
// picture box's size, and by ImageMagick, a well-kept reader from Debian's
// packages. Both are laid on white (as the box shows them) and compared by their
// mean colour and a 4 x 4 grid of cell means, so that a reading that goes wrong
// is caught here and not by a user. The pictures the two read differently on
// purpose are listed below with the reason.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "Fixtures.h"
#include "pages/PageDef.h"
#include "picture/Animation.h"
#include "picture/Picture.h"

namespace fs = std::filesystem;

namespace {

// A picture as the box shows it: colours laid on white, three floats a pixel.
struct Flat {
    int width = 0, height = 0;
    std::vector<float> rgb;
};

Flat onWhite(const picture::Image& image) {
    Flat f{image.width(), image.height(), {}};
    f.rgb.reserve(std::size_t(f.width) * std::size_t(f.height) * 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const picture::Pixel p = image.pixel(x, y);
            const float a = float(picture::alphaOf(p)) / 255.f;
            for (const int c : {picture::redOf(p), picture::greenOf(p), picture::blueOf(p)})
                f.rgb.push_back(float(c) * a + 255.f * (1.f - a));
        }
    return f;
}

// The frames ImageMagick reads, laid on white: one for a still picture, each
// composed frame of an animation, each entry of an icon. Empty when it refuses.
std::vector<Flat> referenceFrames(const fs::path& file) {
    const bool animation = file.extension() == ".gif" || file.extension() == ".webp";
    const std::string command = "/usr/bin/convert '" + file.string() + "'" + (animation ? " -coalesce" : "") +
                                " -colorspace sRGB -background white -alpha remove -alpha off -depth 8 ppm:- 2>/dev/null";
    std::vector<Flat> frames;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return frames;
    std::string bytes;
    std::array<char, 65536> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) bytes.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    // Binary PPMs, one after another; a header may hold comments.
    std::size_t at = 0;
    auto number = [&]() {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
            if (at >= bytes.size() || bytes[at] != '#') break;
            while (at < bytes.size() && bytes[at] != '\n') ++at;
        }
        long v = 0;
        const std::size_t from = at;
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && v < 100000) v = v * 10 + (bytes[at++] - '0');
        return at > from ? int(v) : -1;
    };
    while (at + 2 < bytes.size() && bytes.compare(at, 2, "P6") == 0) {
        at += 2;
        const int width = number(), height = number(), max = number();
        if (max != 255) break;
        ++at;  // the one blank after the header
        const std::size_t length = std::size_t(width) * std::size_t(height) * 3;
        if (width <= 0 || height <= 0 || at + length > bytes.size()) break;
        Flat f{width, height, std::vector<float>(length)};
        for (std::size_t i = 0; i < length; ++i) f.rgb[i] = float(std::uint8_t(bytes[at + i]));
        frames.push_back(std::move(f));
        at += length;
    }
    return frames;
}

// The box inside its one-pixel frame: what a large picture is decoded to cover.
picture::Size boxSize() {
    const gui::ControlDef* box = gui::findControl(pages::veloraPage().window, "图片");
    return {box->width - 2, box->height - 2};
}

// The frames the box shows: an animation's first `count`, each composed on the ones before.
std::vector<Flat> oursFrames(const fs::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<Flat> frames;
    if (const auto animation = picture::openAnimation(bytes.data(), bytes.size(), boxSize())) {
        while (frames.size() < std::max<std::size_t>(count, 1) && animation->advance())
            frames.push_back(onWhite(animation->canvas()));
        return frames;
    }
    const picture::Image image = picture::decodePicture(bytes.data(), bytes.size(), boxSize()).valueOr({});
    if (!image.isNull()) frames.push_back(onWhite(image));
    return frames;
}

// The mean colour of a cell of a `cells` x `cells` grid laid over the picture.
std::array<double, 3> cellMean(const Flat& f, int cells, int cx, int cy) {
    const int x0 = cx * f.width / cells, x1 = std::max(x0 + 1, (cx + 1) * f.width / cells);
    const int y0 = cy * f.height / cells, y1 = std::max(y0 + 1, (cy + 1) * f.height / cells);
    std::array<double, 3> sum{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += f.rgb[(std::size_t(y) * std::size_t(f.width) + std::size_t(x)) * 3 + std::size_t(c)];
    for (double& s : sum) s /= double(x1 - x0) * double(y1 - y0);
    return sum;
}

// The largest difference of one channel: of the mean colour, and of any cell.
struct Difference {
    double mean = 0, cell = 0;
};
Difference compare(const Flat& ours, const Flat& theirs) {
    Difference d;
    const auto a = cellMean(ours, 1, 0, 0), b = cellMean(theirs, 1, 0, 0);
    for (std::size_t c = 0; c < 3; ++c) d.mean = std::max(d.mean, std::abs(a[c] - b[c]));
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx) {
            const auto p = cellMean(ours, 4, cx, cy), q = cellMean(theirs, 4, cx, cy);
            for (std::size_t c = 0; c < 3; ++c) d.cell = std::max(d.cell, std::abs(p[c] - q[c]));
        }
    return d;
}

// The pictures read differently on purpose, by a part of their name.
enum class Known {
    RefusedOnPurpose,  // the reference shows it; the box stays white
    BothRefuse,
    ReferenceErrs,  // both show it; after its first `framesAlike` frames the reference is wrong
};
struct KnownDifference {
    const char* part;
    Known kind;
    const char* reason;
    std::size_t framesAlike = 0;  // of ReferenceErrs: the first frames, still read alike
};
const KnownDifference kKnown[] = {
    {"-bmp-rle", Known::RefusedOnPurpose, "compressed bitmaps are not shown"},
    {"-pcx-1bit-v5", Known::RefusedOnPurpose, "two-colour PCX is shown in version 3 only, as the program always has"},
    {"anim-dispose-Previous", Known::ReferenceErrs,
     "a first frame disposed to the previous picture: the format and browsers restore the empty screen, "
     "ImageMagick keeps the frame", 1},
    {"-pcx-1bit-v3", Known::ReferenceErrs,
     "a two-colour PCX of version 3 has no palette: a set bit is white, as the format's painting program drew it; "
     "ImageMagick reads the header's empty palette and shows it inverted"},
    {"-jpeg-12bit", Known::BothRefuse, "12-bit samples: Debian's libjpeg-turbo 2.1 reads 8-bit JPEGs only"},
    {"-1.8", Known::ReferenceErrs,
     "a gamma of 1/1.8: browsers and the box correct it for the screen; ImageMagick leaves the samples as stored "
     "(it converts only a gamma of 1)"},
    {"anim-transparent-webp", Known::ReferenceErrs,
     "an animated WebP's see-through parts: browsers show what lies beneath (the box's white), ImageMagick shows black"},
    {"anim-mixed-webp", Known::ReferenceErrs, "its third frame is a cut-out: ImageMagick shows black round it", 2},
    {"libpng-crasher-bad", Known::BothRefuse, "a broken checksum, a profile and no image data"},
    {"libpng-crasher-huge", Known::BothRefuse, "a chunk longer than the file: the data ends inside it"},
};

const KnownDifference* knownFor(const std::string& name) {
    for (const KnownDifference& k : kKnown)
        if (name.find(k.part) != std::string::npos) return &k;
    return nullptr;
}

// The variants only our own fixtures write: GIF code sizes past 8, bit-field
// masks in every byte order and of other widths, a top-down bitmap.
void writeOwnFixtures(const fs::path& folder) {
    const fixtures::PixelFn stripes = [](int x, int y) {
        static const std::uint32_t c[4] = {0xFFD02020, 0xFF2040C0, 0xFF20A040, 0xFF996633};
        return c[(x / 12 + y / 16) % 4];
    };
    auto write = [&](const std::string& name, const fixtures::Bytes& b) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    const std::vector<std::uint32_t> palette{0xFFD02020, 0xFF2040C0, 0xFF20A040, 0xFF996633};
    for (int codeSize : {2, 9, 10, 11})
        write("own-gif-codesize-" + std::to_string(codeSize) + ".gif",
              fixtures::gifOf({.width = 48, .height = 32, .palette = palette,
                               .images = {{.width = 48, .height = 32, .index = [](int x, int y) { return (x / 12 + y / 16) % 4; }}},
                               .minCodeSize = codeSize}));
    const std::map<std::string, std::vector<std::uint32_t>> masks = {
        {"bgra", {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}}, {"rgba", {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
        {"abgr", {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}}, {"argb", {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}},
        {"xbgr", {0xFF000000, 0x00FF0000, 0x0000FF00, 0}},          {"101010", {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
        {"nonbyte", {0xFF000000, 0x00000FF0, 0x00FF0000, 0}},
    };
    for (const auto& [name, m] : masks)
        write("own-bmp-bitfields-" + name + ".bmp",
              fixtures::bmp(48, 32, stripes, {.bitsPerPixel = 32, .compression = 3, .headerSize = 124, .masks = m}));
    write("own-bmp-24bit-topdown.bmp", fixtures::bmp(48, 32, stripes, {.bitsPerPixel = 24, .topDown = true}));
    const fixtures::PixelFn twoColours = [](int x, int y) { return (x / 8 + y / 8) % 2 ? 0xFFFFFFFFu : 0xFF000000u; };
    write("own-pcx-1bit-v3.pcx", fixtures::pcx1(48, 32, twoColours));
    fixtures::Bytes v5 = fixtures::pcx1(48, 32, twoColours);
    v5[1] = 5;
    write("own-pcx-1bit-v5.pcx", v5);
    // Half of one restart interval's data lost, as in a damaged copy.
    fixtures::Bytes jpeg = fixtures::restartJpeg(64, 64, stripes, 1);
    std::vector<std::size_t> markers;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD1) markers.push_back(i);
    if (markers.size() == 2) {
        jpeg.erase(jpeg.begin() + std::ptrdiff_t((markers[0] + markers[1]) / 2), jpeg.begin() + std::ptrdiff_t(markers[1]));
        write("own-jpeg-restart-damaged.jpg", jpeg);
    }
}

}  // namespace

TEST(Reference, EveryPictureShowsAsAWellKeptReaderShowsIt) {
    const fs::path corpus = MOCKSHOT_PICTURE_CORPUS;
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus << ": the picture_corpus test makes it";
    writeOwnFixtures(corpus);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(corpus))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 290u) << "the corpus is not whole";

    const auto start = std::chrono::steady_clock::now();
    int alike = 0, differ = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        std::vector<Flat> theirs = referenceFrames(file);
        const std::vector<Flat> ours = oursFrames(file, theirs.size());
        const KnownDifference* known = knownFor(name);
        if (known && known->kind == Known::ReferenceErrs) {
            ++differ;
            EXPECT_FALSE(ours.empty()) << "not shown";
            EXPECT_FALSE(theirs.empty()) << "the reference cannot read it";
            for (std::size_t i = 0; i < known->framesAlike && i < ours.size() && i < theirs.size(); ++i)
                EXPECT_LE(compare(ours[i], theirs[i]).cell, 10.0) << "frame " << i;
            continue;
        }
        if (known) {
            ++differ;
            EXPECT_TRUE(ours.empty()) << "shown, although listed as refused: " << known->reason;
            if (known->kind == Known::BothRefuse) EXPECT_TRUE(theirs.empty()) << "the reference now reads it";
            else EXPECT_FALSE(theirs.empty()) << "the reference no longer reads it";
            continue;
        }
        if (theirs.empty() || ours.empty()) {
            ADD_FAILURE() << (theirs.empty() ? "the reference cannot read it" : "not shown");
            continue;
        }
        // An icon shows its largest entry.
        if (file.extension() == ".ico" || file.extension() == ".cur") {
            std::stable_sort(theirs.begin(), theirs.end(), [](const Flat& a, const Flat& b) { return a.width > b.width; });
            theirs.resize(1);
        }
        if (ours.size() != theirs.size()) {
            ADD_FAILURE() << ours.size() << " frames, the reference " << theirs.size();
            continue;
        }
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const Difference d = compare(ours[i], theirs[i]);
            // JPEGs decoded at another DCT scale, and large pictures averaged, differ a little.
            EXPECT_LE(d.mean, 3.0) << "frame " << i << ": mean colour";
            EXPECT_LE(d.cell, 10.0) << "frame " << i << ": a cell of the grid";
        }
        ++alike;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu pictures: %d shown as the reference shows them, %d known differences, %.1f s\n", files.size(), alike,
                differ, seconds);
}
