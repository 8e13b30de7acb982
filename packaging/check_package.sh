#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package in a configured build folder and checks it as an
# installing system would see it: lintian (no error, no warning), its files
# and control data, that apt can install it here, the desktop entry, the
# AppStream data, the manual pages in English and Spanish, and the installed
# programs run from an unpacked copy.
#
# usage: packaging/check_package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

fail() {
  echo "check_package.sh: $*" >&2
  exit 1
}

cmake --build "$build" -j "$(nproc)" --target package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/sigilero_${version}_${arch}.deb
[ -f "$deb" ] || fail "no package $deb"
echo "== $deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- Files: exactly these, under /usr, the programs executable -------------
expected_files="./usr/bin/sigilero
./usr/bin/sigilero-cli
./usr/$libdir/sigilero/libsigilero_sound.so
./usr/share/applications/sigilero.desktop
./usr/share/icons/hicolor/128x128/apps/sigilero.png
./usr/share/icons/hicolor/256x256/apps/sigilero.png
./usr/share/icons/hicolor/48x48/apps/sigilero.png
./usr/share/icons/hicolor/64x64/apps/sigilero.png
./usr/share/icons/hicolor/scalable/apps/sigilero.svg
./usr/share/locale/es/LC_MESSAGES/sigilero-cli.mo
./usr/share/doc/sigilero/changelog.gz
./usr/share/doc/sigilero/copyright
./usr/share/man/es/man1/sigilero-cli.1.gz
./usr/share/man/es/man1/sigilero.1.gz
./usr/share/man/man1/sigilero-cli.1.gz
./usr/share/man/man1/sigilero.1.gz
./usr/share/metainfo/org.sigilero.sigilero.metainfo.xml
./usr/share/sigilero/INFO_S-R.txt"
# The web page goes in when it was built before the package.
web_page=$(sed -n 's/^SIGILERO_WEB_PAGE:FILEPATH=//p' "$build/CMakeCache.txt")
if [ -f "$web_page" ]; then
  expected_files+=$'\n./usr/share/sigilero/web/sigilero.html'
fi
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ { print $6 }' "$work/contents" | LC_ALL=C sort)
if [ "$files" != "$(LC_ALL=C sort <<<"$expected_files")" ]; then
  diff <(LC_ALL=C sort <<<"$expected_files") <(echo "$files") >&2 || true
  fail "the package's files differ from the list above (< expected, > found)"
fi
for program in sigilero sigilero-cli; do
  grep -Eq "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" "$work/contents" ||
    fail "/usr/bin/$program is not an executable owned by root"
done

# ---- lintian: no error and no warning (no overrides) ------------------------
if ! lintian --fail-on error,warning --info "$deb" >"$work/lintian.txt" 2>&1; then
  grep -v 'running with root privileges' "$work/lintian.txt" >&2
  fail "lintian reports errors or warnings"
fi

