#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the source package and the three binary packages from this tree with
# dpkg-buildpackage, offline, into OUT_DIR: the .dsc and .tar.xz, the .debs
# (and their -dbgsym), the .buildinfo and the .changes.
#
# The build runs on a copy of the source as git sees it (tracked files and
# new ones that are not ignored, as they are in the working tree), so that
# build folders and node_modules stay out of the source package.
#
# usage: packaging/build_debian.sh OUT_DIR [DPKG_BUILDPACKAGE_OPTION...]
#        e.g. DEB_BUILD_OPTIONS=nocheck packaging/build_debian.sh build-deb
set -euo pipefail
cd "$(dirname "$0")/.."
(($# >= 1)) || {
  echo "usage: packaging/build_debian.sh OUT_DIR [DPKG_BUILDPACKAGE_OPTION...]" >&2
  exit 64
}
out=$1
shift
version=$(dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out/sigilero-$version"
out=$(cd "$out" && pwd)
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar -c --null -T - -f - | tar -x -C "$out/sigilero-$version"
cd "$out/sigilero-$version"
# Offline: where this user may make a network namespace (root may), the build
# runs in one without a network, so that a step that reaches for one fails.
offline=()
if unshare --net true 2>/dev/null; then
  offline=(unshare --net)
else
  echo "build_debian.sh: no network namespace here; building with the network" >&2
fi
"${offline[@]}" dpkg-buildpackage -us -uc "$@"
