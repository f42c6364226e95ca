#!/usr/bin/env bash
# Takes the README's screenshots of the three windows and the live preview: runs build/mockshot under
# a private Xvfb and fills it in as a user would. Needs xvfb, xdotool, xclip, imagemagick.
set -eu
cd "$(dirname "$0")/.."
. tests/e2e/xvfb.sh
trap 'stop_xvfb' EXIT
start_xvfb

shoot() {  # window id, output file
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
    echo "$2"
}

launch 'Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek' build/mockshot
app=$pid
input=$win
xdotool windowfocus --sync "$input"
sleep 0.3
# The focus starts on monthly sales; Tab walks sales, transactions, reviews, the two boxes, title, price, stock.
xdotool type --delay 15 '3562'; xdotool key Tab
xdotool type --delay 15 '2987'; xdotool key Tab
xdotool type --delay 15 '1856'; xdotool key Tab Tab Tab
paste_text '陶瓷马克杯 北欧简约大容量办公室咖啡杯 带杯垫 礼盒装'; xdotool key Tab
xdotool type --delay 15 '59.00'; xdotool key Tab
xdotool type --delay 15 '1200'; xdotool key Tab
shoot "$input" docs/input-window.png
xdotool key space
sleep 1
xdotool type --delay 10 "$PWD/docs/sample-product.jpg"
accept_dialog
sleep 0.5
xdotool key Tab space
sundok=$(wait_window 'Sundok同款商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)')
sleep 0.5
shoot "$sundok" docs/sundok-page.png
xdotool key Escape
sleep 0.5
xdotool windowfocus --sync "$input"
# Back on the generate button: Shift+Tab to the Velora box, tick it, and generate.
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
xdotool key Tab Tab Tab Tab Tab space
velora=$(wait_window 'Velora商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)')
sleep 0.5
shoot "$velora" docs/velora-page.png
xdotool key Escape
sleep 0.3
xdotool windowfocus --sync "$input"
# The live preview: its box is the tab stop after the generate button. It opens
# beside the input window; both are shot together, on a plain background.
xdotool key Tab space
preview=$(wait_window '实时预览 - Velora')
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$input" | sed 's/^/I/')"
eval "$(xdotool getwindowgeometry --shell "$preview" | sed 's/^/P/')"
left=$((IX < PX ? IX : PX)) top=$((IY < PY ? IY : PY))
right=$((IX + IWIDTH > PX + PWIDTH ? IX + IWIDTH : PX + PWIDTH))
bottom=$((IY + IHEIGHT > PY + PHEIGHT ? IY + IHEIGHT : PY + PHEIGHT))
import -window root -crop "${IWIDTH}x${IHEIGHT}+${IX}+${IY}" +repage /tmp/mockshot-input.png
import -window root -crop "${PWIDTH}x${PHEIGHT}+${PX}+${PY}" +repage /tmp/mockshot-preview.png
convert -size "$((right - left))x$((bottom - top))" xc:'#dfe4ea' \
    /tmp/mockshot-input.png -geometry "+$((IX - left))+$((IY - top))" -composite \
    /tmp/mockshot-preview.png -geometry "+$((PX - left))+$((PY - top))" -composite \
    -bordercolor '#dfe4ea' -border 6 docs/input-window-preview.png
rm -f /tmp/mockshot-input.png /tmp/mockshot-preview.png
echo docs/input-window-preview.png
xdotool windowfocus --sync "$input"
xdotool key Escape
wait $app
