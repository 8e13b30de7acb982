#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian packages that packaging/build_debian.sh built, as an
# installing system sees them: lintian on the .changes (no error, warning,
# pedantic or informational remark; overrides explained in debian/), each
# package's files and control data, that sigilero-cli pulls in no graphical
# library, that apt can install them here, the desktop entry, the AppStream
# data, the manual pages in English and Spanish, and the programs run from
# unpacked copies. The tests of the installed packages (debian/tests) run
# with autopkgtest, which scripts/test.sh calls after this.
#
# usage: packaging/check_package.sh [OUT_DIR]     (default: build-deb)
#        [WEB_PAGE]: the page the installed one must equal (default:
#        build-web/sigilero.html, when it exists)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-deb}
web_page=${2:-build-web/sigilero.html}

fail() {
  echo "check_package.sh: $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
changes=$out/sigilero_${version}_${arch}.changes
gui_deb=$out/sigilero_${version}_${arch}.deb
cli_deb=$out/sigilero-cli_${version}_${arch}.deb
web_deb=$out/sigilero-web_${version}_all.deb
for file in "$changes" "$gui_deb" "$cli_deb" "$web_deb"; do
  [ -f "$file" ] || fail "no $file (packaging/build_debian.sh $out)"
done
# A full build: the source package too.
grep -Eq " sigilero_${version}\.dsc\$" "$changes" || fail "$changes lists no source package"
echo "== $changes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- Files: exactly these, under /usr, the programs executable -------------
expect_files() {
  local deb=$1 expected=$2 program=${3:-} files
  dpkg-deb -c "$deb" >"$work/contents"
  files=$(awk '$1 !~ /^d/ { print $6 }' "$work/contents" | LC_ALL=C sort)
  if [ "$files" != "$(LC_ALL=C sort <<<"$expected")" ]; then
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$files") >&2 || true
    fail "$deb: the files differ from the list (< expected, > found)"
  fi
  ! awk '$2 != "root/root" { print }' "$work/contents" | grep . ||
    fail "$deb has files not owned by root"
  if [ -n "$program" ]; then
    grep -Eq "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" "$work/contents" ||
      fail "/usr/bin/$program is not an executable"
  fi
}
expect_files "$gui_deb" "./usr/bin/sigilero
./usr/lib/$multiarch/sigilero/libsigilero_sound.so
./usr/share/applications/sigilero.desktop
./usr/share/doc/sigilero/changelog.gz
./usr/share/doc/sigilero/copyright
./usr/share/icons/hicolor/128x128/apps/sigilero.png
./usr/share/icons/hicolor/256x256/apps/sigilero.png
./usr/share/icons/hicolor/48x48/apps/sigilero.png
./usr/share/icons/hicolor/64x64/apps/sigilero.png
./usr/share/icons/hicolor/scalable/apps/sigilero.svg
./usr/share/lintian/overrides/sigilero
./usr/share/man/es/man1/sigilero.1.gz
./usr/share/man/man1/sigilero.1.gz
./usr/share/metainfo/org.sigilero.sigilero.metainfo.xml
./usr/share/sigilero/INFO_S-R.txt" sigilero
expect_files "$cli_deb" "./usr/bin/sigilero-cli
./usr/share/doc/sigilero-cli/changelog.gz
./usr/share/doc/sigilero-cli/copyright
./usr/share/lintian/overrides/sigilero-cli
./usr/share/man/es/man1/sigilero-cli.1.gz
./usr/share/man/man1/sigilero-cli.1.gz" sigilero-cli
expect_files "$web_deb" "./usr/share/doc/sigilero-web/changelog.gz
./usr/share/doc/sigilero-web/copyright
./usr/share/lintian/overrides/sigilero-web
./usr/share/sigilero/web/sigilero.html"

# ---- lintian: not a remark, on the source and the binary packages ----------
if ! lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
  "$changes" >"$work/lintian.txt" 2>&1; then
  grep -v 'running with root privileges' "$work/lintian.txt" >&2
  fail "lintian has remarks"
fi
grep -v 'running with root privileges' "$work/lintian.txt" ||
  echo "lintian --pedantic --display-info: no remark on $(basename "$changes")"

# ---- Control data ------------------------------------------------------------
for entry in "$gui_deb sigilero $arch" "$cli_deb sigilero-cli $arch" "$web_deb sigilero-web all"; do
  read -r deb package architecture <<<"$entry"
  [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb: wrong package name"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: wrong version"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] || fail "$deb: wrong architecture"
  echo "$package: Depends: $(dpkg-deb -f "$deb" Depends)"
done
has_all() {
  local deb=$1 depends
  shift
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in "$@"; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "$deb: Depends lacks $needed: $depends"
  done
}
has_all "$gui_deb" libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libqt6svg6 libc6 \
  fonts-liberation fonts-liberation2 fonts-comic-neue qt6-translations-l10n
has_all "$cli_deb" libqt6core6 libc6
# A script or server user installs sigilero-cli alone: nothing graphical
# comes with it, directly or through what it depends on.
cli_depends=$(dpkg-deb -f "$cli_deb" Depends | sed -E 's/ *\([^)]*\)//g; s/ *\|[^,]*//g; s/,/ /g')
# shellcheck disable=SC2086 # one word a package
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $cli_depends | grep -v '^ ' | sort -u >"$work/cli_closure"
grep -q '^libqt6core6$' "$work/cli_closure" || fail "apt-cache found no libqt6core6 for sigilero-cli"
if grep -E '^(libqt6(gui|widgets|multimedia|printsupport|svg|opengl|dbus|network)|libx11|libxcb|libgl1|libglx|libglvnd|libopengl|libegl|libwayland|libfontconfig|libfreetype|libpulse|libgstreamer|fonts-)' \
  "$work/cli_closure" >&2; then
  fail "sigilero-cli pulls in the graphical packages above"
fi
echo "sigilero-cli pulls in: $(tr '\n' ' ' <"$work/cli_closure")"
# Every dependency is installed here or can be, and nothing clashes.
apt-get install --simulate -qq "./$gui_deb" "./$cli_deb" "./$web_deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt cannot install the packages"; }