# ---- Control data ------------------------------------------------------------
dpkg-deb -I "$deb" >/dev/null
[ "$(dpkg-deb -f "$deb" Package)" = sigilero ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "wrong version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "wrong architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libqt6svg6 libc6 \
  fonts-liberation fonts-liberation2 fonts-comic-neue qt6-translations-l10n; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Every dependency is installed here or can be, and nothing clashes.
apt-get install --simulate -qq "./$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }

# ---- Unpacked copy -------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

desktop-file-validate "$share/applications/sigilero.desktop"
# Not even a pedantic remark, in the file or with the desktop entry and icons.
metainfo=$share/metainfo/org.sigilero.sigilero.metainfo.xml
for validation in "validate --pedantic --no-net $metainfo" "validate-tree --pedantic --no-net $root"; do
  # shellcheck disable=SC2086 # the words of the command
  appstreamcli $validation >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli $validation failed"; }
  ! grep -Eq '^[EWIP]:' "$work/appstream.txt" ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli $validation has remarks"; }
done

# The AppStream data's newest release is this version, dated as the changelog.
gunzip -c "$share/doc/sigilero/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version"
changelog_date=$(date -u -d "@$(dpkg-parsechangelog -l "$work/changelog" -S Timestamp)" +%F)
release=$(grep -m1 -o '<release [^>]*>' "$metainfo")
[ "$release" = "<release version=\"$version\" date=\"$changelog_date\">" ] ||
  fail "the AppStream data's newest release is $release, not $version of $changelog_date"

# The sound module that the program loads at the first cue.
nm -D --defined-only "$root/usr/$libdir/sigilero/libsigilero_sound.so" |
  grep -q ' sigilero_make_cue_player$' || fail "the sound module lacks its entry point"

cmp -s resources/INFO_S-R.txt "$share/sigilero/INFO_S-R.txt" ||
  fail "the installed INFO_S-R.txt is not the one in resources/"
if [ -f "$web_page" ]; then
  cmp -s "$web_page" "$share/sigilero/web/sigilero.html" ||
    fail "the installed web page is not $web_page"
fi

for size in 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/sigilero.png
  # PNG signature, then the IHDR chunk: width and height as 32-bit big-endian.
  read -r -a header <<<"$(od -An -tu1 -N24 "$png" | tr '\n' ' ')"
  [ "${header[1]}${header[2]}${header[3]}" = 807871 ] || fail "$png is not a PNG"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  [ "$width.$height" = "$size.$size" ] || fail "$png is ${width}x$height, not ${size}x$size"
done

# The programs run from the unpacked copy, away from the user's settings.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$work/program" "$work/Sigilo_R"
bin=$root/usr/bin

# Manual pages, English and Spanish: render without a warning, in ASCII and
# in UTF-8, and name every option of --help in that language.
for program in sigilero sigilero-cli; do
  for language in en es; do
    case $language in
      en) page=$root/usr/share/man/man1/$program.1.gz lang=C.UTF-8 status="EXIT STATUS" ;;
      es) page=$root/usr/share/man/es/man1/$program.1.gz lang=es_ES.UTF-8 status="ESTADO DE SALIDA" ;;
    esac
    for locale in C C.UTF-8; do
      LANG=$locale MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err"
      [ ! -s "$work/man.err" ] ||
        { cat "$work/man.err" >&2; fail "$program(1) ($language) has warnings under $locale"; }
      grep -q "$status" "$work/page.txt" || fail "$program(1) ($language) did not render"
    done
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=$lang \
      "$bin/$program" --help >"$work/help.txt"
    while read -r option; do
      grep -Fq -- "$option" "$work/page.txt" || fail "$program(1) ($language) does not describe $option"
    done < <(grep -Eo -- '--[a-z0-9][a-z0-9-]*' "$work/help.txt" | sort -u)
  done
done
# man finds the Spanish pages for a Spanish locale (named with -L, as the
# locale itself need not be installed here).
for program in sigilero sigilero-cli; do
  for language in en es; do
    found=$(MANPATH=$root/usr/share/man man -L "$language" -w "$program")
    case $language in
      en) [ "$found" = "$root/usr/share/man/man1/$program.1.gz" ] ;;
      es) [ "$found" = "$root/usr/share/man/es/man1/$program.1.gz" ] ;;
    esac || fail "man -L $language finds $found for $program"
  done
done
packaging/compare_man_pages.sh \
  <(gunzip -c "$root/usr/share/man/man1/sigilero.1.gz") \
  <(gunzip -c "$root/usr/share/man/es/man1/sigilero.1.gz") \
  <(gunzip -c "$root/usr/share/man/man1/sigilero-cli.1.gz") \
  <(gunzip -c "$root/usr/share/man/es/man1/sigilero-cli.1.gz")

[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/sigilero" --version)" = \
  "sigilero $version" ] || fail "sigilero --version"
[ "$("$bin/sigilero-cli" --version)" = "sigilero-cli $version" ] || fail "sigilero-cli --version"

# A round trip through the installed sigilero-cli.
printf 'Hola, ¿qué tal?\nSegunda línea, con eñe' >"$work/message.txt"
SIGILERO_KEY=Ab3dE "$bin/sigilero-cli" encipher --utf8 "$work/message.txt" >"$work/cipher.txt"
[ "$(wc -l <"$work/cipher.txt")" = 1 ] || fail "the cipher text is not one line"
grep -q 'qué' "$work/cipher.txt" && fail "the cipher text still holds the message"
SIGILERO_KEY=Ab3dE "$bin/sigilero-cli" decipher --utf8 "$work/cipher.txt" >"$work/back.txt"
cmp -s "$work/back.txt" <(printf 'Hola, ¿qué tal?\r\nSegunda línea, con eñe\r\n') ||
  fail "the round trip did not give the message back"

# The installed window starts and paints itself (offscreen), then ends.
if ! (cd "$work/program" && QT_QPA_PLATFORM=offscreen SIGILERO_EXIT_AFTER_FIRST_PAINT=1 \
  timeout 60 "$bin/sigilero" 2>"$work/window.err"); then
  cat "$work/window.err" >&2
  fail "the installed sigilero did not start and paint"
fi

echo "Package checks passed: $deb"
