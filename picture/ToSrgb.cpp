/*
 * Turns pixels from the colours of an ICC profile into sRGB with Little CMS. forProfile looks the
 * profile's bytes up in a process-wide cache guarded by a mutex and, on a miss, has made() build
 * the transforms, whose source layout follows the profile's colour space. RGB and grey images then
 * go through convert, CMYK rows through convertCmyk, and each of the two leaves the other's kind
 * alone. Converting only reads the finished transforms, so one conversion can serve several
 * threads.
 */
#include "picture/ToSrgb.h"

#include <lcms2.h>

#include <bit>
#include <mutex>
#include <utility>

#include "base/BoundedCache.h"

namespace picture {

namespace {

// The image's 0xAARRGGBB pixels as bytes, whatever the byte order.
constexpr cmsUInt32Number kPixelFormat = std::endian::native == std::endian::little ? TYPE_BGRA_8 : TYPE_ARGB_8;

struct ContextFree {
    void operator()(cmsContext c) const { cmsDeleteContext(c); }
};
struct ProfileClose {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformFree {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using Context = std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextFree>;
using Profile = std::unique_ptr<void, ProfileClose>;
using Transform = std::unique_ptr<void, TransformFree>;

// A profile it refuses says why on no one's screen: the picture goes on without it.
void quiet(cmsContext, cmsUInt32Number, const char*) {}

// The conversions last made, refusals too, by their profile's bytes.
struct KeptConversions {
    std::mutex lock;
    base::BoundedCache<std::vector<std::uint8_t>, std::shared_ptr<const ToSrgb>> kept{4, std::size_t(16) << 20};
};
KeptConversions keptConversions;

}  // namespace

// Made for one picture: the context (where a refusal goes) outlives the transforms made in it.
struct ToSrgb::Transforms {
    // Declared first, so destroyed last: members go in reverse order, and deleting a transform
    // still needs its context.
    Context context;
    Transform main, inverted;  // inverted: for Adobe's CMYK
};

ToSrgb::ToSrgb(Input input, std::unique_ptr<Transforms> transforms)
    : input_(input), transforms_(std::move(transforms)) {}

ToSrgb::~ToSrgb() = default;

std::shared_ptr<const ToSrgb> ToSrgb::forProfile(const std::vector<std::uint8_t>& profile) {
    if (profile.empty()) return nullptr;
    {
        const std::lock_guard<std::mutex> held(keptConversions.lock);
        // A null found here is a remembered refusal, returned without parsing the profile again.
        // The pointer is copied while the lock is still held.
        if (const auto* found = keptConversions.kept.find(profile)) return *found;
    }
    // Made without the lock, so a slow build does not hold up threads that want another profile.
    // Two threads that miss the same one may both build it, and each returns its own.
    std::shared_ptr<const ToSrgb> conversion = made(profile);
    const std::lock_guard<std::mutex> held(keptConversions.lock);
    keptConversions.kept.keep(profile, conversion, profile.size());
    return conversion;
}

std::unique_ptr<ToSrgb> ToSrgb::made(const std::vector<std::uint8_t>& bytes) {
    auto t = std::make_unique<Transforms>();
    t->context.reset(cmsCreateContext(nullptr, nullptr));
    if (!t->context) return nullptr;
    cmsContext c = t->context.get();
    cmsSetLogErrorHandlerTHR(c, quiet);
    const Profile source(cmsOpenProfileFromMemTHR(c, bytes.data(), cmsUInt32Number(bytes.size())));
    const Profile srgb(cmsCreate_sRGBProfileTHR(c));
    // A device link can report RGB as its colour space and would pass the switch below, so its
    // class is checked first.
    if (!source || !srgb || cmsGetDeviceClass(source.get()) == cmsSigLinkClass) return nullptr;
    Input input;
    // Without the one-pixel cache a transform keeps, threads can share it.
    cmsUInt32Number from, to = kPixelFormat, flags = cmsFLAGS_NOCACHE;
    switch (cmsGetColorSpace(source.get())) {
    case cmsSigRgbData:
        input = Input::Rgb;
        from = kPixelFormat;
        flags |= cmsFLAGS_COPY_ALPHA;
        break;
    case cmsSigGrayData:
        input = Input::Grey;
        from = TYPE_GRAY_8;
        // Three bytes a pixel and no alpha: convert puts each pixel's own alpha back.
        to = TYPE_RGB_8;
        break;
    case cmsSigCmykData:
        input = Input::Cmyk;
        from = TYPE_CMYK_8;
        break;
    default: return nullptr;
    }
    auto make = [&](cmsUInt32Number format) {
        return Transform(cmsCreateTransformTHR(c, source.get(), format, srgb.get(), to, INTENT_PERCEPTUAL, flags));
    };
    t->main = make(from);
    if (input == Input::Cmyk) t->inverted = make(TYPE_CMYK_8_REV);
    if (!t->main || (input == Input::Cmyk && !t->inverted)) return nullptr;
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<ToSrgb>(new ToSrgb(input, std::move(t)));
}

void ToSrgb::convert(Image& image) const {
    if (image.isNull() || input_ == Input::Cmyk) return;
    const int w = image.width();
    if (input_ == Input::Rgb) {
        // Source and target share one four-byte layout, so a row can be its own output.
        for (int y = 0; y < image.height(); ++y) cmsDoTransform(transforms_->main.get(), image.row(y), image.row(y), cmsUInt32Number(w));
        return;
    }
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w)), rgb(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < image.height(); ++y) {
        Pixel* row = image.row(y);
        // Red, green and blue are equal in a grey picture, so green alone serves as the sample.
        for (int x = 0; x < w; ++x) grey[std::size_t(x)] = std::uint8_t(greenOf(row[x]));
        cmsDoTransform(transforms_->main.get(), grey.data(), rgb.data(), cmsUInt32Number(w));
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* c = rgb.data() + 3 * std::size_t(x);
            row[x] = rgba(c[0], c[1], c[2], alphaOf(row[x]));
        }
    }
}

void ToSrgb::convertCmyk(const std::uint8_t* cmyk, Pixel* out, int count, bool inverted) const {
    if (input_ != Input::Cmyk || count <= 0) return;
    cmsDoTransform((inverted ? transforms_->inverted : transforms_->main).get(), cmyk, out, cmsUInt32Number(count));
    // The OR touches alpha alone: 0x00123456 becomes 0xFF123456.
    for (int x = 0; x < count; ++x) out[x] |= 0xFF000000u;  // the transform leaves the extra byte alone
}

}  // namespace picture
