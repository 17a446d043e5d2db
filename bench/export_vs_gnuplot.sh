#!/usr/bin/env bash
# Whole-process comparison: `charvo --export-png` against gnuplot drawing the
# same clustered bar chart (shared/bench/peer), interleaved in one run.
# Usage: bench/export_vs_gnuplot.sh PATH/TO/charvo [RUNS]
set -euo pipefail
charvo=$(readlink -f "${1:?usage: $0 PATH/TO/charvo [RUNS]}")
runs=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/peer_workload.sh
source "$here/peer_workload.sh"

# The same data as a document.
python3 "$here/bars_document.py" "$work/bars.dat" "$work/BARS.CVO"

cd "$work"
# Bash's own clock in microseconds: reading it starts no process, so only
# the two commands are timed.
charvo_us=0
gnuplot_us=0
for _ in $(seq "$runs"); do
    t0=${EPOCHREALTIME/./}
    "$charvo" --export-png=charvo.png BARS 2>/dev/null
    t1=${EPOCHREALTIME/./}
    gnuplot -e "set terminal pngcairo size 640,350; set output 'g.png'" bars.gp 2>/dev/null
    t2=${EPOCHREALTIME/./}
    charvo_us=$((charvo_us + t1 - t0))
    gnuplot_us=$((gnuplot_us + t2 - t1))
done
awk -v c="$charvo_us" -v g="$gnuplot_us" -v n="$runs" 'BEGIN {
    printf "runs %d\ncharvo --export-png  %.2f ms per run\ngnuplot pngcairo     %.2f ms per run\nratio (gnuplot / charvo) %.1f\n",
        n, c / n / 1e3, g / n / 1e3, g / c }'