# ---- Unpacked copies -----------------------------------------------------------
# sigilero-cli on its own, as a server has it; the window with it, as a
# desktop has both.
cli_root=$work/cli-root root=$work/root
dpkg-deb -x "$cli_deb" "$cli_root"
for deb in "$gui_deb" "$cli_deb" "$web_deb"; do dpkg-deb -x "$deb" "$root"; done
share=$root/usr/share

for package in sigilero sigilero-cli sigilero-web; do
  cmp -s debian/copyright "$share/doc/$package/copyright" ||
    fail "$package's copyright file is not debian/copyright"
done

desktop-file-validate "$share/applications/sigilero.desktop"
# A file manager's "Open with" hands a text file to the window.
grep -qx 'Exec=sigilero %f' "$share/applications/sigilero.desktop" &&
  grep -qx 'MimeType=text/plain;' "$share/applications/sigilero.desktop" ||
  fail "the desktop entry does not take a text file"
# Not even a pedantic remark, in the file or with the desktop entry and icons.
metainfo=$share/metainfo/org.sigilero.sigilero.metainfo.xml
gui_root=$work/gui-root
dpkg-deb -x "$gui_deb" "$gui_root"
for validation in "validate --pedantic --no-net $metainfo" "validate-tree --pedantic --no-net $gui_root"; do
  # shellcheck disable=SC2086 # the words of the command
  appstreamcli $validation >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli $validation failed"; }
  ! grep -Eq '^[EWIP]:' "$work/appstream.txt" ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli $validation has remarks"; }
done

# The AppStream data's newest release is this version, dated as the changelog.
gunzip -c "$share/doc/sigilero/changelog.gz" >"$work/changelog"
cmp -s debian/changelog "$work/changelog" || fail "the installed changelog is not debian/changelog"
changelog_date=$(date -u -d "@$(dpkg-parsechangelog -l "$work/changelog" -S Timestamp)" +%F)
release=$(grep -m1 -o '<release [^>]*>' "$metainfo")
[ "$release" = "<release version=\"$version\" date=\"$changelog_date\">" ] ||
  fail "the AppStream data's newest release is $release, not $version of $changelog_date"

# The sound module that the program loads at the first cue.
nm -D --defined-only "$root/usr/lib/$multiarch/sigilero/libsigilero_sound.so" |
  grep -q ' sigilero_make_cue_player$' || fail "the sound module lacks its entry point"

cmp -s resources/INFO_S-R.txt "$share/sigilero/INFO_S-R.txt" ||
  fail "the installed INFO_S-R.txt is not the one in resources/"
# The page that the web tests ran, when this tree built it.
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

# The programs run from the unpacked copies, away from the user's settings.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$work/program" "$work/Sigilo_R"
bin=$root/usr/bin

# Manual pages, English and Spanish: render without a warning, in ASCII and
# in UTF-8, and name every option of --help in that language. sigilero-cli
# speaks Spanish from its own package alone.
for program in sigilero sigilero-cli; do
  program_root=$root
  [ "$program" = sigilero-cli ] && program_root=$cli_root
  for language in en es; do
    case $language in
      en) page=$program_root/usr/share/man/man1/$program.1.gz lang=C.UTF-8 status="EXIT STATUS" ;;
      es) page=$program_root/usr/share/man/es/man1/$program.1.gz lang=es_ES.UTF-8 status="ESTADO DE SALIDA" ;;
    esac
    for locale in C C.UTF-8; do
      LANG=$locale MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err"
      [ ! -s "$work/man.err" ] ||
        { cat "$work/man.err" >&2; fail "$program(1) ($language) has warnings under $locale"; }
      grep -q "$status" "$work/page.txt" || fail "$program(1) ($language) did not render"
    done
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES LANG=$lang \
      "$program_root/usr/bin/$program" --help >"$work/help.txt"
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
[ "$("$cli_root/usr/bin/sigilero-cli" --version)" = "sigilero-cli $version" ] ||
  fail "sigilero-cli --version"

# A round trip through the unpacked sigilero-cli.
printf 'Hola, ¿qué tal?\nSegunda línea, con eñe' >"$work/message.txt"
SIGILERO_KEY=Ab3dE "$cli_root/usr/bin/sigilero-cli" encipher --utf8 "$work/message.txt" \
  >"$work/cipher.txt"
[ "$(wc -l <"$work/cipher.txt")" = 1 ] || fail "the cipher text is not one line"
grep -q 'qué' "$work/cipher.txt" && fail "the cipher text still holds the message"
SIGILERO_KEY=Ab3dE "$cli_root/usr/bin/sigilero-cli" decipher --utf8 "$work/cipher.txt" \
  >"$work/back.txt"
cmp -s "$work/back.txt" <(printf 'Hola, ¿qué tal?\r\nSegunda línea, con eñe\r\n') ||
  fail "the round trip did not give the message back"

# The unpacked window starts and paints itself (offscreen), then ends.
if ! (cd "$work/program" && QT_QPA_PLATFORM=offscreen SIGILERO_EXIT_AFTER_FIRST_PAINT=1 \
  timeout 60 "$bin/sigilero" 2>"$work/window.err"); then
  cat "$work/window.err" >&2
  fail "the unpacked sigilero did not start and paint"
fi

echo "Package checks passed: $changes"
