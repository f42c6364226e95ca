#!/usr/bin/env bash
# Checks a Windows program without running it: the architecture it was built
# for ($2: i686 or x86_64), a window program (no console), and only Windows'
# own DLLs among its imports, so the exe runs on a bare Windows as it is; and
# none of the calls that came after Windows 7 (the display scaling's), which
# the program looks up at run time, so that it still starts there.
set -u
exe=$1 arch=$2
case $arch in
    i686) format=pei-i386 ;;
    x86_64) format=pei-x86-64 ;;
    *) echo "FAIL: unknown architecture $arch"; exit 1 ;;
esac
headers=$(LC_ALL=C "$arch-w64-mingw32-objdump" -p "$exe") || { echo "FAIL: $exe is no Windows program"; exit 1; }
fail() { echo "FAIL: $exe: $*"; exit 1; }
grep -q "file format $format\$" <<<"$headers" || fail "not built for $arch"
grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]' <<<"$headers" || fail "not a window program"
system_dlls='^(kernel32|user32|gdi32|comdlg32|comctl32|shell32|advapi32|ole32|msvcrt)\.dll$'
while read -r dll; do
    tr '[:upper:]' '[:lower:]' <<<"$dll" | grep -Eq "$system_dlls" || fail "imports $dll, which Windows does not bring"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
newer=$(grep -Eo '\b(GetDpiFor[A-Za-z]+|AdjustWindowRectExForDpi|SetProcessDpiAwareness[A-Za-z]*|SetThreadDpiAwarenessContext|GetSystemMetricsForDpi)\b' <<<"$headers" | sort -u)
[ -z "$newer" ] || fail "imports $(tr '\n' ' ' <<<"$newer")which Windows 7 lacks"
echo "$exe: $arch window program importing only Windows' own DLLs"
