#!/usr/bin/env bash
# The Windows program at 100, 125, 150 and 200 % display scaling, set as a
# person sets it (the prefix's LogPixels, then a new session): the windows of
# controls laid out whole and the pages drawn at each (the layer's scaling
# tests), and the pages that `render` and `batch` make, at 100 % and at 2, the
# same pictures at every one, byte for byte.
# Runs on the display and Wine prefix it is given; leaves the prefix at 100 %
# with a warmed-up server, as the other tests expect it.
set -u
tests_exe=$1 exe=$(realpath "$2") picture=$3
out=$(mktemp -d)
cp "$picture" "$out/mug.jpg"
printf 'market,title,price,reviews,picture,output\nvelora,陶瓷马克杯 礼盒装,59.00,1856,mug.jpg,v.jpg\nsundok,陶瓷马克杯 礼盒装,59.00,1856,mug.jpg,s.bmp\n' \
    >"$out/rows.csv"

# A new session at that DPI: the server stopped, both places of the setting
# written, the server stopped again so that the next one reads them.
set_dpi() {
    "$WINESERVER" -k 2>/dev/null
    for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1 || return 1
    done
    "$WINESERVER" -k 2>/dev/null
    "$WINESERVER" -p </dev/null >/dev/null 2>&1  # the server outlives the test: not on its output
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1
}
finish() {
    set_dpi 96
    rm -rf "$out"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

for dpi in 96 120 144 192; do
    set_dpi "$dpi" || fail "could not set $dpi DPI"
    MOCKSHOT_EXPECTED_DPI=$dpi "$WINE" "$tests_exe" --gtest_filter='*Scaling*' --gtest_brief=1 </dev/null \
        || fail "the windows at $dpi DPI"
    for market in velora sundok; do
        for scale in 1 2; do
            ( cd "$out" && "$WINE" "$exe" render --market "$market" --title '陶瓷马克杯 礼盒装' --price 59.00 --sales 3562 \
                --deals 2987 --reviews 1856 --stock 1200 --picture mug.jpg --scale "$scale" -o "$market-$scale-$dpi.bmp" ) \
                </dev/null >/dev/null 2>&1 || fail "render $market at $scale at $dpi DPI"
        done
    done
    ( cd "$out" && "$WINE" "$exe" batch rows.csv -o "batch-$dpi" --jobs 2 ) </dev/null >/dev/null 2>"$out/batch.err" \
        || fail "batch at $dpi DPI: $(cat "$out/batch.err")"
    [ "$dpi" = 96 ] && continue
    for page in velora-1 sundok-1 velora-2 sundok-2; do
        cmp -s "$out/$page-96.bmp" "$out/$page-$dpi.bmp" || fail "render's $page page at $dpi DPI is not the one at 96"
    done
    for page in v.jpg s.bmp; do
        cmp -s "$out/batch-96/$page" "$out/batch-$dpi/$page" || fail "batch's $page at $dpi DPI is not the one at 96"
    done
done
echo "the same pages at 1 and 2, and whole windows, at 96, 120, 144 and 192 DPI"
