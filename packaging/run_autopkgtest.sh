#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the tests of the installed packages (debian/tests) with autopkgtest
# against the packages that packaging/build_debian.sh built in OUT_DIR, on
# this machine (the null runner: it installs them here with apt, as root).
# The packages that were not installed before are removed again afterwards.
# The results land in OUT_DIR/autopkgtest.
#
# usage: packaging/run_autopkgtest.sh [OUT_DIR]     (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-deb}
version=$(dpkg-parsechangelog -S Version)
changes=$out/sigilero_${version}_$(dpkg --print-architecture).changes
[ -f "$changes" ] || {
  echo "run_autopkgtest.sh: no $changes (packaging/build_debian.sh $out)" >&2
  exit 1
}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(sigilero sigilero-cli sigilero-web)
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }' || true)
remove_new() {
  local new=()
  for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || new+=("$p")
  done
  if ((${#new[@]})); then $SUDO dpkg --purge "${new[@]}" >/dev/null; fi
}
trap remove_new EXIT

rm -rf "$out/autopkgtest"
status=0
$SUDO autopkgtest --output-dir "$out/autopkgtest" "$changes" -- null >"$out/autopkgtest.log" 2>&1 ||
  status=$?
cat "$out/autopkgtest/summary" 2>/dev/null || tail -n 40 "$out/autopkgtest.log"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$out/autopkgtest.log" >&2
  echo "run_autopkgtest.sh: autopkgtest failed (status $status; $out/autopkgtest.log)" >&2
  exit 1
fi
