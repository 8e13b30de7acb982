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
# REPETITIONS times and sets best_s, best_cpu and best_kib to the lowest
# elapsed time, the lowest user + system time and the lowest peak RSS seen.
best() {
  local name=$1 output=$2
  shift 2
  best_s="" best_cpu="" best_kib=""
  local i seconds kib user system
  for ((i = 0; i < reps; i++)); do
    if ! /usr/bin/time -f "%e %M %U %S" -o "$work/time.txt" "$@" >"$output"; then
      echo "compare_openssl.sh: $name failed" >&2
      exit 1
    fi
    read -r seconds kib user system <"$work/time.txt"
    best_s=$(awk -v a="$seconds" -v b="$best_s" 'BEGIN { print (b == "" || a < b) ? a : b }')
    best_cpu=$(awk -v a="$user" -v s="$system" -v b="$best_cpu" \
      'BEGIN { c = a + s; print (b == "" || c < b) ? c : b }')
    if [ -z "$best_kib" ] || [ "$kib" -lt "$best_kib" ]; then best_kib=$kib; fi
  done
}

echo "Timing, best of $reps ..."
best "sigilero-cli encipher" "$work/cipher.txt" "$cli" encipher "$text"
enc_s=$best_s enc_cpu=$best_cpu enc_kib=$best_kib
best "sigilero-cli decipher" "$work/message.txt" "$cli" decipher "$work/cipher.txt"
dec_s=$best_s dec_cpu=$best_cpu dec_kib=$best_kib
best "openssl encrypt" "$work/aes.bin" \
  openssl enc -aes-128-ctr -K "$aes_key" -iv "$aes_iv" -in "$text"
ossl_enc_s=$best_s ossl_enc_cpu=$best_cpu ossl_enc_kib=$best_kib
best "openssl decrypt" "$work/aes-plain.txt" \
  openssl enc -d -aes-128-ctr -K "$aes_key" -iv "$aes_iv" -in "$work/aes.bin"
ossl_dec_s=$best_s ossl_dec_cpu=$best_cpu ossl_dec_kib=$best_kib

# Both round trips must give the text back (the decipher pass adds CR LF).
if ! cmp -s <(cat "$text"; printf '\r\n') "$work/message.txt"; then
  echo "compare_openssl.sh: sigilero-cli did not give the text back" >&2
  exit 1
fi
if ! cmp -s "$text" "$work/aes-plain.txt"; then
  echo "compare_openssl.sh: openssl did not give the text back" >&2
  exit 1
fi

# row PASS SECONDS CPU KIB OPENSSL_SECONDS OPENSSL_CPU OPENSSL_KIB
row() {
  awk -v pass="$1" -v s="$2" -v cpu="$3" -v kib="$4" -v os="$5" -v ocpu="$6" -v okib="$7" \
    -v bytes="$text_bytes" 'BEGIN {
    ratio = os > 0 ? s / os : 0
    cpu_ratio = ocpu > 0 ? cpu / ocpu : 0
    mem = kib * 1024 / bytes
    verdict = (ratio <= 1.0 && mem <= 4.0) ? "yes" : "NO"
    printf "%-9s %8.2f %8.2f %6.2f   %8.2f %8.2f %6.2f   %8.1f %6.2f %8.1f %6.2f  %s\n", pass,
      s, os, ratio, cpu, ocpu, cpu_ratio, kib / 1024, mem, okib / 1024, okib * 1024 / bytes,
      verdict
  }'
}

echo
printf 'Text: %s bytes (%.1f MiB), %s, best of %s\n' "$text_bytes" \
  "$(awk -v b="$text_bytes" 'BEGIN { print b / 1048576 }')" "$cli" "$reps"
printf '%-9s %8s %8s %6s   %8s %8s %6s   %8s %6s %8s %6s  %s\n' "" "elapsed" "" "" \
  "cpu" "" "" "peak" "" "peak" "" ""
printf '%-9s %8s %8s %6s   %8s %8s %6s   %8s %6s %8s %6s  %s\n' pass "sigilero" "openssl" \
  ratio "sigilero" "openssl" ratio "sgl MiB" "x text" "ossl MiB" "x text" goal
row encipher "$enc_s" "$enc_cpu" "$enc_kib" "$ossl_enc_s" "$ossl_enc_cpu" "$ossl_enc_kib"
row decipher "$dec_s" "$dec_cpu" "$dec_kib" "$ossl_dec_s" "$ossl_dec_cpu" "$ossl_dec_kib"
echo "(seconds; cpu is user + system. Goal: elapsed ratio <= 1.00 and sigilero's peak"
echo " memory <= 4.00 x text.)"
