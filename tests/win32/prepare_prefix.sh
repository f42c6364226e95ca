#!/usr/bin/env bash
# Prepares a Wine prefix (WINEPREFIX) as a Chinese desktop would be: the fonts
# the tables name mapped to the Noto CJK faces, dialogs in a face with Chinese
# glyphs, and Wine drawing the windows' frames itself with no window manager.
set -eu
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in 宋体 新宋体 SimSun NSimSun; do printf '"%s"="Noto Serif CJK SC"\r\n' "$face"; done
    for face in 微软雅黑 "Microsoft YaHei"; do printf '"%s"="Noto Sans CJK SC"\r\n' "$face"; done
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
        printf '"%s"=hex(7):' "$face"
        printf 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' | iconv -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',,' | sed 's/^,//'
        printf '00,00,00,00\r\n'
    done
    # No window manager runs: Wine draws the frames itself, and its windows are
    # unmanaged, so that closing one does not wait 2 s for a manager's answer.
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Decorated"="N"\r\n"Managed"="N"\r\n'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
"${WINE:-wine}" regedit /S "$("${WINE:-wine}" winepath -w "$reg")" </dev/null >/dev/null 2>&1
"${WINESERVER:-wineserver}" -w
