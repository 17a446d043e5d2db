#!/usr/bin/env bash
# Whole-process comparison: `charvo --export-png` against gnuplot drawing the
# same clustered bar chart (shared/bench/peer), interleaved in one run.
# Usage: bench/export_vs_gnuplot.sh PATH/TO/charvo [RUNS]
set -euo pipefail
charvo=$(readlink -f "${1:?usage: $0 PATH/TO/charvo [RUNS]}")
runs=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
peer=${CHARVO_PEER_DIR:-$here/../../shared/bench/peer}
[[ -f $peer/bars.gp ]] || { echo "no peer workload at $peer" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "gnuplot is needed (gnuplot-nox)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$peer/bars.dat" "$peer/bars.gp" "$work/"

# The same data as a document: items from the first column, three sets,
# their labels, the title and the axis titles; values annotated (Both).
python3 - "$work/bars.dat" "$work/BARS.CVO" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip() and not l.startswith('#')]
lines = {}
defaults = {}
for i in range(1, 121): lines[i] = '0'
for i in range(121, 135): lines[i] = '0'
for i in range(135, 139): lines[i] = '3'
lines[135] = '4'  # values inside and outside the bars
lines[139], lines[140] = 'N', 'S'
for i in range(141, 155): lines[i] = '1'
for i, v in zip(range(155, 170), 'Y10Y10Y10N10N10'): lines[i] = v
lines[170] = 'A'
for x in range(1, 61): lines[170 + x] = '%2d' % ((x - 1) % 15 + 1)
for x in range(61, 121): lines[170 + x] = ' 1'
for x in range(121, 200): lines[170 + x] = '15'
lines[370] = ' 0'
for i, v in zip(range(31, 37), ['45', '45', '60', '70', '60', '100']): lines[370 + i] = v
for k in range(1, 4):
    for i, r in enumerate(rows, 1):
        lines[442 + 60 * (k - 1) + i] = r[k]
for i, r in enumerate(rows, 1): lines[802 + i] = r[0]
for k, label in enumerate(['Set A', 'Set B', 'Set C', 'Label #4', 'Label #5', 'Label #6'], 1):
    lines[862 + k] = label
for i in (869, 870, 871): lines[i] = '0'
lines[872] = 'Monthly sales by region'
lines[875] = 'Month'
lines[876] = 'Units'
with open(sys.argv[2], 'wb') as f:
    for n in range(1, 886): f.write(lines.get(n, '').encode() + b'\r\n')
PY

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
