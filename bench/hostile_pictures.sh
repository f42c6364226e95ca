#!/usr/bin/env bash
# Loads each hostile or large picture into the real program under Xvfb, as a
# person would, and measures the time from the generate press to the page on
# screen, the program's peak memory above its idle peak, and the processor it
# uses over the 5 s after (an animation plays on).
# Usage: hostile_pictures.sh MOCKSHOT HOSTILE_FILES_TOOL
set -u
bin=$1 gen=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb
"$gen" "$work" || exit 1

hwm_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }
focus_on() {
    for _ in $(seq 10); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0; sleep 0.05; done
    xdotool windowfocus --sync "$1"; sleep 0.1
}
sundok_caption='^Sundok同款商品生成页面\(点击图片保存到本地,也可使用QQ截图 CTRL\+A\)$'

printf '| file | size | page shown after | peak above idle | limit (size + 100 MiB) | processor while shown |\n|---|---|---|---|---|---|\n'
for file in "$work"/*.*; do
    launch 'Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek' "$bin" || { echo "no input window"; exit 1; }
    input=$win
    focus_on "$input"; sleep 0.5
    idle=$(hwm_kb "$pid")
    # Tab to the load button: sales, transactions, reviews, two boxes, title, price, stock, load.
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab space
    for _ in $(seq 100); do [ "$(xdotool getwindowfocus 2>/dev/null)" != "$input" ] && break; sleep 0.05; done
    sleep 0.3
    xdotool type --delay 2 "$file"; xdotool key Return
    focus_on "$input"; sleep 0.3
    start=$(now_ms)
    xdotool key Tab space
    shown=""
    for _ in $(seq 3000); do
        xdotool search --onlyvisible --name "$sundok_caption" >/dev/null 2>&1 && { shown=$(now_ms); break; }
        sleep 0.01
    done
    sleep 0.5  # let it paint and settle before the peak is read
    ticks=$(cpu_ticks "$pid")
    sleep 5
    busy=$(( $(cpu_ticks "$pid") - ticks ))
    peak=$(hwm_kb "$pid")
    size=$(stat -c %s "$file")
    took=$([ -n "$shown" ] && echo "$((shown - start)) ms" || echo "not shown in 30 s")
    awk -v f="$(basename "$file")" -v s="$size" -v t="$took" -v p="$peak" -v i="$idle" -v b="$busy" -v hz="$(getconf CLK_TCK)" 'BEGIN {
        printf "| %s | %.1f MiB | %s | %.1f MiB | %.1f MiB | %.0f%% of a core |\n", f, s / 1048576, t, (p - i) / 1024,
               (s + 104857600) / 1048576, 100 * b / hz / 5 }'
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null  # the program's own status: killed, on purpose
done
exit 0
