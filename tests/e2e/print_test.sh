#!/usr/bin/env bash
# Printing from the real terminal into a file: View, Print, mode 3, no
# position change, a key for the chart, Enter on the chart. The file then
# holds exactly one HP LaserJet portrait job.
# Usage: print_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

mkdir "$E2E_WORK/doc"
job="$E2E_WORK/jobs.prn"
e2e_start "$E2E_WORK/doc" "--printer=$job"
e2e_go
e2e_wait_cells 3 65 "Get"           # start-up opens the Files menu
keys() { e2e_tmux send-keys -t "$E2E_PANE" "$@"; e2e_wait_stable; }

keys Escape
keys v
e2e_wait_cells 5 58 "Print"
keys p
e2e_wait_text "Select (1.PortEps/ 2.LansEps/ 3.PortHP/ 4.LansHP)=>"
keys 3 Enter
e2e_wait_text "Do you want to set graph postion?"
keys N
e2e_wait_text "press Esc now"
keys x                              # any key: the chart is drawn for printing
[[ -e $job ]] && e2e_fail "something was printed before Enter"
keys Enter
# After the job the Data Screen returns with the View menu open.
e2e_wait_cells 3 58 "Graph"

size=$(stat -c %s "$job")
# 14 + (4 + 1) + (4 + 1) + 350 x 86 + 7 bytes for margins 9 and 0.
[[ $size == 30131 ]] || e2e_fail "the job has $size bytes, not 30131"
head -c 9 "$job" | od -An -c | tr -s ' ' | grep -q '033 E 033 \* t 1 0 0 R' ||
    e2e_fail "the job does not start with reset and 100 dpi"
tail -c 7 "$job" | od -An -tu1 | tr -s ' ' | grep -q '27 42 114 66 12 27 69' ||
    e2e_fail "the job does not end with end of raster, form feed, reset"
rows=$(grep -ao $'\033\\*b80W' "$job" | wc -l)
[[ $rows == 350 ]] || e2e_fail "$rows raster rows, not 350"
echo "PASS"
