#!/usr/bin/env bash
# mlterm under Xvfb, with the default --graphics=auto:
# the program asks the terminal, chooses sixel, and View, Graph shows the
# whole chart, its bottom frame line included, as a screenshot of the
# window shows; it is compared with the program's own --export-png picture
# scaled to the image size the program reports.
# Usage: mlterm_sixel_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/x11_lib.sh"
x11_need mlterm xdotool xwd python3
x11_start_server

(cd "$X11_WORK" && "$X11_CHARVO" --export-png=chart.png SAMPLE) || x11_fail "no --export-png picture"

mlterm -O none -geometry 80x25+0+0 \
    -e env CHARVO_TERMINAL_LOG="$X11_LOG" sh -c "cd '$X11_WORK' && exec '$X11_CHARVO' SAMPLE" \
    >"$X11_WORK/mlterm.log" 2>&1 &
X11_PIDS+=($!)
x11_wait_log "output " || x11_skip "mlterm did not run the program: $(tail -1 "$X11_WORK/mlterm.log")"
grep -q "^output sixel$" "$X11_LOG" || x11_fail "mlterm did not get sixel"
window=$(x11_window "${X11_PIDS[-1]}") || x11_fail "no mlterm window"

# Started with a document, the View menu is open with Graph on top.
x11_wait_log "answers " 1 || x11_fail "the terminal was not asked"
sleep 0.5
x11_type "$window" g
x11_wait_log "image sixel" || x11_fail "View, Graph sent no sixel image"
size=$(x11_image_size)
echo "image: $size"
x11_shot_when_still "$window" "$X11_WORK/shot.xwd" || x11_fail "no screenshot"
python3 "$X11_HERE/screenshot_compare.py" "$X11_WORK/shot.xwd" "$X11_WORK/chart.png" \
    "${size%x*}" "${size#*x}" ${X11_KEEP_SHOT:+--rgb="$X11_KEEP_SHOT"} ||
    x11_fail "the chart is not shown whole"
echo "PASS"
