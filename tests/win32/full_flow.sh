#!/usr/bin/env bash
# The Windows program under Wine, as a person would use it: type the figures
# (the Chinese title pasted), load a JPEG through the open dialog, generate
# Sundok and save it as "a.bmp", then Velora as "b.jpg", and quit. Checks the
# files (size, format, the picture in its box, a figure in place) and the exit
# code; then the same page from the exe's render command, byte for byte, and
# batches of a GBK CSV and of a workbook with a bad row. Runs on the display and Wine prefix it is given.
set -u
exe=$(realpath "$1") picture=$2 workbook=$3
here=$(dirname "$0")
. "$here/../e2e/xvfb.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp "$picture" "$out/mug.jpg"

fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }
# Wine draws the frames itself, so the X window is the outer window.
declare -A client_size
client_size[input]="469 196"
client_click() {
    local size
    read -r -a size <<<"${client_size[$1]}"
    click_in_client "${window[$1]}" "${size[0]}" "${size[1]}" "$2" "$3"
}
declare -A window
# A Wine window without a window manager takes the first click on it as the
# click that activates it: a person clicks somewhere harmless first.
activate() { client_click "$@"; }
# Esc, and the window gone.
close_with_esc() {
    xdotool key Escape
    for _ in $(seq 50); do xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
    fail "Esc left \"$1\" open"
}
# Types a path into the dialog that has come up, and confirms it. The first
# Enter may only take the name field's completion; the dialog goes on the next.
answer_dialog() {
    local dialog
    dialog=$(wait_window "$1") || fail "no dialog \"$1\""
    sleep 0.5
    # Wine's drive Z: is the root of the file system.
    local path=$2
    xdotool type --delay 5 "Z:${path//\//\\}"
    for _ in 1 2 3; do
        sleep 0.5
        xdotool key Return
        sleep 0.5
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    done
    fail "the dialog \"$1\" stayed open"
}

"${WINE:-wine}" "$exe" </dev/null >/dev/null 2>&1 &
pid=$!
window[input]=$(wait_window 'Sundok/Velora - Velora/Sundok Quorrel截图生成工具 - Dovrek') || fail "no input window"
sleep 1
activate input 25 52

# Sales, transactions, reviews, then title, price and stock, each clicked first as a person would.
client_click input 204 90; xdotool type --delay 20 3562
client_click input 304 91; xdotool type --delay 20 2987
client_click input 404 92; xdotool type --delay 20 1856
client_click input 240 55; paste_text '陶瓷马克杯 礼盒装'
client_click input 90 88; xdotool type --delay 20 59.00
client_click input 90 123; xdotool type --delay 20 1200

# Load the picture: the button lies in the group box at 6,3.
client_click input $((6 + 236)) $((3 + 123))
answer_dialog 打开 "$out/mug.jpg"
sleep 1
activate input 25 52

# Generates the ticked marketplace's page (caption $1, client size $2), clicks
# its bare part at y = $3, saves it as $4, and closes it with Esc.
save_page() {
    local caption=$1 y=$3 file=$4
    client_click input $((6 + 226)) $((3 + 157))
    window[page]=$(wait_window "$caption") || fail "no page \"$caption\""
    client_size[page]=$2
    sleep 1
    activate page 200 200
    client_click page 708 "$y"
    answer_dialog 另存为 "$file"
    wait_file "$file" || fail "$(basename "$file") not written: $(ls "$out")"
    # The picture box takes a click and does nothing.
    activate page 200 200
    close_with_esc "${caption%%(*}"  # the caption up to its parenthesis: a pattern with nothing to escape
    activate input 25 52  # the title's label
}

# Sundok is ticked: save its page as a bitmap.
save_page 'Sundok同款商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)' "837 382" 348 "$out/a.bmp"
# Tick Velora, save its page as a JPEG.
client_click input $((6 + 74 + 8)) $((3 + 14 + 12))
save_page 'Velora商品生成页面(点击图片保存到本地,也可使用QQ截图 CTRL+A)' "994 575" 458 "$out/b.jpg"
close_with_esc 'Sundok/Velora'

for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Esc"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"

# The same page from the command line: byte for byte what the window saved.
( cd "$out" && "${WINE:-wine}" "$exe" render --market sundok --title '陶瓷马克杯 礼盒装' --price 59.00 --sales 3562 \
    --deals 2987 --reviews 1856 --stock 1200 --picture mug.jpg -o 命令行.bmp ) </dev/null >/dev/null 2>&1 \
    || fail "render ended with an error"
cmp -s "$out/a.bmp" "$out/命令行.bmp" || fail "render's page is not the one the window saved"
# -o names a file: a folder, or a name that ends as one with either separator, is
# refused with code 2, and no hidden ".jpg" is written anywhere.
mkdir -p "$out/页面夹"
for o in '页面夹' '页面夹\' '页面夹/' '页面夹\.' '页面夹\..' 'nope\' '.'; do
    ( cd "$out" && "${WINE:-wine}" "$exe" render --market sundok -o "$o" ) </dev/null >/dev/null 2>"$out/o.err"
    code=$?
    [ "$code" -eq 2 ] || fail "render -o $o: exit code $code: $(cat "$out/o.err")"
    grep -q -- '-o 要给文件名，例如 页面/杯子.jpg' "$out/o.err" || fail "render -o $o said: $(cat "$out/o.err")"
