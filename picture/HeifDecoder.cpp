// HEIC (HEVC, the iPhone's photos) and AVIF (AV1, what browsers save from
// shops' image servers) through libheif. libheif applies the file's own
// rotation and mirror (irot, imir) and crop; the colours come to sRGB from the
// file's ICC profile or from its CICP codes (Display P3, BT.2020).
#include <libheif/heif.h>
#include <lcms2.h>

#include <memory>
#include <string>

#include "picture/AlphaWeight.h"
#include "picture/Decoders.h"
#include "picture/Embedded.h"
#include "picture/ToSrgb.h"

namespace picture {

namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};

base::Problem problemOf(const heif_error& error) {
    if (error.code == heif_error_Memory_allocation_error) return tooLarge(0, 0);
    if (error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype)
        return notShown(std::string("这种 HEIF 图片（") + (error.message ? error.message : "") + "）");
    return error.subcode == heif_suberror_End_of_data ? cutShort() : damaged();
}

// An RGB profile of the primaries CICP names, D65 white and sRGB's curve: the
// codes of a phone's Display P3 (12) and of BT.2020 (9). Empty for sRGB's own
// (1, or unspecified) and for what it does not describe (HDR curves).
std::vector<std::uint8_t> profileOfCodes(const heif_color_profile_nclx& nclx) {
    cmsCIExyYTRIPLE primaries;
    if (nclx.color_primaries == heif_color_primaries_SMPTE_EG_432_1)
        primaries = {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
    else if (nclx.color_primaries == heif_color_primaries_ITU_R_BT_2020_2_and_2100_0)
        primaries = {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}};
    else
        return {};
    const auto transfer = nclx.transfer_characteristics;
    if (transfer == heif_transfer_characteristic_ITU_R_BT_2100_0_PQ || transfer == heif_transfer_characteristic_ITU_R_BT_2100_0_HLG)
        return {};
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    std::vector<std::uint8_t> bytes;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    }
    if (profile) cmsCloseProfile(profile);
    return bytes;
}

// The profile the picture's colours are in: its ICC profile, else its CICP codes.
std::vector<std::uint8_t> profileOf(heif_image_handle* handle) {
    std::vector<std::uint8_t> icc(heif_image_handle_get_raw_color_profile_size(handle));
    if (!icc.empty() && icc.size() <= kMaxIccProfileBytes &&
        heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
        return icc;
    // Owned before the outcome is looked at: libheif may hand one over with an error.
    heif_color_profile_nclx* codes = nullptr;
    const heif_error got = heif_image_handle_get_nclx_color_profile(handle, &codes);
    const std::unique_ptr<heif_color_profile_nclx, NclxFree> owned(codes);
    if (got.code != heif_error_Ok || !codes) return {};
    return profileOfCodes(*codes);
}

}  // namespace

Decoded decodeHeif(const std::uint8_t* data, std::size_t size, Size target) {
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return tooLarge(0, 0);
    // A side past the program's limit is refused from the header, before anything is decoded.
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    if (const heif_error read = heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr);
        read.code != heif_error_Ok) {
        if (read.subcode == heif_suberror_No_pitm_box)
            return notShown("只有动画、没有静态图像的 AVIF 或 HEIF（图像序列）");
        return problemOf(read);
    }
    heif_image_handle* primary = nullptr;
    const heif_error got = heif_context_get_primary_image_handle(context.get(), &primary);
    const std::unique_ptr<heif_image_handle, HandleFree> handle(primary);
    if (got.code != heif_error_Ok || !primary) return problemOf(got);
    const int width = heif_image_handle_get_width(primary), height = heif_image_handle_get_height(primary);
    // The decoder holds the planes and the colour pixels whole: as much as a lossless WebP may.
    if (!affordableHeld(width, height, 6)) return tooLargeToHold(std::uint64_t(width), std::uint64_t(height), "HEIF 图片");
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    const heif_error made =
        heif_decode_image(primary, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    const std::unique_ptr<heif_image, ImageFree> image(decoded);
    if (made.code != heif_error_Ok || !decoded) return problemOf(made);
    const int w = heif_image_get_width(decoded, heif_channel_interleaved), h = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!pixels || w <= 0 || h <= 0 || stride < w * 4) return damaged();
    const bool premultiplied = heif_image_handle_is_premultiplied_alpha(primary);
    Downscale out(w, h, target);
    if (!out.ok()) return tooLarge(std::uint64_t(w), std::uint64_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = pixels + std::size_t(y) * std::size_t(stride);
        Pixel* to = out.row(y);
        for (int x = 0; x < w; ++x, from += 4) {
            const Pixel p = rgba(from[0], from[1], from[2], from[3]);
            to[x] = premultiplied ? straightened(p) : p;
        }
        out.rowDone(y);
    }
    Image shown = out.take();
    if (const std::shared_ptr<const ToSrgb> toSrgb = ToSrgb::forProfile(profileOf(primary))) toSrgb->convert(shown);
    return shown;
}

}  // namespace picture
