#!/usr/bin/env sh
# Renders the product photos: the README's (docs/sample-product.jpg) and the
# sample sheet's two others, the flask as a browser saves a shop's picture
# (WebP). Needs Debian's povray, povray-includes, imagemagick and webp.
set -e
cd "$(dirname "$0")"
shot() {  # scene, size
    povray +I"$1.pov" +O"/tmp/$1.png" +W"$2" +H"$2" +A0.1 +AM2 -D -V +FN >/dev/null 2>&1
}
shot mug 900
convert /tmp/mug.png -quality 92 ../../docs/sample-product.jpg
shot thermos 800
cwebp -quiet -q 82 /tmp/thermos.png -o thermos.webp
shot bowl 800
convert /tmp/bowl.png -quality 90 bowl.jpg
echo "docs/sample-product.jpg tools/sample-photo/thermos.webp tools/sample-photo/bowl.jpg"
