#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that every file of the source tree states its copyright and licence,
# in a header comment or, for files that cannot carry one, in .reuse/dep5,
# and that the licence texts at the root are the ones Debian ships.
#
# usage: packaging/check_licences.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check_licences.sh: $*" >&2
  exit 1
}

cmp -s COPYING /usr/share/common-licenses/GPL-3 || fail "COPYING is not the text of the GPL 3"
cmp -s LICENSES/CC0-1.0.txt /usr/share/common-licenses/CC0-1.0 ||
  fail "LICENSES/CC0-1.0.txt is not the text of CC0 1.0"
# Build folders and other untracked files are not part of the source.
reuse lint
# The Debian copyright file says what the REUSE data says.
packaging/check_copyright.py
