#!/usr/bin/env bash
# Times sigilero-cli's encipher and decipher passes against openssl AES-128-CTR
# on the same 64 MiB Spanish text, as whole processes: elapsed seconds and peak
# resident memory, best of a few runs each. Builds nothing.
#
# usage: bench/compare_openssl.sh [SIGILERO_CLI] [REPETITIONS]
#   SIGILERO_CLI  default build/src/cli/sigilero-cli
#   REPETITIONS   default 3
# Environment: SIZE (default 64M), WORKDIR (default a temporary directory,
# removed afterwards unless given).
#
# Goal: each pass at most as slow as openssl (ratio <= 1.0) and a peak memory
# at most 4 times the text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-build/src/cli/sigilero-cli}
reps=${2:-3}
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

# best NAME OUTPUT COMMAND...: runs COMMAND with standard output to OUTPUT
# REPETITIONS times and sets best_s and best_kib to the lowest elapsed time
# and the lowest peak RSS seen.
best() {
  local name=$1 output=$2
  shift 2
  best_s="" best_kib=""
  local i seconds kib
  for ((i = 0; i < reps; i++)); do
    if ! /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >"$output"; then
      echo "compare_openssl.sh: $name failed" >&2
      exit 1
    fi
    read -r seconds kib <"$work/time.txt"
    if [ -z "$best_s" ] || awk -v a="$seconds" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$seconds
    fi
    if [ -z "$best_kib" ] || [ "$kib" -lt "$best_kib" ]; then best_kib=$kib; fi
  done
}

echo "Timing, best of $reps ..."
best "sigilero-cli encipher" "$work/cipher.txt" "$cli" encipher "$text"
enc_s=$best_s enc_kib=$best_kib
best "sigilero-cli decipher" "$work/message.txt" "$cli" decipher "$work/cipher.txt"
dec_s=$best_s dec_kib=$best_kib
best "openssl encrypt" "$work/aes.bin" \
  openssl enc -aes-128-ctr -K "$aes_key" -iv "$aes_iv" -in "$text"
ossl_enc_s=$best_s ossl_enc_kib=$best_kib
best "openssl decrypt" "$work/aes-plain.txt" \
  openssl enc -d -aes-128-ctr -K "$aes_key" -iv "$aes_iv" -in "$work/aes.bin"
ossl_dec_s=$best_s ossl_dec_kib=$best_kib

# Both round trips must give the text back (the decipher pass adds CR LF).
if ! cmp -s <(cat "$text"; printf '\r\n') "$work/message.txt"; then
  echo "compare_openssl.sh: sigilero-cli did not give the text back" >&2
  exit 1
fi
if ! cmp -s "$text" "$work/aes-plain.txt"; then
  echo "compare_openssl.sh: openssl did not give the text back" >&2
  exit 1
fi

row() {  # PASS SECONDS KIB OPENSSL_SECONDS OPENSSL_KIB
  awk -v pass="$1" -v s="$2" -v kib="$3" -v os="$4" -v okib="$5" -v bytes="$text_bytes" 'BEGIN {
    ratio = os > 0 ? s / os : 0
    mem = kib * 1024 / bytes
    verdict = (ratio <= 1.0 && mem <= 4.0) ? "yes" : "NO"
    printf "%-9s %9.2f %9.2f %7.2f %11.1f %6.2f %11.1f %6.2f  %s\n", pass, s, os, ratio,
      kib / 1024, mem, okib / 1024, okib * 1024 / bytes, verdict
  }'
}

echo
printf 'Text: %s bytes (%.1f MiB), %s\n' "$text_bytes" \
  "$(awk -v b="$text_bytes" 'BEGIN { print b / 1048576 }')" "$cli"
printf '%-9s %9s %9s %7s %11s %6s %11s %6s  %s\n' pass "sigilero" "openssl" ratio \
  "peak MiB" "x text" "ossl MiB" "x text" "goal"
printf '%-9s %9s %9s %7s %11s %6s %11s %6s  %s\n' "" "s" "s" "" "" "" "" "" ""
row encipher "$enc_s" "$enc_kib" "$ossl_enc_s" "$ossl_enc_kib"
row decipher "$dec_s" "$dec_kib" "$ossl_dec_s" "$ossl_dec_kib"
echo "(goal: ratio <= 1.00 and sigilero's peak memory <= 4.00 x text)"
