#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that are missing, and only those (quick when
# everything is there).
#
#   scripts/packages.sh run    what building and running the program needs
#                              (and building its Debian package)
#   scripts/packages.sh test   that, plus what the tests, the sanitizer and
#                              fuzz builds, the package check and the
#                              benchmarks need, and the web page's build
#                              and tests (the default)
#   scripts/packages.sh web    what building the web page needs
#   scripts/packages.sh windows
#                              what building sigilero-cli.exe and testing it
#                              under Wine need (scripts/windows.sh)
set -euo pipefail

cd "$(dirname "$0")/.."

# The names in FIELD of the paragraph of debian/control that starts with
# FIRST_LINE, one a line, without versions; PROFILE_FILTER picks those that
# carry the <!nocheck> mark ("nocheck"), or those that do not ("plain").
control_names() {
  awk -v first="$1" -v field="$2" '
    /^#/ { next }
    /^$/ { in_paragraph = 0; in_field = 0; next }
    $0 == first { in_paragraph = 1 }
    /^[^ \t]/ { in_field = in_paragraph && index($0, field ":") == 1; sub(/^[^:]*:/, "") }
    in_field { print }' debian/control |
    tr ',' '\n' | awk -v filter="$3" '
      NF == 0 || /\$\{/ { next }
      { nocheck = /<!nocheck>/ }
      (filter == "nocheck") != nocheck { next }
      { print $1 }'
}

# Building the program and its Debian packages: debian/control's
# Build-Depends (debhelper-compat is debhelper's), and what sigilero needs at
# run time: Qt's SVG plugins, the fonts and Qt's translations.
mapfile -t BUILD_DEPENDS < <(control_names "Source: sigilero" Build-Depends plain |
  sed 's/^debhelper-compat$/debhelper/')
mapfile -t RUNTIME_DEPENDS < <(control_names "Package: sigilero" Depends plain)
((${#BUILD_DEPENDS[@]} && ${#RUNTIME_DEPENDS[@]})) ||
  { echo "packages.sh: debian/control names no Build-Depends or Depends" >&2; exit 1; }
RUN_PACKAGES=(build-essential dpkg-dev "${BUILD_DEPENDS[@]}" "${RUNTIME_DEPENDS[@]}")
# What only the tests need: the Build-Depends marked <!nocheck> (unit and
# window tests, also run by the package build), then the rest.
mapfile -t CHECK_DEPENDS < <(control_names "Source: sigilero" Build-Depends nocheck)
TEST_PACKAGES=(
  "${CHECK_DEPENDS[@]}"
  clang libclang-rt-dev clang-format                # fuzz targets, formatting
  lintian autopkgtest                               # Debian packages: check them,
  desktop-file-utils appstream man-db xauth xvfb    # and test the installed ones
  reuse                                             # licence check
  libbenchmark-dev python3 openssl time             # benchmarks
  linux-perf valgrind heaptrack hyperfine           # profiles and timings of them
)
# The web page (scripts/web.sh) and its tests: debian/control's
# Build-Depends-Indep (Debian's emscripten 3.1.6, the acorn its optimiser
# loads, Node.js), and the three browser engines the page is tested in:
# Chromium, Firefox ESR, WebKitGTK (its WebDriver and MiniBrowser, on an
# Xvfb display, which TEST_PACKAGES brings, and its GObject bindings for the
# small web view that prints and reads the console, tests/web/webkit_view.py);
# poppler's pdftotext reads what they print.
mapfile -t WEB_PACKAGES < <(control_names "Source: sigilero" Build-Depends-Indep plain)
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 gir1.2-webkit2-4.1
  python3-gi poppler-utils)
# sigilero-cli.exe (scripts/windows.sh): Debian's MinGW-w64 cross compiler
# with POSIX threads, GoogleTest's source to build for it, Wine to run the
# tests, and Python for the comparison with the Linux program and the zip.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 cmake ninja-build python3)

case "${1:-test}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  test) wanted=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    "${WEB_TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}") ;;
  web) wanted=("${WEB_PACKAGES[@]}") ;;
  windows) wanted=("${WINDOWS_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/packages.sh [run|test|web|windows]" >&2
    exit 64
    ;;
esac

# One query for all of them; packages never installed are not listed at all.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }' || true)
missing=()
for p in "${wanted[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
# The browser test's driver comes from npm. Node.js may come from elsewhere
# than Debian (with npm inside it); only where npm is missing is Debian's
# taken.
if [ "${1:-test}" = test ] && ! command -v npm >/dev/null; then missing+=(npm); fi
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
