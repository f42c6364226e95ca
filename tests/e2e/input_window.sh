#!/usr/bin/env bash
# The real program on a real X display: its window, found by its caption, has
# the right client size, and Esc ends the program with exit code 0; kept open
# from an earlier run, the live preview opens beside it and closes with it.
set -u
bin=$1
here=$(dirname "$0")
. "$here/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb

caption='Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek'
launch "$caption" "$bin" || { echo "FAIL: no window captioned $caption"; kill $pid 2>/dev/null; exit 1; }
geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
echo "window $win, geometry $geometry"
[ "$geometry" = "469x196" ] || { echo "FAIL: client size $geometry, expected 469x196"; kill $pid; exit 1; }

# Esc pressed in the input window ends the program with exit code 0.
escape_ends_program() {
    # A key sent before the window has taken the focus is lost; a user would press again.
    for attempt in 1 2 3; do
        xdotool windowfocus --sync "$win" 2>/dev/null
        sleep 0.2
        xdotool key Escape
        for _ in $(seq 30); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
        kill -0 $pid 2>/dev/null || break
        echo "still open after Esc (attempt $attempt)"
    done
    if kill -0 $pid 2>/dev/null; then echo "FAIL: still running after Esc"; kill $pid; exit 1; fi
    wait $pid
    code=$?
    [ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; exit 1; }
}
escape_ends_program

# The preview kept open last time opens with the program beside the input
# window (right of it, or below it where the right has no room: on this
# 1280-pixel screen, below), and goes with it.
mkdir -p "$XDG_CONFIG_HOME/mockshot"
printf 'input.preview=1\n' >"$XDG_CONFIG_HOME/mockshot/settings"
launch "$caption" "$bin" || { echo "FAIL: no window captioned $caption"; kill $pid 2>/dev/null; exit 1; }
preview=$(wait_window '实时预览 - Sundok') || { echo "FAIL: no preview"; kill $pid; exit 1; }
# x, y, width and height of a window as the display has it.
place() { xdotool getwindowgeometry "$1" | tr -s ' ,x' '   ' | awk '/Position/ {x=$2; y=$3} /Geometry/ {print x, y, $2, $3}'; }
read -r ix iy iw ih <<<"$(place "$win")"
read -r px py pw ph <<<"$(place "$preview")"
echo "input window $ix,$iy ${iw}x$ih; preview $px,$py ${pw}x$ph"
if [ "$px" -lt $((ix + iw)) ] && [ "$py" -lt $((iy + ih)) ]; then
    echo "FAIL: the preview lies over the input window"; kill $pid; exit 1
fi
escape_ends_program
echo ok
