#!/usr/bin/env bash
# The Debian package as a user gets it, made by CPack from the build given: its
# name, its dependencies worked out from the binary, the files it installs;
# lintian, appstreamcli and desktop-file-validate find nothing wrong; the manual
# reads in both languages and names every option of the help. Installed into a
# throwaway root, its program makes the sample's four pages; removed again, it
# leaves nothing behind. The machine's own packages are never touched.
set -u
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no version in $build/CPackConfig.cmake"
deb="$work/out/mockshot_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb among: $(ls "$work/out")"

# Dependencies from dpkg-shlibdeps: the libraries the binary links, and the fonts it draws with.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libjpeg62-turbo libpng16-16 libwebp7 libexpat1 libminizip1 fonts-noto-cjk; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/mockshot ./usr/share/applications/mockshot.desktop \
         ./usr/share/icons/hicolor/48x48/apps/mockshot.png ./usr/share/icons/hicolor/256x256/apps/mockshot.png \
         ./usr/share/man/man1/mockshot.1.gz ./usr/share/man/zh_CN/man1/mockshot.1.gz \
         ./usr/share/metainfo/io.github.mockshot.metainfo.xml \
         ./usr/share/doc/mockshot/copyright ./usr/share/doc/mockshot/changelog.gz \
         ./usr/share/doc/mockshot/示例/商品表示例.xlsx ./usr/share/doc/mockshot/示例/商品表示例.csv; do
    grep -qxF "$f" <<<"$contents" || fail "$f is not in the package"
done

# lintian: no error and no warning (its notes for information are printed).
lintian --fail-on error,warning --info "$deb" || fail "lintian"
dpkg-deb -x "$deb" "$work/files"
appstreamcli validate --no-net "$work/files/usr/share/metainfo/io.github.mockshot.metainfo.xml" || fail "appstreamcli"
grep -q "<release version=\"$version\"" "$work/files/usr/share/metainfo/io.github.mockshot.metainfo.xml" \
    || fail "the metadata's release is not $version"
desktop-file-validate "$work/files/usr/share/applications/mockshot.desktop" || fail "desktop-file-validate"
[ "$(zcat "$work/files/usr/share/doc/mockshot/changelog.gz" | head -n1 | grep -o '([^)]*)')" = "($version)" ] \
    || fail "the changelog's version is not $version"

# Both manuals read without a warning of roff's, and name every option the help names.
options=$("$build/mockshot" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
for page in man1/mockshot.1.gz zh_CN/man1/mockshot.1.gz; do
    manual="$work/files/usr/share/man/$page"
    LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" >/dev/null 2>"$work/warnings"
    [ ! -s "$work/warnings" ] || { cat "$work/warnings"; fail "roff warns of $page"; }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>/dev/null | col -b)
    for option in $options; do
        grep -qF -- "$option" <<<"$text" || fail "$page does not name $option"
    done
    case $page in
        zh_CN/*) grep -q "不打开窗口，生成一页并保存" <<<"$text" || fail "the Chinese manual is not the help's Chinese" ;;
        *) grep -q "Makes one page without a window" <<<"$text" || fail "the English manual is not the help's English" ;;
    esac
done

# Installed into a root of its own, with a dpkg database of its own.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_here() { dpkg --root="$root" --log="$work/dpkg.log" --force-depends "$@" >"$work/dpkg.out" 2>&1 \
              || { cat "$work/dpkg.out"; fail "dpkg $*"; }; }
dpkg_here -i "$deb"
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' mockshot)" = "install ok installed" ] \
    || fail "not installed in the throwaway root"
installed="$root/usr/bin/mockshot"
[ "$("$installed" --version)" = "mockshot $version" ] || fail "the installed program says $("$installed" --version)"
"$installed" batch "$root/usr/share/doc/mockshot/示例/商品表示例.xlsx" -o "$work/pages" >"$work/batch.out" 2>&1 \
    || { cat "$work/batch.out"; fail "the installed sample did not make its pages"; }
[ "$(find "$work/pages" -name '*.jpg' | wc -l)" -eq 4 ] || fail "the installed sample made $(ls "$work/pages")"
# man finds the manual of the user's language where the package put it.
installed_manual() { LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$root/usr/share/man" man "$@" mockshot 2>/dev/null; }
installed_manual | grep -q "Makes one page without a window" || fail "man finds no English manual"
installed_manual -L zh_CN | grep -q "不打开窗口" || fail "man finds no Chinese manual for zh_CN"

# Removed, nothing of it is left; only dpkg's own records stay.
dpkg_here --purge mockshot
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)
[ -z "$left" ] || fail "left after removal: $left"
[ -z "$(cd "$root" && find ./usr -mindepth 0 2>/dev/null)" ] || fail "folders left after removal: $(cd "$root" && find ./usr)"
echo ok
