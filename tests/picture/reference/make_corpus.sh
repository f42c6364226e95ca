#!/usr/bin/env bash
# Writes the pictures the reference test compares: every variant that Debian's
# ImageMagick, libjpeg-turbo's cjpeg and the WebP tools write of a photo and of
# flat colours, small and large, and the PNG test pictures of libpng's sources
# (PngSuite's, libpng's own, and the broken files it keeps as crashers). The
# test adds the variants only our own fixtures write.
# Usage: make_corpus.sh FOLDER PHOTO LIBPNG-CONTRIB
set -euo pipefail
[ -d "$3/pngsuite" ] || { echo "no PngSuite in $3: make test fetches Debian's libpng sources" >&2; exit 1; }
out=$1 photo=$(realpath "$2") contrib=$(realpath "$3")
# ImageMagick's own program, whatever else is called convert on the PATH.
im=/usr/bin/convert
mkdir -p "$out"
cd "$out"
rm -f ./*.bmp ./*.gif ./*.jpg ./*.ico ./*.cur ./*.pcx ./*.png ./*.webp
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Sources: a photo, flat colours with hard edges, and a large photo for the scaled decodes.
"$im" "$photo" -resize '120x90!' "$tmp/photo.ppm"
"$im" -size 96x64 xc:white -fill '#d02020' -draw 'rectangle 0,0 47,31' -fill '#2040c0' -draw 'rectangle 48,0 95,31' \
      -fill '#20a040' -draw 'circle 48,48 60,48' "$tmp/flat.ppm"
"$im" "$photo" -resize '1600x1200!' "$tmp/large.ppm"
# A product cut out of its background: see-through round it, half see-through at its edge.
"$im" "$photo" -resize '120x90!' \( -size 120x90 xc:black -fill white -draw 'circle 60,45 60,8' -blur 0x4 \) \
      -alpha off -compose CopyOpacity -composite "$tmp/cutout.png"

for src in photo flat; do
    s="$tmp/$src.ppm"
    # Bitmaps: palettes of 1, 4 and 8 bits, true colour, bit fields, the header
    # sizes; uncompressed unless said (ImageMagick compresses palettes when it pays).
    "$im" "$s" -colors 2 -type Palette -compress None BMP3:"$src-bmp-1bit.bmp"
    "$im" "$s" -colors 16 -type Palette -compress None BMP3:"$src-bmp-4bit.bmp"
    "$im" "$s" -colors 256 -type Palette -compress None BMP3:"$src-bmp-8bit.bmp"
    "$im" "$s" -colors 256 -type Palette -compress None BMP2:"$src-bmp-8bit-core-header.bmp"
    "$im" "$s" -type TrueColor BMP3:"$src-bmp-24bit.bmp"
    "$im" "$s" -type TrueColor -define bmp:format=bmp4 BMP:"$src-bmp-24bit-108.bmp"
    "$im" "$s" -type TrueColor BMP:"$src-bmp-24bit-124.bmp"
    "$im" "$s" -alpha set BMP:"$src-bmp-32bit-bitfields-124.bmp"
    "$im" "$s" -alpha set -define bmp:format=bmp4 BMP:"$src-bmp-32bit-bitfields-108.bmp"
    "$im" "$s" -define bmp:subtype=RGB565 BMP:"$src-bmp-16bit-565.bmp"
    "$im" "$s" -define bmp:subtype=RGB555 BMP:"$src-bmp-16bit-555.bmp"
    "$im" "$s" -colors 256 -type Palette -compress RLE BMP3:"$src-bmp-rle8.bmp"
    "$im" "$s" -colors 16 -type Palette -compress RLE BMP3:"$src-bmp-rle4.bmp"
    # GIFs: code sizes 2 to 8 (palettes of 4 to 256 colours), interlaced.
    for colours in 4 8 16 32 64 128 256; do "$im" "$s" -colors "$colours" GIF:"$src-gif-$colours.gif"; done
    "$im" "$s" -colors 64 -interlace GIF GIF:"$src-gif-interlaced.gif"
    # JPEGs: baseline at 4:2:0, 4:4:4 and 4:1:1, progressive, restart markers,
    # arithmetic coding, grey, CMYK.
    cjpeg -quality 90 "$s" >"$src-jpeg-baseline.jpg"
    cjpeg -quality 90 -sample 1x1 "$s" >"$src-jpeg-444.jpg"
    cjpeg -quality 90 -sample 4x1 "$s" >"$src-jpeg-411.jpg"
    cjpeg -quality 90 -progressive "$s" >"$src-jpeg-progressive.jpg"
    cjpeg -quality 90 -restart 1 "$s" >"$src-jpeg-restart.jpg"
    cjpeg -quality 90 -progressive -restart 1 "$s" >"$src-jpeg-progressive-restart.jpg"
    cjpeg -quality 90 -arithmetic "$s" >"$src-jpeg-arithmetic.jpg"
    cjpeg -quality 90 -grayscale "$s" >"$src-jpeg-grey.jpg"
    "$im" "$s" -colorspace CMYK -quality 90 JPEG:"$src-jpeg-cmyk.jpg"
    # Icons and cursors: bitmap entries of several sizes, and with alpha.
    "$im" "$s" -resize '32x32!' -alpha set -channel A -fx 'i<4?0:1' +channel ICO:"$src-icon-alpha.ico"
    "$im" "$s" -define icon:auto-resize=48,32,16 ICO:"$src-icon-sizes.ico"
    "$im" "$s" -resize '32x32!' -colors 16 CUR:"$src-cursor.cur"
    # PCX: 256 colours, 24-bit three planes (ImageMagick writes black and white so too).
    "$im" "$s" -colors 256 -type Palette PCX:"$src-pcx-8bit.pcx"
    "$im" "$s" -type TrueColor PCX:"$src-pcx-24bit.pcx"
    "$im" "$s" -monochrome PCX:"$src-pcx-monochrome.pcx"
    # PNG: true colour, palettes, grey, 16 bits, interlaced.
    "$im" "$s" PNG24:"$src-png-24bit.png"
    "$im" "$s" -colors 16 PNG8:"$src-png-palette.png"
    "$im" "$s" -colorspace Gray -depth 8 PNG:"$src-png-grey.png"
    "$im" "$s" -depth 16 PNG48:"$src-png-48bit.png"
    "$im" "$s" -interlace PNG PNG24:"$src-png-interlaced.png"
    # WebP: lossy, lossless, and ImageMagick's.
    "$im" "$s" "$tmp/$src.png"
    cwebp -quiet -q 85 "$tmp/$src.png" -o "$src-webp-lossy.webp"
    cwebp -quiet -lossless "$tmp/$src.png" -o "$src-webp-lossless.webp"
    "$im" "$s" -quality 85 WEBP:"$src-webp-magick.webp"
done

# Cut-outs: PNG with an alpha channel, a palette with tRNS, 16-bit alpha; WebP
# lossy and lossless with alpha.
"$im" "$tmp/cutout.png" PNG32:cutout-png-alpha.png
"$im" "$tmp/cutout.png" -colors 64 PNG8:cutout-png-palette-trns.png
"$im" "$tmp/cutout.png" -depth 16 PNG64:cutout-png-alpha-16bit.png
"$im" "$tmp/cutout.png" -interlace PNG PNG32:cutout-png-alpha-interlaced.png
cwebp -quiet -q 85 -alpha_q 100 "$tmp/cutout.png" -o cutout-webp-lossy-alpha.webp
cwebp -quiet -lossless "$tmp/cutout.png" -o cutout-webp-lossless-alpha.webp

# Animated GIFs: three frames that cover part of the screen, each disposal, and
# a transparent index.
for dispose in None Background Previous; do
    "$im" -size 64x48 xc:'#d02020' \
          \( -size 24x24 xc:'#2040c0' -repage +8+8 \) \
          \( -size 16x16 xc:'#20a040' -repage +40+24 \) \
          -set dispose "$dispose" -delay 10 GIF:"anim-dispose-$dispose.gif"
done
"$im" -size 64x48 xc:none -fill '#d02020' -draw 'rectangle 8,8 40,40' -delay 10 \
      \( -size 64x48 xc:none -fill '#2040c0' -draw 'circle 40,24 52,24' \) GIF:"anim-transparent.gif"
# Animated WebP: the GIFs' frames through gif2webp (their disposals and
# transparency kept), and frames of lossy and lossless mixed through img2webp.
for gif in anim-*.gif; do gif2webp -quiet "$gif" -o "${gif%.gif}-webp.webp"; done
"$im" "$tmp/photo.ppm" "$tmp/frame1.png"
"$im" "$tmp/flat.ppm" -resize '120x90!' "$tmp/frame2.png"
img2webp -loop 0 -d 120 -lossy "$tmp/frame1.png" -d 80 -lossless "$tmp/frame2.png" -d 100 "$tmp/cutout.png" \
         -o anim-mixed-webp.webp >/dev/null

# Large pictures: decoded at the box's size (JPEG by DCT scaling, the others averaged).
cjpeg -quality 90 "$tmp/large.ppm" >large-jpeg-baseline.jpg
cjpeg -quality 90 -progressive "$tmp/large.ppm" >large-jpeg-progressive.jpg
"$im" "$tmp/large.ppm" -type TrueColor BMP3:large-bmp-24bit.bmp
"$im" "$tmp/large.ppm" -colors 256 GIF:large-gif.gif
"$im" "$tmp/large.ppm" PNG24:large-png.png
"$im" "$tmp/large.ppm" "$tmp/large.png"
cwebp -quiet -q 85 "$tmp/large.png" -o large-webp-lossy.webp
cwebp -quiet -lossless -m 0 "$tmp/large.png" -o large-webp-lossless.webp

# libpng's test pictures: PngSuite's basic kinds (each also interlaced), the
# kinds libpng writes (with gAMA, sRGB and tRNS), and its broken files.
for f in "$contrib"/pngsuite/*.png "$contrib"/pngsuite/interlaced/*.png; do cp "$f" "pngsuite-$(basename "$f")"; done
for f in "$contrib"/testpngs/*.png; do cp "$f" "libpng-$(basename "$f")"; done
for f in "$contrib"/testpngs/crashers/*.png; do cp "$f" "libpng-crasher-$(basename "$f")"; done

# A 12-bit JPEG: the same file with its precision byte changed (no tool here writes one).
cp photo-jpeg-baseline.jpg photo-jpeg-12bit.jpg
offset=$(LC_ALL=C grep -obUaP '\xff\xc0' photo-jpeg-12bit.jpg | head -n1 | cut -d: -f1)
printf '\x0c' | dd of=photo-jpeg-12bit.jpg bs=1 seek=$((offset + 4)) conv=notrunc status=none
