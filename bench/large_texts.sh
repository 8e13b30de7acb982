#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Large texts in the window and large key books, as whole processes, the
# median of a few rounds each, beside Qt's own cost of the same (a bare
# QPlainTextEdit, bare QListWidgets). Builds nothing; the window runs on
# the offscreen platform with the platform's accessibility on, as a screen
# reader has it (see window_large_text.cpp).
#
#   window, 8 MiB pasted, then Cifrar: peak memory after the pass against
#     the paste's own peak (goal <= 1.5), and the bare QPlainTextEdit given
#     the same paste and the same cipher text;
#   window, 1 MiB, Cifrar and Descifrar: from the key press to the status
#     line's message, and to the painted result (goal <= 0.3 s);
#   key book of 100 MiB: sigilero-cli book list, peak memory against the
#     file (goal <= 2) under GNU time; the key-book window's open (goal
#     <= 3) and the bare lists.
#
# usage: bench/large_texts.sh [BUILD] [ROUNDS]
#   BUILD   default build (its bench/ and src/cli/ are used)
#   ROUNDS  default 3
# Environment: WORKDIR (default a temporary directory, removed afterwards
# unless given), BOOK_MIB (default 100).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/machine_facts.sh"
build=${1:-build}
reps=${2:-3}
window=$build/bench/sigilero_window_large_text
cli=$build/src/cli/sigilero-cli
make_book=$build/bench/sigilero_make_book
for tool in "$window" "$cli" "$make_book" /usr/bin/time python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "large_texts.sh: '$tool' not found (build it first)" >&2; exit 66; }
done
window=$(realpath "$window") cli=$(realpath "$cli") make_book=$(realpath "$make_book")

if [ -n "${WORKDIR:-}" ]; then
  work=$WORKDIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
export SIGILERO_KEY=Ab3dE SIGILERO_CLONE=6038172945
# The window's settings and the CLI's stay inside the work folder.
export HOME=$work XDG_CONFIG_HOME=$work/config

python3 "$here/make_text.py" 8M "$work/m8.txt"
python3 "$here/make_text.py" 1M "$work/m1.txt"
"$cli" encipher "$work/m8.txt" >"$work/m8.cif"
"$cli" encipher "$work/m1.txt" >"$work/m1.cif"
"$make_book" "${BOOK_MIB:-100}" "$work/book.txt" >/dev/null
book_mib=$(awk -v b="$(stat -c %s "$work/book.txt")" 'BEGIN { printf "%.1f", b / 1048576 }')

# runs NAME COMMAND...: runs COMMAND $reps times, appending its "key value"
# lines to $work/NAME.
runs() {
  local name=$1
  shift
  for _ in $(seq "$reps"); do "$@" 2>/dev/null >>"$work/$name"; done
}
# median NAME KEY: the median of KEY's values in $work/NAME.
median() {
  awk -v k="$2" '$1 == k { print $2 }' "$work/$1" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

runs w8 "$window" encipher "$work/m8.txt"
runs b8 "$window" bare "$work/m8.txt" "$work/m8.cif"
runs w1 "$window" encipher "$work/m1.txt"
runs d1 "$window" decipher "$work/m1.cif"
runs b1 "$window" bare "$work/m1.txt" "$work/m1.cif"
runs wb "$window" book "$work/book.txt"
runs bb "$window" bare-book "$work/book.txt"
for _ in $(seq "$reps"); do
  /usr/bin/time -f "list_s %e
list_kib %M" -a -o "$work/cli" "$cli" book list --access-key 47213 --file "$work/book.txt" >/dev/null
done

machine_facts
echo "  (medians of $reps runs; other work on the machine disturbs the times, not the memory)"
echo
echo "Window, 8 MiB pasted, then Cifrar (MiB):"
p=$(median w8 paste_peak_mib) q=$(median w8 pass_peak_mib)
echo "  sigilero: paste peak $p, peak after Cifrar $q: $(ratio "$q" "$p") x the paste's (goal <= 1.5)"
bp=$(median b8 paste_peak_mib) bq=$(median b8 pass_peak_mib)
echo "  bare QPlainTextEdit: paste peak $bp, peak with the cipher text $bq: $(ratio "$bq" "$bp") x;" \
  "sigilero's peak is $(ratio "$q" "$bq") x the bare one's"
echo "  resident a second later: sigilero $(median w8 resident_after_mib), bare $(median b8 resident_after_mib)"
echo "  key press to message / to painted (ms): sigilero $(median w8 to_message_ms) / $(median w8 to_painted_ms)"
echo
echo "Window, 1 MiB (ms, goal <= 300 to the message):"
echo "  Cifrar, key press to message / to painted: $(median w1 to_message_ms) / $(median w1 to_painted_ms)"
echo "  Descifrar, key press to message / to painted: $(median d1 to_message_ms) / $(median d1 to_painted_ms)"
echo "  bare QPlainTextEdit, the cipher text set / painted: $(median b1 to_message_ms) / $(median b1 to_painted_ms)"
echo
echo "Key book of $book_mib MiB ($(median wb entries) entries):"
c=$(awk -v k=list_kib '$1 == k { print $2 / 1024 }' "$work/cli" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
s=$(awk -v k=list_s '$1 == k { print $2 }' "$work/cli" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "  sigilero-cli book list: peak $c MiB, $(ratio "$c" "$book_mib") x the book (goal <= 2), $s s"
o=$(median wb open_peak_mib) bo=$(median bb open_peak_mib)
echo "  key-book window, open: peak $o MiB, $(ratio "$o" "$book_mib") x the book (goal <= 3), $(median wb to_open_ms) ms"
echo "  bare QListWidgets holding the same lines: peak $bo MiB, $(ratio "$bo" "$book_mib") x the book;" \
  "the window's is $(ratio "$o" "$bo") x the bare one's"
