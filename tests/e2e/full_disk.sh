#!/usr/bin/env bash
# A batch of 2,000 rows into a small disk that fills, and into a folder that
# becomes read-only or is moved away during the run: no page is begun once one
# is refused, the rows left are said in one line, the run ends within a second
# and with code 1, and every page on the disk is whole. The file systems are
# the test's own, in a mount namespace of its own (root's, or a user
# namespace's); where neither can be made, the test is skipped.
# Usage: full_disk.sh MOCKSHOT PICTURE
set -u
exe=$(realpath "$1") picture=$(realpath "$2")
if [ -z "${FULL_DISK_NAMESPACE:-}" ]; then
    for how in -m -Urm; do
        unshare "$how" true 2>/dev/null && exec unshare "$how" env FULL_DISK_NAMESPACE=1 "$0" "$@"
    done
    echo "SKIP: no mount namespace can be made here"
    exit 77
fi

work=$(mktemp -d)
trap 'umount -R "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL ($case): $*"; exit 1; }
rows=2000
cp "$picture" "$work/mug.jpg"
{ echo "平台,标题,价格,图片,输出"
  for i in $(seq "$rows"); do echo "sundok,第 $i 个杯子,59.00,mug.jpg,杯子$i"; done; } >"$work/sheet.csv"
mkdir "$work/disk"

# One run: the batch into $1, with $2 done once its fifth page is made; then the
# reason every row left must be given for ($3) and the folder to look in ($4).
run() {
    local out=$1 spoil=$2 why=$3 look=$4
    mount -t tmpfs -o size="$size" tmpfs "$work/disk" || fail "no tmpfs"
    mkdir -p "$out"
    local made=0 began ended
    began=$(date +%s.%N)
    # Each line the batch says on standard error, with the time it was said.
    rm -f "$work/errors" && mkfifo "$work/errors"
    while IFS= read -r line; do printf '%s\t%s\n' "$(date +%s.%N)" "$line"; done <"$work/errors" >"$work/said" &
    local stamper=$!
    "$exe" batch "$work/sheet.csv" -o "$out" --jobs "$jobs" 2>"$work/errors" |
        while IFS= read -r line; do
            made=$((made + 1))
            [ "$made" = 5 ] && [ -n "$spoil" ] && { eval "$spoil"; date +%s.%N >"$work/spoiled"; }
            printf '%s\n' "$line" >>"$work/stdout"
        done
    local code=${PIPESTATUS[0]}
    ended=$(date +%s.%N)
    wait "$stamper"

    [ "$code" = 1 ] || fail "exit code $code"
    local summary count first left
    summary=$(grep -P "^[0-9.]+\t${why}：第 \d+ 行起的 \d+ 行没有生成。$" "$work/said")
    count=$(printf '%s' "$summary" | grep -c .)
    [ "$count" = 1 ] || fail "$count lines for the rows left: $(cut -f2 "$work/said")"
    first=$(printf '%s' "$summary" | grep -oP '第 \K\d+')
    left=$(printf '%s' "$summary" | grep -oP '起的 \K\d+')
    # The page refused and those under way beside it are said one by one; no other row is.
    local refused pages
    refused=$(grep -cP "^[0-9.]+\t第 \d+ 行：" "$work/said")
    [ "$refused" -ge 1 ] && [ "$refused" -le "$jobs" ] || fail "$refused rows said one by one: $(cut -f2 "$work/said")"
    pages=$(find "$look" -maxdepth 1 -name '*.jpg' | wc -l)
    [ $((pages + refused + left)) = "$rows" ] || fail "$pages made + $refused refused + $left left is not $rows"
    # Row 1 is the header: the first row not begun follows every row made or refused.
    [ "$first" = $((pages + refused + 2)) ] || fail "the rows left begin at $first, after $pages made and $refused refused"
    tail -n 1 "$work/stdout" | grep -qx "已停止：生成 $pages 页，$refused 行失败，$left 行没有生成。" ||
        fail "last line: $(tail -n 1 "$work/stdout")"

    # Within a second of the first page refused (or of the folder spoiled).
    local from
    from=$(grep -m 1 -P "\t第 \d+ 行：.*${why}" "$work/said" | cut -f1)
    [ -f "$work/spoiled" ] && from=$(cat "$work/spoiled")
    [ -n "$from" ] || fail "no page was refused for it: $(cut -f2 "$work/said")"
    awk -v a="$from" -v b="$ended" 'BEGIN { exit !(b - a < 1.0) }' ||
        fail "ended $(awk -v a="$from" -v b="$ended" 'BEGIN { print b - a }') s after the first refusal"

    # Every page whole, and nothing half-written left.
    local broken
    broken=$(perl -e 'for (@ARGV) { open my $f, "<:raw", $_ or die; local $/; my $b = <$f>;
                      print "$_\n" unless substr($b, 0, 2) eq "\xff\xd8" && substr($b, -2) eq "\xff\xd9" }' "$look"/*.jpg)
    [ -z "$broken" ] || fail "not whole pages: $broken"
    [ -z "$(find "$look" -name '.mockshot-*')" ] || fail "a temporary file was left: $(ls -a "$look")"
    echo "ok ($case): $pages pages, $refused refused, rows $first on ($left) not begun, $(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.2f", b - a }') s"
    rm -f "$work/said" "$work/stdout" "$work/spoiled"
    umount "$work/disk"
}

case="a full disk, one page at a time" size=3m jobs=1
run "$work/disk/pages" "" "磁盘空间不足" "$work/disk/pages"
case="a full disk" size=3m jobs=2
run "$work/disk/pages" "" "磁盘空间不足" "$work/disk/pages"
case="a folder made read-only" size=64m
# The system refuses while a file is open for writing there: tried until a moment between two.
run "$work/disk/pages" 'for _ in $(seq 500); do mount -o remount,ro "$work/disk" 2>/dev/null && break; done' \
    "这个位置是只读的" "$work/disk/pages"
case="a folder moved away" size=64m
run "$work/disk/pages" 'mv "$work/disk/pages" "$work/disk/moved"' "文件夹不存在" "$work/disk/moved"
