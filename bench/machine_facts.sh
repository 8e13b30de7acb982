#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the facts of this machine that decide the benchmarks' figures, so
# that two reports can be compared: the processor and the instruction sets
# that the passes and openssl use, whether large buffers can get huge pages,
# the state of the font cache and configuration that every window with text
# reads at its start, and how busy the machine is.
#
# usage: bench/machine_facts.sh        (sourced by the other scripts too)

machine_facts() {
  local model flags thp defrag
  model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)
  flags=$(awk -F': ' '/^flags/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)
  echo "Machine facts:"
  echo "  processor:   ${model:-unknown}, $(nproc) cores$(grep -qw hypervisor <<<"$flags" && echo ', virtual machine')"
  local have=()
  for f in sse2 avx2 avx512f aes vaes sha_ni; do grep -qw "$f" <<<"$flags" && have+=("$f"); done
  echo "  instructions: ${have[*]:-none of sse2 avx2 avx512f aes vaes sha_ni}"
  echo "  kernel:      $(uname -r), memory $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo), available $(awk '/^MemAvailable/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
  thp=$(sed -E 's/.*\[(.*)\].*/\1/' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null)
  defrag=$(sed -E 's/.*\[(.*)\].*/\1/' /sys/kernel/mm/transparent_hugepage/defrag 2>/dev/null)
  echo "  huge pages:  transparent ${thp:-unknown}, defrag ${defrag:-unknown}"
  if command -v fc-match >/dev/null; then
    # Each font folder's cache is valid when its checksum matches the
    # folder's; a stale one makes every start read the folder's fonts.
    # One lookup, with the cache (16) and configuration (1024) reports on.
    local debug cache valid total configs
    debug=$(FC_DEBUG=1040 fc-match sans 2>&1)
    cache=$(grep FcCacheTimeValid <<<"$debug" || true)
    total=$(grep -c . <<<"$cache" || true)
    valid=$(awk '{ if ($(NF - 3) == $NF) n++ } END { print n + 0 }' <<<"$cache")
    configs=$(grep 'Loading config file from' <<<"$debug" | grep -vc ' done$' || true)
    echo "  fonts:       $valid of $total font folders with a valid cache, $configs configuration files, $(fc-list | wc -l) fonts"
  else
    echo "  fonts:       fontconfig not installed"
  fi
  echo "  load:        $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  machine_facts
fi
