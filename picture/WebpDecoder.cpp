// WebP pictures through libwebp: still ones (lossy, lossless, with alpha) and
// animations, through its demuxer. Sizes are read from the header and refused
// before libwebp allocates anything for them.
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/Animation.h"
#include "picture/Decoders.h"

namespace picture {

namespace {

// libwebp writes 0xAARRGGBB as this machine keeps it in memory: B, G, R, A on
// a little-endian one. An animation's canvas comes as R, G, B, A there.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr WEBP_CSP_MODE kPixelOrder = kLittle ? MODE_BGRA : MODE_ARGB;
constexpr WEBP_CSP_MODE kCanvasOrder = kLittle ? MODE_BGRA : MODE_RGBA;

base::Problem problemOf(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA: return cutShort();
    case VP8_STATUS_OUT_OF_MEMORY: return base::problem(base::Problem::Kind::TooLarge, "内存不足");
    case VP8_STATUS_UNSUPPORTED_FEATURE: return notShown("使用了不支持的功能的 WebP");
    default: return damaged();
    }
}

// The size Downscale gives a picture shown in `target`: whole blocks of pixels
// averaged into one.
Size shownSize(int width, int height, Size target) {
    if (target.isEmpty()) return {width, height};
    const int fx = std::max(1, width / target.width), fy = std::max(1, height / target.height);
    return {(width + fx - 1) / fx, (height + fy - 1) / fy};
}

// What a still picture costs libwebp beyond its output: a lossless picture is
// held whole while it is decoded (about 5 bytes a pixel, measured), the alpha
// plane of a lossy one (a byte); lossy rows are scaled as they are decoded.
bool affordableWebp(const WebPBitstreamFeatures& f) {
    if (f.format != 1) return affordableHeld(f.width, f.height, 5);
    if (f.has_alpha) return affordableHeld(f.width, f.height, 1);
    return f.width > 0 && f.height > 0;
}

// An animation's canvas is held twice by libwebp, as shown and as the next
// frame starts from, and a lossless frame the canvas's size once more while it
// is decoded (a 10-megapixel lossless animation: 122 MB, measured).
constexpr int kAnimationBytesPerPixel = 12;

struct AnimDecoderFree {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// Rows of the canvas, [first, end); empty when first == end.
struct RowSpan {
    int first = 0, end = 0;
    void add(RowSpan other) {
        if (other.first >= other.end) return;
        if (first >= end) *this = other;
        else first = std::min(first, other.first), end = std::max(end, other.end);
    }
};

// The rows a frame covers, and whether they are given back to the background
// after it is shown.
struct FrameArea {
    RowSpan rows;
    bool disposed = true;
};

class WebpAnimation final : public Animation {
public:
    // The canvas, held whole by libwebp, must be affordable.
    WebpAnimation(const std::uint8_t* data, std::size_t size, Size target) {
        WebPBitstreamFeatures f;
        if (WebPGetFeatures(data, size, &f) != VP8_STATUS_OK || !affordableHeld(f.width, f.height, kAnimationBytesPerPixel))
            return;
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) return;
        options.color_mode = kCanvasOrder;
        const WebPData bytes{data, size};
        decoder_.reset(WebPAnimDecoderNew(&bytes, &options));
        WebPAnimInfo info;
        if (!decoder_ || !WebPAnimDecoderGetInfo(decoder_.get(), &info) ||
            !affordableHeld(info.canvas_width, info.canvas_height, kAnimationBytesPerPixel) || info.frame_count == 0) {
            decoder_.reset();
            return;
        }
        width_ = int(info.canvas_width);
        height_ = int(info.canvas_height);
        animated_ = info.frame_count > 1;
        out_.emplace(width_, height_, target);
        if (!out_->ok()) decoder_.reset();
    }

    bool isValid() const { return decoder_ != nullptr; }

