#!/usr/bin/env bash
# A sheet given to the program, as a file dropped on it gives it: the window
# makes the pages into the folder beside the sheet (the bad row told there),
# and 关闭 ends the program with code 0; then a long sheet stopped with 取消
# leaves only whole pages and no temporary file; then the sample sheet a new
# user starts from, as a workbook and as CSV, makes its four pages and the
# same four from both, without an error. Runs the program given
# (mockshot, or mockshot.exe under $WINE) on a private Xvfb, or on the display
# it is given when DISPLAY is set and START_XVFB=no.
set -u
exe=$(realpath "$1") picture=$2 sample=$3
here=$(dirname "$0")
. "$here/xvfb.sh"
out=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$out"; [ "${START_XVFB:-yes}" = no ] || stop_xvfb' EXIT
[ "${START_XVFB:-yes}" = no ] || start_xvfb
pid=0
fail() { echo "FAIL: $*"; exit 1; }

folder="$out/我的 表格"
mkdir -p "$folder"
cp "$picture" "$folder/mug.jpg"
sheet_with() {  # rows, then the sheet's name
    { echo "平台,标题,价格,图片,输出"
      for i in $(seq "$1"); do
          [ "$i" = 4 ] && echo "amazonian,坏的,1,mug.jpg,坏的"
          echo "sundok,第 $i 个杯子,59.00,mug.jpg,杯子$i"
      done; } >"$folder/$2"
}
# The program with the sheet, as Explorer or a file manager passes a dropped file.
# launch tries again when a fresh Xvfb refuses the first connection.
open_sheet() {
    local path="$folder/$1"
    if [ "${exe##*.}" = exe ]; then
        launch 批量生成截图 "${WINE:-wine}" "$exe" "Z:${path//\//\\}" </dev/null >/dev/null || fail "no window for $1"
    else
        launch 批量生成截图 "$exe" "$path" </dev/null >/dev/null || fail "no window for $1"
    fi
    sleep 0.5
}
click() { click_in_client "$win" 440 300 "$1" "$2"; }
pages_in() { find "$1" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l; }
# 关闭 is greyed until the pages are made: a person clicks until it takes.
close_window() {
    for _ in $(seq 120); do
        kill -0 "$pid" 2>/dev/null || break
        click $((270 + 38)) $((266 + 12))
    done
    kill -0 "$pid" 2>/dev/null && fail "关闭 left the program running"
    wait "$pid"
}
# Every page whole: a JPEG from its start marker to its end marker.
whole_pages() {
    local broken
    # One process for all of them: a run may leave thousands.
    broken=$(perl -e 'for (@ARGV) { open my $f, "<:raw", $_ or die; local $/; my $b = <$f>;
                      print "$_\n" unless substr($b, 0, 2) eq "\xff\xd8" && substr($b, -2) eq "\xff\xd9" }' "$1"/*.jpg)
    [ -z "$broken" ] || fail "not whole pages: $broken"
    [ -z "$(find "$1" -name '.mockshot-*')" ] || fail "a temporary file was left: $(ls -a "$1")"
}

sheet_with 30 商品表.csv
open_sheet 商品表.csv
for _ in $(seq 600); do [ "$(pages_in "$folder/商品表-截图")" -ge 30 ] && break; sleep 0.1; done
[ "$(pages_in "$folder/商品表-截图")" -eq 30 ] || fail "made $(pages_in "$folder/商品表-截图") pages of 30"
close_window
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
whole_pages "$folder/商品表-截图"
[ ! -e "$folder/商品表-截图/坏的.jpg" ] || fail "the bad row made a page"

# Enough rows that 取消 comes long before the last, however quick the pages.
sheet_with 5000 多.csv
open_sheet 多.csv
for _ in $(seq 600); do [ "$(pages_in "$folder/多-截图")" -ge 2 ] && break; sleep 0.1; done
click $((352 + 38)) $((266 + 12))
close_window
made=$(pages_in "$folder/多-截图")
[ "$made" -ge 2 ] && [ "$made" -lt 5000 ] || fail "取消 left $made pages"
whole_pages "$folder/多-截图"

# The sample, as it comes: its folder copied where the user keeps files.
cp -r "$sample" "$folder/示例"
sample_pages="马克杯-velora.jpg 保温杯-velora.jpg 青瓷碗-sundok.jpg 杯垫-sundok.jpg"
for kind in xlsx csv; do
    made="$folder/示例/商品表示例-截图"
    rm -rf "$made"
    open_sheet "示例/商品表示例.$kind"
    for _ in $(seq 600); do [ "$(pages_in "$made")" -ge 4 ] && break; sleep 0.1; done
    close_window
    code=$?
    [ "$code" -eq 0 ] || fail "the sample ($kind) ended with $code"
    [ "$(ls "$made" | sort)" = "$(printf '%s\n' $sample_pages | sort)" ] || fail "the sample ($kind) made: $(ls "$made")"
    whole_pages "$made"
    mv "$made" "$folder/示例/$kind"
done
# Made by the same program in the same run: the workbook and the CSV say the same.
for page in $sample_pages; do
    cmp -s "$folder/示例/xlsx/$page" "$folder/示例/csv/$page" || fail "$page differs between the workbook and the CSV"
done
echo ok
