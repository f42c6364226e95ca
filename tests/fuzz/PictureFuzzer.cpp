// libFuzzer target: every byte string goes the way a user's file goes, through
// recognition, decoding at the picture box's size and resizing to it, and for an animation
// through its frames, round the end and back. Run with -timeout=1: a second
// is a finding.
#include "FuzzLimits.h"
#include "picture/Animation.h"
#include "picture/Decoders.h"
#include "picture/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (declaredPixels(data, size) > kMaxFuzzedPixels) return 0;
    const picture::Size box{355, 375};
    const picture::Decoded boxed = picture::decodePicture(data, size, box);
    const picture::PictureFormat format = picture::recognise(data, size);
    // All but JPEG are held at about the box's size: under twice it on a side.
    if (format != picture::PictureFormat::Jpeg && boxed && (boxed->width() >= 2 * 355 || boxed->height() >= 2 * 375))
        __builtin_trap();
    // A picture decoded is one; a refusal says why.
    if (boxed ? boxed->isNull() : boxed.why().empty()) __builtin_trap();
    // As the box shows it: of its very size, whatever the picture's.
    if (boxed) {
        const picture::Decoded shown = picture::decodeForBox(data, size, box);
        if (!shown || shown->size() != box) __builtin_trap();
    }
    if (const auto animation = picture::openAnimation(data, size, box))
        for (int frame = 0; frame < 12 && animation->advance(); ++frame) {
        }
    return 0;
}