    bool advance() override {
        if (!decoder_) return false;
        if (!WebPAnimDecoderHasMoreFrames(decoder_.get())) restart();
        std::uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder_.get(), &pixels, &timestamp)) {
            // A broken frame ends the turn; a broken first frame shows nothing.
            if (shown_ == 0) return false;
            restart();
            if (!WebPAnimDecoderGetNext(decoder_.get(), &pixels, &timestamp)) return false;
        }
        delayMs_ = timestamp - lastTimestamp_;
        lastTimestamp_ = timestamp;
        ++shown_;
        ++frame_;
        // Only the rows this frame drew, and those the frame before it gave back
        // to the background, are averaged again: a frame costs its own size, not
        // the canvas's. Each turn starts from a clear canvas (as the box's image
        // starts), so the first frame also clears what the turn before drew.
        const FrameArea area = areaOf(frame_);
        RowSpan changed = area.rows;
        if (frame_ == 1) {
            changed.add(drawnThisTurn_);
            drawnThisTurn_ = area.rows;
        } else {
            if (last_.disposed) changed.add(last_.rows);
            drawnThisTurn_.add(area.rows);
        }
        last_ = area;
        const auto [first, end] = out_->bandsHolding(changed.first, changed.end);
        const std::size_t rowBytes = std::size_t(width_) * 4;
        for (int y = first; y < end; ++y) {
            Pixel* row = out_->row(y);
            std::memcpy(row, pixels + std::size_t(y) * rowBytes, rowBytes);
            if constexpr (!kLittle)
                for (int x = 0; x < width_; ++x) row[x] = std::rotr(row[x], 8);  // RGBA to ARGB
            out_->rowDone(y);
        }
        canvas_ = &out_->image();
        return true;
    }
    const Image& canvas() const override { return canvas_ ? *canvas_ : kNoCanvas; }
    int delayMs() const override { return delayMs_; }
    bool isAnimated() const override { return animated_; }

private:
    void restart() {
        WebPAnimDecoderReset(decoder_.get());
        lastTimestamp_ = 0;
        frame_ = 0;
    }

    // Frame `number`'s area (from 1); the whole canvas, disposed, when the
    // demuxer cannot tell.
    FrameArea areaOf(int number) const {
        FrameArea area{{0, height_}, true};
        WebPIterator it;
        if (WebPDemuxGetFrame(WebPAnimDecoderGetDemuxer(decoder_.get()), number, &it)) {
            area = {{it.y_offset, it.y_offset + it.height}, it.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND};
            WebPDemuxReleaseIterator(&it);
        }
        return area;
    }

    static inline const Image kNoCanvas;

    std::unique_ptr<WebPAnimDecoder, AnimDecoderFree> decoder_;
    int width_ = 0, height_ = 0;
    std::optional<Downscale> out_;  // the canvas as shown, kept from frame to frame
    const Image* canvas_ = nullptr;
    int delayMs_ = 0, lastTimestamp_ = 0;
    long shown_ = 0;
    int frame_ = 0;  // in this turn, from 1
    FrameArea last_;  // the frame shown before this one
    RowSpan drawnThisTurn_;
    bool animated_ = false;
};

}  // namespace

bool isWebpAnimation(const std::uint8_t* data, std::size_t size) {
    WebPBitstreamFeatures f;
    return WebPGetFeatures(data, size, &f) == VP8_STATUS_OK && f.has_animation;
}

std::unique_ptr<Animation> openWebpAnimation(const std::uint8_t* data, std::size_t size, Size target) {
    if (!isWebpAnimation(data, size)) return nullptr;
    auto animation = std::make_unique<WebpAnimation>(data, size, target);
    if (!animation->isValid()) return nullptr;
    return animation;
}

Decoded decodeWebp(const std::uint8_t* data, std::size_t size, Size target) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0)
        return notAPictureShown(data, size);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return damaged();
    const VP8StatusCode read = WebPGetFeatures(data, size, &config.input);
    if (read != VP8_STATUS_OK) return problemOf(read);
    const WebPBitstreamFeatures& f = config.input;
    if (f.has_animation) {
        if (!affordableHeld(f.width, f.height, kAnimationBytesPerPixel))
            return tooLargeToHold(std::uint64_t(f.width), std::uint64_t(f.height), "动画 WebP 的画布");
        const auto animation = openWebpAnimation(data, size, target);
        if (!animation) return damaged();
        if (!animation->advance()) return base::problem(base::Problem::Kind::Damaged, "第一帧已损坏");
        return animation->canvas();
    }
    if (!affordableWebp(f)) {
        if (!affordable(f.width, f.height)) return tooLarge(std::uint64_t(f.width), std::uint64_t(f.height));
        return tooLargeToHold(std::uint64_t(f.width), std::uint64_t(f.height),
                              f.format != 1 ? "无损的 WebP 解码时" : "带透明通道的 WebP 解码时");
    }
    const Size shown = shownSize(f.width, f.height, target);
    Image image(shown.width, shown.height);
    if (image.isNull()) return tooLarge(std::uint64_t(f.width), std::uint64_t(f.height));
    if (shown != Size{f.width, f.height}) {
        config.options.use_scaling = 1;
        config.options.scaled_width = shown.width;
        config.options.scaled_height = shown.height;
    }
    config.output.colorspace = kPixelOrder;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(image.data());
    config.output.u.RGBA.stride = shown.width * 4;
    config.output.u.RGBA.size = std::size_t(shown.width) * std::size_t(shown.height) * 4;
    const VP8StatusCode decoded = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (decoded != VP8_STATUS_OK) return problemOf(decoded);
    return image;
}

}  // namespace picture
