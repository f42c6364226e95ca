/*
 * Builds a HEIF or AV1 picture in memory by running a pixel function through libheif. The pixels
 * go into one interleaved RGB or RGBA plane, the encoder compresses that image into the context,
 * and the context is then written out through a callback that gathers the bytes. Orientation and
 * colour profile have to be set before the encode call, since it reads them there.
 */
#include "HeifFixtures.h"

#include <libheif/heif.h>

#include <cstdlib>

namespace fixtures {

namespace {

// Aborts instead of using assert, so a failed libheif call also stops a build with NDEBUG.
void check(const heif_error& e) {
    if (e.code != heif_error_Ok) std::abort();  // a mistake in the test
}

// The write callback: `out` is the Bytes given to heif_context_write. Adding at the end keeps the
// data in order however many pieces libheif sends.
heif_error append(heif_context*, const void* data, size_t size, void* out) {
    auto* bytes = static_cast<Bytes*>(out);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

}  // namespace

Bytes heif(int width, int height, const PixelFn& pixel, HeifOptions o) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    check(heif_context_get_encoder_for_format(context, o.av1 ? heif_compression_AV1 : heif_compression_HEVC, &encoder));
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_encoder_set_parameter_string(encoder, "chroma", "420");
    const bool deep = o.bitDepth > 8;
    const heif_chroma chroma = deep ? (o.alpha ? heif_chroma_interleaved_RRGGBBAA_BE : heif_chroma_interleaved_RRGGBB_BE)
                                    : (o.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image* image = nullptr;
    check(heif_image_create(width, height, heif_colorspace_RGB, chroma, &image));
    check(heif_image_add_plane(image, heif_channel_interleaved, width, height, o.bitDepth));
    int stride = 0;
    // Rows may be padded, so each row is found through `stride`, in bytes, and not through width
    // times channels.
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int channels = o.alpha ? 4 : 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            // In the plane's channel order, with alpha last so that three channels simply leave it
            // out.
            const int values[4] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
            for (int c = 0; c < channels; ++c) {
                if (deep) {
                    // Repeats the top bits in the new low ones so that full range stays full: at
                    // 10 bits 255 gives 1020 | 3 = 1023, and 128 gives 512 | 2 = 514. Holds for
                    // depths of 9 to 16.
                    const int v = values[c] << (o.bitDepth - 8) | values[c] >> (16 - o.bitDepth);
                    std::uint8_t* at = plane + std::size_t(y) * stride + std::size_t(x * channels + c) * 2;
                    // High byte first, as the _BE chroma formats require.
                    at[0] = std::uint8_t(v >> 8), at[1] = std::uint8_t(v);
                } else {
                    plane[std::size_t(y) * stride + std::size_t(x * channels + c)] = std::uint8_t(values[c]);
                }
            }
        }
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(o.orientation);
    // Stays null without `displayP3`, which the release at the end tests for.
    heif_color_profile_nclx* nclx = nullptr;
    if (o.displayP3) {
        nclx = heif_nclx_color_profile_alloc();
        check(heif_nclx_color_profile_set_color_primaries(nclx, 12));
        check(heif_nclx_color_profile_set_transfer_characteristics(nclx, 13));
        check(heif_nclx_color_profile_set_matrix_coefficients(nclx, 6));
        nclx->full_range_flag = 1;
        check(heif_image_set_nclx_color_profile(image, nclx));
    }
    check(heif_context_encode_image(context, image, encoder, options, nullptr));
    Bytes bytes;
    heif_writer writer{1, append};
    check(heif_context_write(context, &writer, &bytes));
    if (nclx) heif_nclx_color_profile_free(nclx);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

}  // namespace fixtures
