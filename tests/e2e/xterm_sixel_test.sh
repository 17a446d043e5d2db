#!/usr/bin/env bash
# xterm started as a VT340 under Xvfb, with the default --graphics=auto:
# the program asks the terminal, chooses sixel, and View, Graph shows the
# whole chart, its bottom frame line included, as a screenshot of the
# window shows; it is compared with the program's own --export-png picture
# scaled to the image size the program reports.
# Usage: xterm_sixel_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/x11_lib.sh"
x11_need xterm xdotool xwd python3
x11_start_server

(cd "$X11_WORK" && "$X11_CHARVO" --export-png=chart.png SAMPLE) || x11_fail "no --export-png picture"

# 10x20 cells: the window is 800x500 pixels of text.
xterm -ti vt340 -fa Monospace -fs 12 -geometry 80x25+0+0 \
    -e env CHARVO_TERMINAL_LOG="$X11_LOG" sh -c "cd '$X11_WORK' && exec '$X11_CHARVO' SAMPLE" \
    2>"$X11_WORK/xterm.log" &
X11_PIDS+=($!)
x11_sixel_chart_shown xterm "$X11_WORK/xterm.log" "xterm -ti vt340"
echo "PASS"
