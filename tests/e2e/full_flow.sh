#!/usr/bin/env bash
# The whole flow as a person would do it, with the real dialogs: type the six
# fields, load a JPEG, generate Sundok and save it as "a" and as "c.bmp", then
# Velora as "b.bmp", and quit. Checks the files and the exit code, then makes
# the same pages with `mockshot render` and with no display: they must be the
# very same bytes.
set -u
bin=$1 check=$2 picture=$3
here=$(dirname "$0")
. "$here/xvfb.sh"
out=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$out"' EXIT
start_xvfb

fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

launch 'Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek' "$bin" || fail "no input window"
input=$win
xdotool windowfocus --sync "$input"
focus_shown || fail "the input window is not shown"

# The focus starts on monthly sales: sales, transactions, reviews, the two boxes, title, price, stock.
xdotool type --delay 20 '3562'; xdotool key Tab
xdotool type --delay 20 '2987'; xdotool key Tab
xdotool type --delay 20 '1856'; xdotool key Tab Tab Tab
paste_text '陶瓷马克杯 礼盒装'; xdotool key Tab
xdotool type --delay 20 '59.00'; xdotool key Tab
xdotool type --delay 20 '1200'; xdotool key Tab

# Load picture: the open dialog takes the path typed into its name field.
xdotool key space
focus_leaves "$input" || fail "no open dialog"
focus_shown || fail "the open dialog is not shown"
xdotool type --delay 5 "$picture"
accept_dialog || fail "the open dialog stays"
focus_on "$input"

# Generate with Sundok ticked, click a bare part of the page, save as "a".
xdotool key Tab space
sundok=$(wait_window 'Sundok同款商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)') || fail "no Sundok page"
focus_shown || fail "the Sundok page is not shown"
click_in "$sundok" 708 348
focus_leaves "$sundok" || fail "no save dialog on Sundok"
focus_shown || fail "the save dialog is not shown"
xdotool type --delay 5 "$out/a"
accept_dialog || fail "the save dialog for a stays"
wait_file "$out/a.jpg" || fail "a.jpg not written: $(ls "$out")"
focus_on "$sundok"
click_in "$sundok" 708 348
focus_leaves "$sundok" || fail "no second save dialog on Sundok"
focus_shown || fail "the second save dialog is not shown"
xdotool type --delay 5 "$out/c.bmp"
accept_dialog || fail "the save dialog for c.bmp stays"
wait_file "$out/c.bmp" || fail "c.bmp not written: $(ls "$out")"
focus_on "$sundok"
xdotool key Escape

# Tick Velora (five steps back from generate), generate, save as "b.bmp".
focus_on "$input"
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
xdotool key Tab Tab Tab Tab Tab space
velora=$(wait_window 'Velora商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)') || fail "no Velora page"
focus_shown || fail "the Velora page is not shown"
click_in "$velora" 708 458
focus_leaves "$velora" || fail "no save dialog on Velora"
focus_shown || fail "the save dialog on Velora is not shown"
xdotool type --delay 5 "$out/b.bmp"
accept_dialog || fail "the save dialog for b.bmp stays"
wait_file "$out/b.bmp" || fail "b.bmp not written: $(ls "$out")"
focus_on "$velora"
xdotool key Escape
focus_on "$input"
xdotool key Escape

for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Esc"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
ls "$out"
[ "$(ls "$out" | grep -v stderr | tr '\n' ' ')" = "a.jpg b.bmp c.bmp " ] || fail "unexpected files: $(ls "$out")"

# Sundok: price, sales and transactions orange, stock black; the picture in its box.
"$check" jpeg "$out/a.jpg" 823 366 552,40,216,40,FF8000 616,106,48,13,FF8000 756,107,48,13,FF8000 \
    614,181,36,13,000000 8,8,800,32,3A3A3A 549,132,33,16,FF8000 || exit 1
# Velora: white price, orange sales, blue reviews, green points, black title and brand.
"$check" bmp "$out/b.bmp" 982 507 498,72,462,43,FFFFFF 456,157,72,24,FF8040 633,160,96,16,0060C0 \
    822,157,96,24,008000 390,21,584,40,000000 150,35,72,16,000000 || exit 1

# The same pages from the command line, without a display.
render() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin" render --market "$1" --title '陶瓷马克杯 礼盒装' --price 59.00 \
        --sales 3562 --deals 2987 --reviews 1856 --stock 1200 --picture "$picture" -o "$2" || fail "render $1 $2"
}
mkdir "$out/cli"
render sundok "$out/cli/a"
render sundok "$out/cli/c.bmp"
render velora "$out/cli/b.bmp"
# Where two bitmaps of the same page differ: the first and last rows, counted from the top.
rows_differing() {
    local width
    width=$(od -An -tu4 -j18 -N4 "$1" | tr -d ' ')
    cmp -l "$1" "$2" | awk -v w="$width" -v h="$(od -An -tu4 -j22 -N4 "$1" | tr -d ' ')" '
        { row = int(($1 - 55) / (int((w * 3 + 3) / 4) * 4)); y = h - 1 - row
          if (first == "" || y < first) first = y; if (last == "" || y > last) last = y }
        END { print "rows " first " to " last }'
}
for f in c.bmp b.bmp a.jpg; do
    if ! cmp -s "$out/$f" "$out/cli/$f"; then
        [ "${f%.bmp}" != "$f" ] && rows_differing "$out/$f" "$out/cli/$f"
        keep=$(mktemp -d /tmp/mockshot-e2e-XXXXXX)
        cp -r "$out"/. "$keep"/
        fail "render differs from the page window's save: $f (both kept in $keep)"
    fi
done
echo ok
