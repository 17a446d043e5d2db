#!/usr/bin/env bash
# Per-chart cost in one long run: `charvo --export-png=OUTDIR/` over 1000
# documents of the thirteen chart types (on one worker and on four), against
# one gnuplot process drawing the peer workload's bar chart again and again
# (shared/bench/peer). The three take turns, ROUNDS times (5 unless set),
# and each one's median round counts, so a busy moment of the machine
# weighs on all of them alike.
# Usage: bench/batch_vs_gnuplot.sh PATH/TO/charvo [DOCUMENTS] [GNUPLOT-CHARTS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/peer_workload.sh
source "$here/peer_workload.sh" "$@"
cd "$work"
peer_documents "$documents"

# gnuplot's own loop: the whole script again for each chart, one process.
cat >loop.gp <<GP
set terminal pngcairo size 640,350
do for [i=1:$charts] {
    set output sprintf('g/%d.png', i)
    load 'bars.gp'
}
GP
mkdir g

ones=() fours=() gps=()
for _ in $(seq "$rounds"); do
    ones+=("$(elapsed_us "$charvo" --export-png=out1/ -j1 "${names[@]}")")
    fours+=("$(elapsed_us "$charvo" --export-png=out4/ -j4 "${names[@]}")")
    gps+=("$(elapsed_us gnuplot loop.gp)")
done
one=$(median "${ones[@]}")
four=$(median "${fours[@]}")
gp=$(median "${gps[@]}")
cmp -s out1/D0001.png out4/D0001.png || { echo "-j1 and -j4 differ" >&2; exit 1; }
[[ -f g/$charts.png ]] || { echo "gnuplot drew no charts" >&2; exit 1; }

awk -v one="$one" -v four="$four" -v gp="$gp" -v n="$documents" -v c="$charts" -v r="$rounds" 'BEGIN {
    printf "median of %d rounds\n", r
    printf "charvo -j1   %d documents  %8.3f ms per chart\n", n, one / n / 1e3
    printf "charvo -j4   %d documents  %8.3f ms per chart\n", n, four / n / 1e3
    printf "gnuplot      %d charts     %8.3f ms per chart\n", c, gp / c / 1e3
    printf "gnuplot / charvo -j1 per chart   %.1f times\n", (gp / c) / (one / n)
    printf "charvo -j1 / -j4                 %.2f times\n", one / four }'
