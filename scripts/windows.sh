#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds sigilero-cli.exe for 64-bit Windows with Debian's MinGW-w64 into
# build-windows/, with its zip (build-windows/sigilero-cli-VERSION-windows-
# x86_64.zip and its .sha256) and its tests, which ctest runs under Wine:
#
#   scripts/windows.sh [CMAKE_OPTION...]
#   ctest --test-dir build-windows
#
# The tests compare the .exe with the Linux sigilero-cli of the build tree
# in SIGILERO_LINUX_BUILD (build/ by default; build it first). The zip is
# then made a second time, in another folder and from nothing, and must be
# the same bytes. Wine keeps its prefix in build-windows/wine and its home
# in build-windows/wine-home.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh windows

linux_build="${SIGILERO_LINUX_BUILD:-$PWD/build}"
jobs=$(nproc)
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release "-DSIGILERO_LINUX_BUILD=$linux_build" "${@:2}"
}
configure build-windows -DSIGILERO_BUILD_TESTS=ON "$@"
cmake --build build-windows -j "$jobs"

# The same zip from a second build in another folder.
again=build-windows/again
rm -rf "$again"
configure "$again" -DSIGILERO_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$again" -j "$jobs" --target sigilero_windows_zip >/dev/null
zip=$(cd build-windows && ls sigilero-cli-*-windows-x86_64.zip)
if ! cmp "build-windows/$zip" "$again/$zip"; then
  echo "windows.sh: two builds of the same source made different zips" >&2
  exit 1
fi
rm -rf "$again"
echo "windows.sh: build-windows/$zip ($(cut -d' ' -f1 "build-windows/$zip.sha256")), reproducible"
