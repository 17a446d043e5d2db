#!/usr/bin/env bash
# kitty under Xvfb (software OpenGL), with the default --graphics=auto: the
# program asks the terminal, chooses kitty's graphics protocol, and View,
# Graph sends the chart as its PNG file, at most three times the PNG's size
# in bytes; a screenshot of the window shows the whole chart, compared with
# the program's own --export-png picture scaled to the 80x25 cells.
# Usage: kitty_png_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/x11_lib.sh"
x11_need kitty xdotool xwd python3
x11_start_server

(cd "$X11_WORK" && "$X11_CHARVO" --export-png=chart.png SAMPLE) || x11_fail "no --export-png picture"

LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=11 -o remember_window_size=no \
    -o initial_window_width=80c -o initial_window_height=25c -o window_padding_width=0 \
    -o placement_strategy=top-left \
    env CHARVO_TERMINAL_LOG="$X11_LOG" sh -c "cd '$X11_WORK' && exec '$X11_CHARVO' SAMPLE" \
    >"$X11_WORK/kitty.log" 2>&1 &
X11_PIDS+=($!)
x11_wait_log "output " 30 ||
    x11_skip "kitty did not run here (no usable OpenGL?): $(grep -v PARSE "$X11_WORK/kitty.log" | tail -1)"
grep -q "^output kitty$" "$X11_LOG" || x11_fail "kitty did not get its graphics protocol"
window=$(x11_window "${X11_PIDS[-1]}") || x11_fail "no kitty window"

sleep 0.5
x11_type "$window" g
x11_wait_log "image kitty" || x11_fail "View, Graph sent no kitty image"
line=$(grep "^image kitty" "$X11_LOG" | tail -1)
bytes=$(sed -n 's/.* bytes=\([0-9]*\).*/\1/p' <<<"$line")
png=$(sed -n 's/.* png=\([0-9]*\).*/\1/p' <<<"$line")
echo "kitty image: $bytes bytes for a PNG of $png bytes"
((bytes <= 3 * png)) || x11_fail "$bytes bytes is more than three times the PNG's $png"

# Shown over the 80x25 cells: the cell size kitty answered gives the pixels.
# A loaded machine may have kept kitty from answering in time (the program
# then goes by TERM=xterm-kitty); the window is 80x25 cells without padding.
cell=$(sed -n 's/^answers .* cell=\([0-9]*x[0-9]*\) .*/\1/p' "$X11_LOG")
if [[ -z $cell || $cell == 0x0 ]]; then
    # --shell prints WIDTH=... and HEIGHT=... for eval.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    cell="$((${WIDTH:?} / 80))x$((${HEIGHT:?} / 25))"
fi
width=$((80 * ${cell%x*}))
height=$((25 * ${cell#*x}))
x11_shot_when_still "$window" "$X11_WORK/shot.xwd" || x11_fail "no screenshot"
python3 "$X11_HERE/screenshot_compare.py" "$X11_WORK/shot.xwd" "$X11_WORK/chart.png" \
    "$width" "$height" ${X11_KEEP_SHOT:+--rgb="$X11_KEEP_SHOT"} ||
    x11_fail "the chart is not shown whole"
echo "PASS"
