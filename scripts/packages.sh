#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those (quick when
# everything is there).
#
#   scripts/packages.sh run    what building and running the program needs
#                              (and building its Debian package)
#   scripts/packages.sh test   that, plus what the tests, the sanitizer and
#                              fuzz builds, the package check and the
#                              benchmarks need (the default)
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
  clang libclang-rt-dev clang-format                # fuzz targets, formatting
  desktop-file-utils appstream man-db lintian       # package check
  reuse                                             # licence check
  libbenchmark-dev python3 openssl time xvfb        # benchmarks
)

case "${1:-test}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  test) wanted=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/packages.sh [run|test]" >&2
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
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
