#!/usr/bin/env bash
# The zip Windows users get: the program, its read-me and the sample sheet with
# its pictures, whole; every name stored in code page 936 (as Explorer on a
# Chinese Windows reads it) and again in UTF-8 (as 7-Zip, WinRAR and unzip do).
set -u
zip=$1
fail() { echo "FAIL: $*"; exit 1; }
unzip -tq "$zip" >/dev/null || fail "$zip is not whole"
expected="mockshot/README.txt
mockshot/mockshot.exe
mockshot/示例/商品表示例.csv
mockshot/示例/商品表示例.xlsx
mockshot/示例/图片/保温杯.webp
mockshot/示例/图片/青瓷碗.jpg
mockshot/示例/图片/马克杯.jpg"
# The UTF-8 names, which unzip takes from their Unicode path fields.
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$listed" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "the zip holds: $listed"
# The names themselves, in GBK, as bytes in the zip's headers.
while read -r name; do
    gbk=$(printf '%s' "$name" | iconv -f UTF-8 -t CP936) || fail "no GBK for $name"
    LC_ALL=C grep -qaF -- "$gbk" "$zip" || fail "$name is not stored in GBK"
done <<<"$expected"
echo ok
