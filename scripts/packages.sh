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
set -euo pipefail

RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev gettext
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  fonts-liberation fonts-liberation2 fonts-comic-neue fontconfig
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev                         # unit and window tests
  qt6-base-private-dev                              # window tests: accessibility on
  poppler-utils                                     # printed-page test (pdftotext)
  strace                                            # order of a save's system calls
  clang libclang-rt-dev clang-format                # fuzz targets, formatting
  desktop-file-utils appstream man-db lintian       # package check
  reuse                                             # licence check
  libbenchmark-dev python3 openssl time xvfb        # benchmarks
  linux-perf valgrind heaptrack hyperfine           # profiles and timings of them
)
# The web page (scripts/web.sh) and its tests: Debian's emscripten (3.1.6,
# which brings Node.js and the acorn its optimiser loads) and Chromium.
WEB_PACKAGES=(emscripten node-acorn)
WEB_TEST_PACKAGES=(chromium)

case "${1:-test}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  test) wanted=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    "${WEB_TEST_PACKAGES[@]}") ;;
  web) wanted=("${WEB_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/packages.sh [run|test|web]" >&2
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
