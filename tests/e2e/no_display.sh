#!/usr/bin/env bash
# Without a display the program says so in one line and exits non-zero, without
# a toolkit abort; its commands need no display and make their pages all the same.
set -u
bin=$1 picture=$2
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" 2>&1 >/dev/null)
code=$?
echo "exit $code: $err"
[ "$code" -ne 0 ] && [ "$code" -lt 128 ] || { echo "FAIL: expected a plain non-zero exit"; exit 1; }
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "FAIL: expected one line"; exit 1; }
[[ "$err" == "mockshot: 没有可用的显示器"* ]] || { echo "FAIL: unexpected message"; exit 1; }
err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4242 "$bin" 2>&1 >/dev/null)
code=$?
[ "$code" -ne 0 ] && [ "$code" -lt 128 ] && [[ "$err" == *"cannot connect"* ]] || { echo "FAIL: unreachable display: $code $err"; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp "$picture" "$out/mug.jpg"
printf '平台,标题,价格,销量,交易,评价,库存,图片,输出\nvelora,"陶瓷马克杯, 礼盒装",59.00,3562,2987,1856,1200,mug.jpg,velora.bmp\nsundok,陶瓷马克杯,59.00,3562,2987,1856,1200,mug.jpg,sundok\n' >"$out/products.csv"
log=$(cd "$out" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" batch products.csv -o pages 2>&1)
code=$?
echo "$log"
[ "$code" -eq 0 ] || { echo "FAIL: batch exit $code"; exit 1; }
[ "$(ls "$out/pages" | tr '\n' ' ')" = "sundok.jpg velora.bmp " ] || { echo "FAIL: pages: $(ls "$out/pages")"; exit 1; }
[ "$(stat -c %s "$out/pages/velora.bmp")" -eq $((54 + 507 * (982 * 3 + 2))) ] || { echo "FAIL: bitmap size"; exit 1; }
[ "$(head -c 2 "$out/pages/sundok.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] || { echo "FAIL: not a JPEG"; exit 1; }
echo ok
