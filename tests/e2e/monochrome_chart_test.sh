#!/usr/bin/env bash
# View, Graph on a terminal without colours (TERM=vt100, in tmux): the chart
# in block symbols shows its bars, since every colour but the background is
# ink. Each cell that lies wholly inside a bar of the --export-png picture
# holds ink; cells of bare background stay blank.
# Usage: monochrome_chart_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v python3 >/dev/null || { echo "FAIL: python3 is needed"; exit 1; }

mkdir "$E2E_WORK/doc"
cp "$here/data/SAMPLE.CVO" "$E2E_WORK/doc/"
(cd "$E2E_WORK/doc" && "$E2E_CHARVO" --export-png=chart.png SAMPLE) || e2e_fail "no --export-png picture"

E2E_TERM=vt100 e2e_start "$E2E_WORK/doc" SAMPLE
e2e_go
# Started with a document, the View menu is open with Graph on top.
e2e_wait_text "Graph"
e2e_wait_stable || true
e2e_tmux send-keys -t "$E2E_PANE" g
e2e_wait_gone "Graph" || true
e2e_wait_stable || true
e2e_screen >"$E2E_WORK/cells.txt"

python3 - "$here" "$E2E_WORK/doc/chart.png" "$E2E_WORK/cells.txt" <<'PY' || e2e_fail "the bars do not show"
import sys
sys.path.insert(0, sys.argv[1])
from image_files import read_png
_, _, chart = read_png(sys.argv[2])
rows = open(sys.argv[3], encoding="utf-8").read().split("\n")
BARS = {(0, 0, 170), (0, 170, 0)}  # the sample's two data sets: blue and green
inside = blank_background = background = 0
missing = []
for row in range(25):
    text = rows[row] if row < len(rows) else ""
    for column in range(80):
        cell = {chart[y][x] for y in range(row * 14, row * 14 + 14)
                for x in range(column * 8, column * 8 + 8)}
        shown = text[column] if column < len(text) else " "
        if len(cell) == 1 and cell <= BARS:
            inside += 1
            if shown == " ":
                missing.append((column + 1, row + 1))
        elif cell == {(0, 0, 0)}:
            background += 1
            blank_background += shown == " "
print("%d cells inside bars, %d without ink; %d of %d background cells blank"
      % (inside, len(missing), blank_background, background))
if inside < 100 or missing:
    print("no ink at", missing[:20])
    sys.exit(1)
if blank_background < 0.95 * background:
    sys.exit(1)
PY
e2e_tmux send-keys -t "$E2E_PANE" x
e2e_wait_text "Graph"
echo "PASS"
