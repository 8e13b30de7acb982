#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a translated manual page has drifted from the English one: both
# must have the same number of sections and, section by section, the same
# tagged items (options, keys, files, variables, exit codes, settings, in
# the same order), and name the same options anywhere.
#
# usage: packaging/compare_man_pages.sh ENGLISH.1 TRANSLATED.1 [...pairs]
set -euo pipefail

# One line per section ("S") and per tagged item ("T" and the tag's first
# word, without font macros or escapes, so that metavariables may differ).
outline() {
  awk '
    /^\.SH/ { print "S"; next }
    /^\.TP/ { tag = 1; next }
    tag {
      tag = 0
      line = $0
      sub(/^\.[A-Z]+ +/, "", line)
      gsub(/\\-/, "-", line)
      gsub(/"/, "", line)
      split(line, words, " ")
      print "T " words[1]
    }' "$1"
}

options() {
  grep -Eo '\\-\\-[a-z0-9][a-z0-9\\-]*' "$1" | sed 's/\\//g' | sort -u
}

status=0
while (($# >= 2)); do
  english=$1 translated=$2
  shift 2
  if ! diff <(outline "$english") <(outline "$translated") >/dev/null; then
    echo "compare_man_pages.sh: $translated does not follow $english (< English, > translation):" >&2
    diff <(outline "$english") <(outline "$translated") >&2 || true
    status=1
  fi
  if ! diff <(options "$english") <(options "$translated") >/dev/null; then
    echo "compare_man_pages.sh: $translated and $english name different options:" >&2
    diff <(options "$english") <(options "$translated") >&2 || true
    status=1
  fi
done
exit "$status"
