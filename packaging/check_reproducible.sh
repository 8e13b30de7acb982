#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the binary packages a second time from the source package in
# OUT_DIR (packaging/build_debian.sh made it), unpacked into another folder
# and built later, and fails unless every .deb has the same bytes as the
# first build's: the packages are reproducible.
#
# usage: packaging/check_reproducible.sh [OUT_DIR]     (default: build-deb)
#        DEB_BUILD_OPTIONS are the build's, as for the first one.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-deb}
again=$out-again

fail() {
  echo "check_reproducible.sh: $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -S Version)
dsc=$out/sigilero_$version.dsc
[ -f "$dsc" ] || fail "no $dsc (packaging/build_debian.sh $out)"
rm -rf "$again"
mkdir -p "$again"
# Another path, of another length, than the first build's.
dpkg-source --no-check -x "$dsc" "$again/second-build-of-sigilero-$version" >/dev/null
(cd "$again/second-build-of-sigilero-$version" && dpkg-buildpackage -us -uc -b) \
  >"$again/build.log" 2>&1 || { tail -n 40 "$again/build.log" >&2; fail "the second build failed"; }

count=0
for deb in "$out"/*.deb; do
  name=$(basename "$deb")
  [ -f "$again/$name" ] || fail "the second build made no $name"
  cmp -s "$deb" "$again/$name" ||
    fail "$name differs between the two builds (diffoscope $deb $again/$name shows how)"
  echo "$(sha256sum <"$deb" | cut -d' ' -f1)  $name"
  count=$((count + 1))
done
[ "$(find "$again" -maxdepth 1 -name '*.deb' | wc -l)" = "$count" ] ||
  fail "the second build made other packages than the first"
echo "check_reproducible.sh: the $count packages are the same bytes from both builds"
