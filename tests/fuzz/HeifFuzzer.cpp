// libFuzzer target: bytes straight to the HEIC and AVIF decoder (past the
// recognition), at the picture box's size and at full size, and for the reason
// it gives. Run with -timeout=1: a second is a finding.
#include "FuzzLimits.h"
#include "picture/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const picture::Size box{355, 375};
    const picture::Decoded boxed = picture::decodeHeif(data, size, box);
    if (boxed && (boxed->width() >= 2 * box.width || boxed->height() >= 2 * box.height)) __builtin_trap();
    const picture::Decoded whole = picture::decodeHeif(data, size, {});
    if (whole && std::int64_t(whole->width()) * whole->height() > picture::kMaxPixels) __builtin_trap();
    // A picture decoded is one; a refusal says why.
    if (whole ? whole->isNull() : whole.why().empty()) __builtin_trap();
    return 0;
}
