#!/usr/bin/env bash
# The peer: one page made the obvious way with ImageMagick's convert (by its
# full name: another program of that name may come first on the PATH). The
# template, the picture resized into the picture box, the figures drawn in
# the same CJK font at the labels' places, written as a JPEG of quality 95.
# Usage: peer_page.sh TEMPLATES MARKET TITLE PRICE SALES DEALS REVIEWS STOCK PICTURE OUTPUT
set -eu
templates=$1 market=$2 title=$3 price=$4 sales=$5 deals=$6 reviews=$7 stock=$8 picture=$9 output=${10}
font=Noto-Sans-CJK-SC-Bold
if [ "$market" = velora ]; then
    /usr/bin/convert "$templates/velora.jpg" \( "$picture" -resize '355x375!' \) -geometry +10+69 -composite \
        -font "$font" -fill '#000000' -pointsize 24 -annotate +390+50 "$title" \
        -fill '#FFFFFF' -pointsize 45 -annotate +498+110 "$price" \
        -fill '#FF8040' -pointsize 16 -annotate +470+176 "$sales" \
        -fill '#0060C0' -pointsize 16 -annotate +660+174 "$reviews" \
        -fill '#008000' -pointsize 16 -annotate +850+176 "$deals" \
        -quality 95 "$output"
else
    /usr/bin/convert "$templates/sundok.jpg" \( "$picture" -resize '461x310!' \) -geometry +10+49 -composite \
        -font "$font" -fill '#3A3A3A' -pointsize 20 -annotate +8+34 "$title" \
        -fill '#FF8000' -pointsize 32 -annotate +552+74 "$price" \
        -fill '#FF8000' -pointsize 13 -annotate +616+117 "$sales" \
        -fill '#FF8000' -pointsize 13 -annotate +764+126 "$deals" \
        -fill '#FF8000' -pointsize 13 -annotate +549+144 "$reviews" \
        -fill '#000000' -pointsize 13 -annotate +622+200 "$stock" \
        -quality 95 "$output"
fi
