#!/usr/bin/env bash
# The mouse and the clipboard end to end, under Xvfb: xdotool clicks on the
# menu bar's ChartType and on the pull-down's "E. Horizontal Bar", in a real
# xterm and in the window, choose that chart type (the saved document says
# so); a 3x4 block put on the X clipboard with xclip and pasted into INPUT
# DATA MODE in the window with Ctrl+V fills the same cells as typing it (the
# saved documents are the same bytes). Skipped (77) where the X tools are
# missing.
# Usage: mouse_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/x11_lib.sh"
x11_need xterm xdotool xclip xwd python3
x11_start_server
export SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# A document whose chart type is C, in a folder of its own per run.
new_document() {
    rm -rf "${X11_WORK:?}/${1:?}" && mkdir "$X11_WORK/$1"
    python3 - "$X11_WORK/$1/SALES.CVO" <<'PY'
import sys
with open(sys.argv[1], 'wb') as f:
    for n in range(1, 886):
        f.write((b'C' if n == 170 else b'') + b'\r\n')
PY
}

chart_type() { sed -n '170p' "$X11_WORK/$1/SALES.CVO" | tr -d '\r'; }

# wait_gone PID WHAT: the process ends by itself within 20 s.
wait_gone() {
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    x11_fail "$2: the program is still running"
}

# click WINDOW X Y: a left click at pixel (X, Y) of the window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Save over the document, then Quit, Quit: "/" reaches the menu bar from any
# menu or form.
save_and_quit() {
    xdotool mousemove --window "$1" 2 2
    xdotool key --delay 60 slash f s Return y slash q q
}

# --- In xterm: the reports of a real terminal.
new_document xterm
xterm -fa Monospace -fs 12 -b 0 -geometry 80x25+0+0 \
    -e env CHARVO_TERMINAL_LOG="$X11_LOG" sh -c "cd '$X11_WORK/xterm' && exec '$X11_CHARVO' SALES" \
    2>"$X11_WORK/xterm.log" &
xterm_pid=$!
X11_PIDS+=("$xterm_pid")
x11_wait_log "output " || x11_skip "xterm did not run the program: $(tail -1 "$X11_WORK/xterm.log")"
x11_wait_log "input mouse" || x11_fail "the program did not ask for mouse reports"
window=$(x11_window "$xterm_pid") || x11_fail "no xterm window"
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_w=$((WIDTH / 80)) cell_h=$((HEIGHT / 25))
# The middle of a cell, counted from 1 as the screen's columns and rows are.
at() { echo $((($1 - 1) * cell_w + cell_w / 2)) $((($2 - 1) * cell_h + cell_h / 2)); }
# The program's screen is in the xterm once the menu bar and the table, both
# blank there, differ in colour as the empty window did not. The mouse modes
# went out before the first frame, so xterm has taken them by then and a
# click is a report, not a selection.
xterm_drawn() {
    local colours
    # shellcheck disable=SC2046
    colours=$(x11_colours "$window" $(at 40 1) $(at 30 10)) || return 1
    [[ ${colours% *} != "${colours#* }" ]]
}
x11_wait_for "the program's screen never showed in xterm" xterm_drawn
# shellcheck disable=SC2046
click "$window" $(at 8 1)
x11_wait_log "mouse press 1 8 1" || x11_fail "xterm's click on ChartType reached no event"
x11_wait_log "mouse release 1 8 1" || x11_fail "no release came"
# shellcheck disable=SC2046
click "$window" $(at 10 7)
x11_wait_log "mouse press 1 10 7" || x11_fail "xterm's click on the item reached no event"
save_and_quit "$window"
wait_gone "$xterm_pid" "xterm"
grep -q "^key " "$X11_LOG" || x11_fail "no key reached the program"
grep "^key " "$X11_LOG" | grep -qv -e "^key 0 47$" -e "^key 0 102$" -e "^key 0 115$" \
    -e "^key 0 13$" -e "^key 0 121$" -e "^key 0 113$" &&
    x11_fail "a key that was not typed: $(grep "^key " "$X11_LOG" | tr '\n' ' ')"
