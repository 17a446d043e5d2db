#!/usr/bin/env bash
# Per-chart cost of the vector exports in one long run: `charvo
# --export-svg=OUTDIR/` and `--export-pdf=OUTDIR/` on one worker over 1000
# documents of the thirteen chart types, against `--export-png` of the same
# and against one gnuplot process drawing the peer workload's bar chart
# again and again on its svg and pdfcairo terminals (shared/bench/peer).
# They take turns, ROUNDS times (5 unless set), and each one's median round
# counts. Then the SVG and PNG sizes of the six examples/.
# Usage: bench/vector_vs_gnuplot.sh PATH/TO/charvo [DOCUMENTS] [GNUPLOT-CHARTS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/peer_workload.sh
source "$here/peer_workload.sh" "$@"
cd "$work"
peer_documents "$documents"

# gnuplot's own loop on each terminal: the whole script again per chart.
for terminal in svg pdf; do
    if [[ $terminal == svg ]]; then setting='svg size 640,350'; else setting='pdfcairo size 6.4in,3.5in'; fi
    cat >"loop-$terminal.gp" <<GP
set terminal $setting
do for [i=1:$charts] {
    set output sprintf('g-$terminal/%d.$terminal', i)
    load 'bars.gp'
}
GP
    mkdir "g-$terminal"
done

pngs=() svgs=() pdfs=() gsvgs=() gpdfs=()
for _ in $(seq "$rounds"); do
    pngs+=("$(elapsed_us "$charvo" --export-png=png/ -j1 "${names[@]}")")
    svgs+=("$(elapsed_us "$charvo" --export-svg=svg/ -j1 "${names[@]}")")
    pdfs+=("$(elapsed_us "$charvo" --export-pdf=pdf/ -j1 "${names[@]}")")
    gsvgs+=("$(elapsed_us gnuplot loop-svg.gp)")
    gpdfs+=("$(elapsed_us gnuplot loop-pdf.gp)")
done
[[ -f svg/D0001.svg && -f pdf/D0001.pdf && -f g-svg/$charts.svg && -f g-pdf/$charts.pdf ]] ||
    { echo "an output is missing" >&2; exit 1; }

awk -v png="$(median "${pngs[@]}")" -v svg="$(median "${svgs[@]}")" \
    -v pdf="$(median "${pdfs[@]}")" -v gsvg="$(median "${gsvgs[@]}")" \
    -v gpdf="$(median "${gpdfs[@]}")" -v n="$documents" -v c="$charts" -v r="$rounds" 'BEGIN {
    printf "median of %d rounds, one worker\n", r
    printf "charvo png      %d documents  %8.3f ms per chart\n", n, png / n / 1e3
    printf "charvo svg      %d documents  %8.3f ms per chart\n", n, svg / n / 1e3
    printf "charvo pdf      %d documents  %8.3f ms per chart\n", n, pdf / n / 1e3
    printf "gnuplot svg     %d charts     %8.3f ms per chart\n", c, gsvg / c / 1e3
    printf "gnuplot pdfcairo %d charts    %8.3f ms per chart\n", c, gpdf / c / 1e3
    printf "svg / png per chart              %.2f times\n", svg / png
    printf "pdf / png per chart              %.2f times\n", pdf / png
    printf "gnuplot svg / charvo svg         %.1f times\n", (gsvg / c) / (svg / n)
    printf "gnuplot pdfcairo / charvo pdf    %.1f times\n", (gpdf / c) / (pdf / n) }'

# The examples: SVG against PNG, in bytes.
cp "$here"/../examples/*.CVO .
examples=()
for f in "$here"/../examples/*.CVO; do examples+=("$(basename "$f" .CVO)"); done
"$charvo" --export-svg=ex/ "${examples[@]}"
"$charvo" --export-png=ex/ "${examples[@]}"
printf '%-10s %8s %8s\n' example svg png
for e in "${examples[@]}"; do
    printf '%-10s %8d %8d\n' "$e" "$(stat -c %s "ex/$e.svg")" "$(stat -c %s "ex/$e.png")"
done
