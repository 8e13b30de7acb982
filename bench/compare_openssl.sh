#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Times sigilero-cli's encipher and decipher passes against openssl AES-128-CTR
# on the same 64 MiB Spanish text, as whole processes: elapsed seconds, CPU
# seconds and peak resident memory, the median of a few rounds in which the
# four commands take turns (so that a busy machine slows all of them alike).
# Builds nothing.
#
# usage: bench/compare_openssl.sh [SIGILERO_CLI] [ROUNDS]
#   SIGILERO_CLI  default build/src/cli/sigilero-cli
#   ROUNDS        default 5
# Environment: SIZE (default 64M), WORKDIR (default a temporary directory,
# removed afterwards unless given).
#
# Goal: each pass at most as slow as openssl (elapsed ratio <= 1.0) and a peak
# memory at most 1.25 times the text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/machine_facts.sh"
cli=${1:-build/src/cli/sigilero-cli}
reps=${2:-5}
size=${SIZE:-64M}

for tool in "$cli" /usr/bin/time openssl python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "compare_openssl.sh: '$tool' not found" >&2
    exit 66
  fi
done

if [ -n "${WORKDIR:-}" ]; then
  work=$WORKDIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

text=$work/text.txt
echo "Writing $size of Spanish text to $text ..."
python3 "$here/make_text.py" "$size" "$text"
text_bytes=$(stat -c %s "$text")

export SIGILERO_KEY=Ab3dE SIGILERO_CLONE=6038172945
aes_key=000102030405060708090a0b0c0d0e0f
aes_iv=f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff

# Huge pages the kernel gave to faults, and faults that wanted one and got
# small pages instead, so far (zero where the kernel does not count them).
thp_faults() {
  awk '$1 == "thp_fault_alloc" { a = $2 } $1 == "thp_fault_fallback" { f = $2 }
       END { print a + 0, f + 0 }' /proc/vmstat 2>/dev/null || echo "0 0"
}

# timed NAME OUTPUT COMMAND...: runs COMMAND once with standard output to
# OUTPUT and appends its elapsed seconds, user + system seconds, peak RSS in
# KiB and minor page faults to $work/NAME.times, and the huge pages given
# and refused during the run to $work/NAME.thp.
timed() {
  local name=$1 output=$2 before after
  shift 2
  before=$(thp_faults)
  if ! /usr/bin/time -f "%e %U %S %M %R" -o "$work/time.txt" "$@" >"$output"; then
    echo "compare_openssl.sh: $name failed" >&2
    exit 1
  fi
  after=$(thp_faults)
  awk '{ print $1, $2 + $3, $4, $5 }' "$work/time.txt" >>"$work/$name.times"
  echo "$before $after" | awk '{ print $3 - $1, $4 - $2 }' >>"$work/$name.thp"
}

# median NAME COLUMN: the median of a column of $work/NAME.times.
median() {
  awk -v c="$2" '{ print $c }' "$work/$1.times" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rm -f "$work"/*.times "$work"/*.thp
machine_facts
echo "Timing, median of $reps rounds ..."
for ((i = 0; i < reps; i++)); do
  timed enc "$work/cipher.txt" "$cli" encipher "$text"
  timed ossl_enc "$work/aes.bin" openssl enc -aes-128-ctr -K "$aes_key" -iv "$aes_iv" -in "$text"
  timed dec "$work/message.txt" "$cli" decipher "$work/cipher.txt"
  timed ossl_dec "$work/aes-plain.txt" \
    openssl enc -d -aes-128-ctr -K "$aes_key" -iv "$aes_iv" -in "$work/aes.bin"
done

# Both round trips must give the text back (the decipher pass adds CR LF).
if ! cmp -s <(cat "$text"; printf '\r\n') "$work/message.txt"; then
  echo "compare_openssl.sh: sigilero-cli did not give the text back" >&2
  exit 1
fi
if ! cmp -s "$text" "$work/aes-plain.txt"; then
  echo "compare_openssl.sh: openssl did not give the text back" >&2
  exit 1
fi

# row PASS NAME: the medians of sigilero-cli's NAME and openssl's ossl_NAME.
row() {
  local s cpu kib os ocpu okib
  s=$(median "$2" 1) cpu=$(median "$2" 2) kib=$(median "$2" 3)
  os=$(median "ossl_$2" 1) ocpu=$(median "ossl_$2" 2) okib=$(median "ossl_$2" 3)
  awk -v pass="$1" -v s="$s" -v cpu="$cpu" -v kib="$kib" -v os="$os" -v ocpu="$ocpu" \
    -v okib="$okib" -v bytes="$text_bytes" 'BEGIN {
    ratio = os > 0 ? s / os : 0
    cpu_ratio = ocpu > 0 ? cpu / ocpu : 0
    mem = kib * 1024 / bytes
    verdict = (ratio <= 1.0 && mem <= 1.25) ? "yes" : "NO"
    printf "%-9s %8.2f %8.2f %6.2f   %8.2f %8.2f %6.2f   %8.1f %6.2f %8.1f %6.2f  %s\n", pass,
      s, os, ratio, cpu, ocpu, cpu_ratio, kib / 1024, mem, okib / 1024, okib * 1024 / bytes,
      verdict
  }'
}

echo
printf 'Text: %s bytes (%.1f MiB), %s, median of %s rounds\n' "$text_bytes" \
  "$(awk -v b="$text_bytes" 'BEGIN { print b / 1048576 }')" "$cli" "$reps"
printf '%-9s %8s %8s %6s   %8s %8s %6s   %8s %6s %8s %6s  %s\n' "" "elapsed" "" "" \
  "cpu" "" "" "peak" "" "peak" "" ""
printf '%-9s %8s %8s %6s   %8s %8s %6s   %8s %6s %8s %6s  %s\n' pass "sigilero" "openssl" \
  ratio "sigilero" "openssl" ratio "sgl MiB" "x text" "ossl MiB" "x text" goal
row encipher enc
row decipher dec
echo "(seconds; cpu is user + system. Goal: elapsed ratio <= 1.00 and sigilero's peak"
echo " memory <= 1.25 x text.)"
# Where the kernel gives no huge pages, a 64 MiB text takes 16,384 small
# pages, and backing them costs more than the pass itself on some machines.
for name in enc dec; do
  awk -v name="$name" -v runs="$reps" '{ a += $1; f += $2; } END {
    printf "%s: %s runs, minor page faults (median) %s; huge pages given %d, refused %d\n",
      name == "enc" ? "encipher" : "decipher", runs, "'"$(median "$name" 4)"'", a, f
  }' "$work/$name.thp"
done
