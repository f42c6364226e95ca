#!/usr/bin/env bash
# Gives each hostile workbook to `mockshot batch` and measures the whole
# process: its time, its peak memory, its exit code and the reason it gives.
# Usage: hostile_workbooks.sh MOCKSHOT HOSTILE_WORKBOOKS_TOOL
set -u
bin=$1 gen=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" "$work" || exit 1
printf '| file | size | time | peak memory | exit | reason |\n|---|---|---|---|---|---|\n'
for file in "$work"/*.xlsx; do
    name=$(basename "$file")
    /usr/bin/time -f '%e %M' -o "$work/time" "$bin" batch "$file" -o "$work/out" >/dev/null 2>"$work/err"
    code=$?
    read -r seconds kb < <(tail -n1 "$work/time")
    # The reason, without the sheet's name before it and the formats read after it.
    reason=$(head -n1 "$work/err" | sed -e 's/^mockshot: 表格 [^：]*：//' -e 's/能读的表格格式.*//')
    size=$(stat -c %s "$file")
    printf '| %s | %s KiB | %s s | %s MiB | %d | %s |\n' "$name" "$((size / 1024))" "$seconds" "$((kb / 1024))" "$code" "$reason"
done
[ ! -e "$work/out" ] || { echo "FAIL: a hostile workbook made pages"; exit 1; }
