#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Times how long the program's main window takes to be shown and painted,
# against an empty Qt 6 Widgets window of the same size (679 x 402), both on
# the same Xvfb display, started alternately. Prints each side's median and
# the ratio. Builds nothing.
#
# usage: bench/startup.sh [SIGILERO] [MINIMAL_WINDOW] [RUNS]
#   SIGILERO        default build/src/gui/sigilero
#   MINIMAL_WINDOW  default build/bench/sigilero_minimal_window
#   RUNS            runs of each, default 15 (at least 7)
#
# How "shown and painted" is measured: both programs are started with
# SIGILERO_EXIT_AFTER_FIRST_PAINT=1, which makes them end right after their
# window's first paint has been flushed and the X server has processed it
# (a round trip), without tearing anything down. One run is the whole
# process's wall time, from its start to its end, as bash's `time` reports it
# (no extra process of ours inside the interval but `timeout`, the same for
# both); its CPU time (user + system) is shown beside it, as a figure that a
# busy machine disturbs less. The first run of each is a warm-up and is not
# counted.
#
# Goal: ratio <= 1.5.
set -euo pipefail

source "$(dirname "$0")/machine_facts.sh"
sigilero=${1:-build/src/gui/sigilero}
minimal=${2:-build/bench/sigilero_minimal_window}
runs=${3:-15}

for program in "$sigilero" "$minimal"; do
  [ -x "$program" ] || { echo "startup.sh: '$program' not found (build it first)" >&2; exit 66; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb not found (apt-get install xvfb)" >&2; exit 66; }
((runs >= 7)) || { echo "startup.sh: at least 7 runs" >&2; exit 64; }
sigilero=$(realpath "$sigilero")
minimal=$(realpath "$minimal")

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# On a machine that others share, the display server and the programs run at
# the highest priority allowed (nice -20 for root), so that other work
# disturbs the figures less; both sides get the same.
priority=()
if nice -n -20 true 2>/dev/null; then priority=(nice -n -20); fi

# A display of our own: Xvfb picks a free number and writes it to fd 3.
"${priority[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "startup.sh: Xvfb did not start" >&2; exit 1; }

# A scratch home with a working folder beside the current directory, so the
# program reads default settings and writes nothing of the user's.
mkdir -p "$work/home" "$work/runtime" "$work/program" "$work/Sigilo_R"
chmod 700 "$work/runtime"
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export SIGILERO_EXIT_AFTER_FIRST_PAINT=1
cd "$work/program"

# time_one PROGRAM: prints the run's wall time and its CPU time (user +
# system), in milliseconds.
time_one() {
  local TIMEFORMAT='%3R %3U %3S' times
  if ! times=$({ time "${priority[@]}" timeout 60 "$1" >/dev/null 2>>"$work/programs.log"; } 2>&1); then
    tail -n 20 "$work/programs.log" >&2
    echo "startup.sh: '$1' did not end after its first paint" >&2
    exit 1
  fi
  awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times"
}

# median COLUMN: the median of that column of standard input.
median() { awk -v c="$1" '{ print $c }' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

machine_facts
time_one "$sigilero" >/dev/null
time_one "$minimal" >/dev/null
: >"$work/sigilero.ms"
: >"$work/minimal.ms"
for ((i = 0; i < runs; i++)); do
  # Alternate which one goes first, so neither always follows the other.
  if ((i % 2)); then
    time_one "$minimal" >>"$work/minimal.ms"
    time_one "$sigilero" >>"$work/sigilero.ms"
  else
    time_one "$sigilero" >>"$work/sigilero.ms"
    time_one "$minimal" >>"$work/minimal.ms"
  fi
done

echo "Shown and painted on Xvfb $DISPLAY, $runs runs each, alternately${priority:+, at nice -20} (ms):"
printf '  %-15s %8s %8s   %s\n' "" "wall" "cpu" "wall of each run"
for name in sigilero minimal; do
  printf '  %-15s %8s %8s   %s\n' "$name" "$(median 1 <"$work/$name.ms")" \
    "$(median 2 <"$work/$name.ms")" "$(awk '{ printf "%s ", $1 }' "$work/$name.ms")"
done
awk -v a="$(median 1 <"$work/sigilero.ms")" -v b="$(median 1 <"$work/minimal.ms")" \
  -v ca="$(median 2 <"$work/sigilero.ms")" -v cb="$(median 2 <"$work/minimal.ms")" 'BEGIN {
  ratio = a / b
  printf "Ratio of the medians, sigilero / minimal window: wall %.2f, cpu %.2f\n", ratio, ca / cb
  printf "Goal: wall ratio <= 1.50: %s\n", ratio <= 1.5 ? "met" : "NOT met"
}'