[[ $(chart_type xterm) == E ]] || x11_fail "in xterm the chart type is '$(chart_type xterm)', not E"
echo "xterm: ChartType, Horizontal Bar chosen by clicks"

# --- In the window, at scale 1: a cell is 8x14 pixels of it.

# wait_colour X Y RRGGBB WHY: until the window shows the colour at pixel
# (X, Y), the picture's own at scale 1; fails saying WHY otherwise.
wait_colour() { x11_wait_for "$4 (pixel ($1, $2) is not $3)" shows_colour "$@"; }
shows_colour() { [[ $(x11_colours "$window" "$1" "$2") == "$3" ]]; }

start_window() {
    (cd "$X11_WORK/$1" && exec "$X11_CHARVO" --window --scale=1 SALES 2>>"$X11_WORK/stderr") &
    charvo_pid=$!
    X11_PIDS+=("$charvo_pid")
    window=$(timeout 10 xdotool search --sync --name '^Charvo - SALES\.CVO$' | head -1)
    [[ -n $window ]] || x11_fail "no window appeared: $(cat "$X11_WORK/stderr")"
    xdotool windowfocus --sync "$window" 2>/dev/null
    wait_colour 116 77 0000AA "the Data Screen's table never showed"
}
pixel() { echo $((($1 - 1) * 8 + 4)) $((($2 - 1) * 14 + 7)); }

# A blank of the ChartType pull-down's row "I. Pie", over the table when the
# pull-down is closed.
PULL_DOWN_X=200 PULL_DOWN_Y=150
# The first blank of the table's row 4, where the cursor's magenta bar goes
# after a 3-row paste.
ROW_4_X=100 ROW_4_Y=119

new_document window
start_window window
# shellcheck disable=SC2046
click "$window" $(pixel 8 1)
wait_colour $PULL_DOWN_X $PULL_DOWN_Y AAAAAA "the click on ChartType opened no pull-down"
# shellcheck disable=SC2046
click "$window" $(pixel 10 7)
wait_colour $PULL_DOWN_X $PULL_DOWN_Y 0000AA "the click on the item left the pull-down open"
save_and_quit "$window"
wait_gone "$charvo_pid" "the window"
[[ $(chart_type window) == E ]] || x11_fail "in the window the chart type is '$(chart_type window)', not E"
echo "window: ChartType, Horizontal Bar chosen by clicks"

# --- A 3x4 block from the clipboard into INPUT DATA MODE, against typing it.
block=$'North\t12\t7\t3\nSouth\t5\t14\t9\nEast\t8\t1.5\t-2\n'
new_document pasted
printf '%s' "$block" | xclip -selection clipboard -i 2>>"$X11_WORK/xclip.log"
start_window pasted
xdotool key --delay 60 Escape Escape F3 ctrl+v
wait_colour $ROW_4_X $ROW_4_Y AA00AA "the paste did not move the cursor to row 4"
save_and_quit "$window"
wait_gone "$charvo_pid" "the paste"
new_document typed
typed='<Esc><Esc><F3>'
while IFS=$'\t' read -r name a b c; do
    typed+="$name<Right>$a<Right>$b<Right>$c<Enter><Left><Left><Left>"
done <<<"${block%$'\n'}"
printf '%s/FS<Enter>Y/QQ' "$typed" >"$X11_WORK/typed.keys"
(cd "$X11_WORK/typed" && "$X11_CHARVO" --headless --keys="$X11_WORK/typed.keys" SALES) ||
    x11_fail "the typed run failed"
cmp -s "$X11_WORK/pasted/SALES.CVO" "$X11_WORK/typed/SALES.CVO" ||
    x11_fail "the paste did not fill the cells typing fills: $(diff <(tr -d '\r' <"$X11_WORK/pasted/SALES.CVO") <(tr -d '\r' <"$X11_WORK/typed/SALES.CVO") | head -20)"
grep -q "^North" "$X11_WORK/pasted/SALES.CVO" || x11_fail "nothing was pasted"
echo "window: a 3x4 paste fills what typing fills"
echo "PASS"
