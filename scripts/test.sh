#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds everything and runs every test: the normal build and its tests,
# the web page's build and tests among them (in Chromium, Firefox ESR and
# WebKitGTK; SIGILERO_SKIP_WEB=1 skips them), the Debian source and binary
# packages with their checks and the tests of the installed packages, the
# same tests under AddressSanitizer + UndefinedBehaviorSanitizer, and a short
# run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh test

# Every file states its copyright and licence (and debian/copyright says the
# same).
packaging/check_licences.sh
# Every C++ file is laid out as .clang-format says.
scripts/check_format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Here every warning is an error (a user's own build only warns).
werror=-DSIGILERO_WERROR=ON

# The web page's tests are ctest's too (tests/web/run.mjs): the page built
# by scripts/web.sh (before the packages, whose check compares the packaged
# page with this one), the module under Node against the core and
# sigilero-cli, the page in each browser engine. Their driver libraries come
# from npm (pinned in tests/web/package-lock.json; no browser is
# downloaded).
web_tests=-DSIGILERO_WEB_TESTS=OFF
if [ "${SIGILERO_SKIP_WEB:-0}" != 1 ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  web_tests=-DSIGILERO_WEB_TESTS=ON
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" "$web_tests" \
  -DSIGILERO_BUILD_TESTS=ON -DSIGILERO_BUILD_BENCH=ON -DSIGILERO_BUILD_FUZZ=OFF
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# sigilero-cli.exe for Windows, its reproducible zip, and its tests under
# Wine: the core's and the CLI's, and the .exe against the program above.
scripts/windows.sh "$werror"
ctest --test-dir build-windows --output-on-failure -j "$jobs"

# The Debian packages, built by dpkg-buildpackage offline: source, sigilero,
# sigilero-cli and sigilero-web. The unit and window tests of these same
# sources ran above, so the package build leaves them out (nocheck). Then
# lintian and the checks of the packages; a second build from the source
# package, in another folder and later, that must give the same bytes (it
# runs the tests under dh_auto_test, as Debian's build does, so the tests
# also pass in the package's build and change nothing in the packages); and
# the tests of the installed packages (debian/tests) under autopkgtest, on
# this machine (its null runner installs the packages, and this removes
# those that were not installed).
DEB_BUILD_OPTIONS="nocheck parallel=$jobs" packaging/build_debian.sh build-deb
packaging/check_package.sh build-deb
DEB_BUILD_OPTIONS="parallel=$jobs" packaging/check_reproducible.sh build-deb
packaging/run_autopkgtest.sh build-deb

# (The web page's tests ran above; they hold no native code of their own.)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSIGILERO_SANITIZE=ON "$werror" \
  -DSIGILERO_WEB_TESTS=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ "${SIGILERO_SKIP_FUZZ:-0}" != 1 ]; then
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" \
    -DSIGILERO_BUILD_GUI=OFF -DSIGILERO_BUILD_TESTS=OFF -DSIGILERO_BUILD_FUZZ=ON
  cmake --build build-fuzz -j "$jobs"
  seconds="${SIGILERO_FUZZ_SECONDS:-20}"
  # One target: the inputs that once failed it first, every time, then its
  # timed run. The targets run side by side, each for its whole time, and
  # their outputs are shown one after another.
  fuzz_target() {
    local target=$1 name
    name=$(basename "$target")
    if [ -d "tests/fuzz/regressions/$name" ]; then
      echo "== $name: $(find "tests/fuzz/regressions/$name" -type f | wc -l) saved input(s)"
      "$target" tests/fuzz/regressions/"$name"/* 2>&1 | grep -E '^(Executed|Running)' | tail -n 1
    fi
    echo "== $name ($seconds s)"
    "$target" -max_total_time="$seconds" -print_final_stats=0 2>&1 | tail -n 3
  }
  pids=()
  logs=()
  for target in build-fuzz/tests/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    logs+=("$target.log")
    fuzz_target "$target" >"$target.log" 2>&1 &
    pids+=("$!")
  done
  fuzz_failed=0
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || fuzz_failed=1
    cat "${logs[$i]}"
  done
  if [ "$fuzz_failed" != 0 ]; then
    echo "test.sh: a fuzz target failed (its output is above)" >&2
    exit 1
  fi
fi
echo "All tests passed."
