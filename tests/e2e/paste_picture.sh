#!/usr/bin/env bash
# A product picture pasted into the input window with the X clipboard, as a
# person pastes one: a PNG copied from a browser (image/png), then a picture
# file copied in a file manager (text/uri-list). After each, the Sundok page is
# generated and saved, and its picture box shows the picture pasted.
set -u
bin=$1 check=$2
here=$(dirname "$0")
. "$here/xvfb.sh"
out=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$out"' EXIT
start_xvfb

fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

/usr/bin/convert -size 60x40 xc:'#E01010' "$out/red.png" || fail "no red picture"
/usr/bin/convert -size 60x40 xc:'#1010E0' "$out/蓝色.png" || fail "no blue picture"

launch 'Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek' "$bin" || fail "no input window"
input=$win
xdotool windowfocus --sync "$input"
focus_shown || fail "the input window is not shown"

# Generates the Sundok page (the focus on the first field: nine steps to 马上生成！),
# saves it as $1 and checks that its picture box holds colour $2.
save_page() {
    focus_on "$input"
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    sundok=$(wait_window 'Sundok同款商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)') || fail "no Sundok page"
    focus_shown || fail "the Sundok page is not shown"
    click_in "$sundok" 708 348
    focus_leaves "$sundok" || fail "no save dialog"
    focus_shown || fail "the save dialog is not shown"
    xdotool type --delay 5 "$out/$1"
    accept_dialog || fail "the save dialog for $1 stays"
    wait_file "$out/$1" || fail "$1 not written: $(ls "$out")"
    focus_on "$sundok"
    xdotool key Escape
    "$check" bmp "$out/$1" 823 366 "60,100,360,200,$2" || fail "$1 does not show the pasted picture"
    # Back to the first field, where a person starts.
    focus_on "$input"
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
}

# xclip stays behind to serve the clipboard: it must not hold the test's output open.
xclip -selection clipboard -t image/png -i "$out/red.png" >/dev/null 2>&1
xdotool key ctrl+v
save_page red.bmp E01010

printf 'file://%s\n' "$(printf '%s' "$out/蓝色.png" | sed 's/%/%25/g; s/ /%20/g')" |
    xclip -selection clipboard -t text/uri-list -i >/dev/null 2>&1
xdotool key ctrl+v
save_page blue.bmp 1010E0

xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Esc"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo ok