done
[ -z "$(ls -A "$out/页面夹")" ] && [ ! -e "$out/.jpg" ] && [ ! -e "$out/..jpg" ] && [ ! -e "$out/nope" ] \
    || fail "render -o a folder wrote: $(ls -A "$out" "$out/页面夹")"
# Sheets with a bad row, a GBK CSV as Chinese Excel saves one and a workbook: the
# other rows are made by the workers, the bad one told by its number, exit code 1.
printf '平台,标题,输出\nsundok,好,好.jpg\namazonian,坏,坏.jpg\nvelora,也好,也好.bmp\n' | iconv -f UTF-8 -t GBK >"$out/表格.csv"
cp "$workbook" "$out/表格.xlsx"
for sheet in 表格.csv 表格.xlsx; do
    ( cd "$out" && "${WINE:-wine}" "$exe" batch "$sheet" -o "页面 $sheet" --jobs 2 ) </dev/null >"$out/batch.out" 2>"$out/batch.err"
    code=$?
    [ "$code" -eq 1 ] || fail "batch $sheet: exit code $code: $(cat "$out/batch.err")"
    grep -q '第 3 行：平台“amazonian”不认识' "$out/batch.err" || fail "batch $sheet did not tell row 3: $(cat "$out/batch.err")"
    [ -s "$out/页面 $sheet/好.jpg" ] && [ -s "$out/页面 $sheet/也好.bmp" ] && [ ! -e "$out/页面 $sheet/坏.jpg" ] \
        || fail "batch $sheet made $(ls "$out/页面 $sheet")"
done
# Paths past the old limit of 260 characters: a picture and pages 300 deep and more.
deep="深的文件夹名字$(printf 'x%.0s' $(seq 60))"
long="$deep/$deep/$deep/$deep"
mkdir -p "$out/$long"
cp "$out/mug.jpg" "$out/$long/图片.jpg"
( cd "$out" && "${WINE:-wine}" "$exe" render --market sundok --title '陶瓷马克杯 礼盒装' --price 59.00 --sales 3562 \
    --deals 2987 --reviews 1856 --stock 1200 --picture "$long/图片.jpg" -o "$long/长路径.bmp" ) </dev/null >/dev/null \
    2>"$out/long.err" || fail "render with a ${#long}-character path: $(cat "$out/long.err")"
cmp -s "$out/a.bmp" "$out/$long/长路径.bmp" || fail "the page at a long path is not the one the window saved"
printf 'market,picture,output\nsundok,%s,%s\n' "$long/图片.jpg" "$long/页.jpg" >"$out/长.csv"
( cd "$out" && "${WINE:-wine}" "$exe" batch 长.csv -o "$long" --jobs 1 ) </dev/null >/dev/null 2>"$out/long.err" \
    || fail "batch into a long path: $(cat "$out/long.err")"
[ -s "$out/$long/$long/页.jpg" ] || fail "batch made no page at a long path"

# The bitmap: 823 x 366, 24 bits, rows padded to four bytes.
u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
u16() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }
[ "$(head -c 2 "$out/a.bmp")" = BM ] || fail "a.bmp is no bitmap"
[ "$(u32 "$out/a.bmp" 18)x$(u32 "$out/a.bmp" 22)x$(u16 "$out/a.bmp" 28)" = 823x366x24 ] || fail "a.bmp header"
[ "$(stat -c %s "$out/a.bmp")" -eq $((54 + 366 * 2472)) ] || fail "a.bmp size"
# A pixel as RRGGBB, from the top-left.
pixel() { od -An -tx1 -j$((54 + ($3 - 1 - $5) * $4 + $6 * 3)) -N3 "$1" | awk '{print toupper($3 $2 $1)}'; }
box=$(pixel "$out/a.bmp" 823 366 2472 200 240)
[ "$box" != FFFFFF ] || fail "the picture box is empty"
orange=0
for x in $(seq 556 2 700); do
    p=$(pixel "$out/a.bmp" 823 366 2472 60 "$x")
    [ "${p:0:2}" = FF ] && [ $((16#${p:4:2})) -lt 96 ] && orange=1 && break
done
[ "$orange" = 1 ] || fail "no orange price on the Sundok page"

# The JPEG: 982 x 507.
hex=$(od -An -tx1 -v "$out/b.jpg" | tr -d '\n' | tr -s ' ')
[ "${hex:1:5}" = "ff d8" ] || fail "b.jpg is no JPEG"
sof=$(printf '%s' "$hex" | grep -o 'ff c0 00 11 08 .. .. .. ..' | head -n1)
set -- $sof
[ "$((16#$8$9))x$((16#$6$7))" = 982x507 ] || fail "b.jpg is $((16#$8$9))x$((16#$6$7))"
echo ok
