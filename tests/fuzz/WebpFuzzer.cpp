// libFuzzer target: bytes straight to the WebP decoder, still and animated, at
// the picture box's size, and through an animation's frames round the end and
// back. Run with -timeout=1: a second is a finding.
#include "FuzzLimits.h"
#include "picture/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (declaredPixels(data, size) > kMaxFuzzedPixels) return 0;
    const picture::Size box{355, 375};
    const picture::Decoded boxed = picture::decodeWebp(data, size, box);
    if (boxed && (boxed->width() >= 2 * box.width || boxed->height() >= 2 * box.height)) __builtin_trap();
    // A picture decoded is one; a refusal says why.
    if (boxed ? boxed->isNull() : boxed.why().empty()) __builtin_trap();
    if (const auto animation = picture::openWebpAnimation(data, size, box))
        for (int frame = 0; frame < 12 && animation->advance(); ++frame) {
            const picture::Image& canvas = animation->canvas();
            if (canvas.width() >= 2 * box.width || canvas.height() >= 2 * box.height) __builtin_trap();
        }
    return 0;
}
