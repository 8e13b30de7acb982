#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that every C++ file of the source tree (every tracked one, in a git
# checkout) is laid out as .clang-format says, and names those that are not.
#
# usage: scripts/check_format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check_format.sh: $*" >&2
  exit 1
}

command -v clang-format >/dev/null || fail "clang-format is missing (scripts/packages.sh test)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.h.in')
else
  mapfile -d '' files < <(find . \( -path './build*' -o -path ./.git -o -path ./run -o \
    -path ./tests/web/node_modules \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) -print0)
fi
((${#files[@]})) || fail "no C++ files found"

# One run over all of them; each line it lays out otherwise is reported as
# FILE:LINE:COLUMN: error: code should be clang-formatted.
if ! report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  mapfile -t unformatted < <(sed -n \
    's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
  ((${#unformatted[@]})) || fail "clang-format failed: $report"
  {
    echo "check_format.sh: not laid out as .clang-format says (clang-format -i FILE... fixes it):"
    printf '  %s\n' "${unformatted[@]}"
  } >&2
  exit 1
fi
echo "check_format.sh: ${#files[@]} C++ files laid out as .clang-format says"
