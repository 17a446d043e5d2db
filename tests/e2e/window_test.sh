#!/usr/bin/env bash
# The real program in a window, on an X server of its own (Xvfb): started as
# `charvo --window SALES`, driven with xdotool, looked at with xwd. The chart
# in the window is the exported PNG scaled by the window's factor; Quit, Quit
# ends with 0; closing the window opens the Quit menu and a second close
# ends the run; typed text arrives in code page 437. Without any display the program says why in one line and
# exits 2. Skipped (77) where Xvfb or the X tools are missing.
# Usage: window_test.sh PATH/TO/charvo
set -u
# xdotool types "A€B" as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8
CHARVO=$(readlink -f "${1:?usage: $0 PATH/TO/charvo}")
TOOLS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_tools.py"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/charvo-window.XXXXXX")
XVFB_PID=
CHARVO_PID=

cleanup() {
    [[ -n $CHARVO_PID ]] && kill "$CHARVO_PID" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [[ -s $WORK/stderr ]] && { echo "--- charvo's stderr:"; cat "$WORK/stderr"; }
    exit 1
}
skip() {
    echo "SKIPPED: $*"
    exit 77
}

[[ -x $CHARVO ]] || fail "no program at $1"
# In the sanitizer build: what the desktop's libraries keep is not our leak.
suppressions="$(dirname "$TOOLS")/window_test.lsan"
export LSAN_OPTIONS="suppressions=$suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# --- No display at all: one line naming the cause, exit 2, no output.
out=$(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$CHARVO" --window \
    </dev/null 2>"$WORK/stderr")
code=$?
[[ $code == 2 ]] || fail "--window without a display exited $code"
[[ -z $out ]] || fail "--window without a display wrote to standard output: $out"
[[ $(wc -l <"$WORK/stderr") == 1 ]] || fail "more than one line on stderr"
grep -q "no X11 or Wayland display" "$WORK/stderr" || fail "the message does not name the cause"
: >"$WORK/stderr"

# --- An X server of our own, on a display number it picks itself; -noreset,
# or it resets when the last client leaves and refuses the next one meanwhile.
for tool in Xvfb xdotool xwd python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
    [[ -s $WORK/display ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
done
[[ -s $WORK/display ]] || skip "Xvfb could not start: $(head -c 300 "$WORK/xvfb.log")"
display_number=$(tr -d '\n' <"$WORK/display")
export DISPLAY=":$display_number"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy  # no sound card needed, and none is played with

# A document with a chart: three bars of two sets, a title.
mkdir "$WORK/doc"
python3 - "$WORK/doc/SALES.CVO" <<'PY'
import sys
lines = {170: 'C', 443: '63', 444: '57', 445: '82', 503: '11', 504: '34', 505: '65',
         803: 'Jan', 804: 'Feb', 805: 'Mar', 872: 'Sales 2026', 351: '14', 141: '3'}
with open(sys.argv[1], 'wb') as f:
    for n in range(1, 886):
        f.write(lines.get(n, '').encode() + b'\r\n')
PY
(cd "$WORK/doc" && "$CHARVO" --export-png="$WORK/export.png" SALES) || fail "the export failed"

shot() { xwd -silent -id "$WINDOW" >"$WORK/shot.xwd" 2>/dev/null; }

# colour_at X Y: the colour the window shows at pixel (X, Y) of the picture.
colour_at() {
    shot && python3 "$TOOLS" colour "$WORK/shot.xwd" "$1" "$2"
}

# wait_colour X Y RRGGBB WHAT
wait_colour() {
    local got
    for _ in $(seq 100); do
        got=$(colour_at "$1" "$2")
        [[ $got == "$3" ]] && return 0
        sleep 0.1
    done
    python3 "$TOOLS" png "$WORK/shot.xwd" "$WORK/last.png" 2>/dev/null
    fail "$4: picture pixel ($1, $2) is $got, not $3"
}

keys() { xdotool key --delay 80 "$@"; }

# The blue of the table, inside item 1's name column, and the light grey of
# the legend row, with the Data Screen shown.
TABLE_X=116 TABLE_Y=77
LEGEND_X=300 LEGEND_Y=$((23 * 14 + 1))

# start_window [SCALE]: the program in a window on the document, at scale 2
# unless told; the keys of a test go to it once it shows the Data Screen.
start_window() {
    (cd "$WORK/doc" && exec "$CHARVO" --window --scale="${1:-2}" SALES 2>>"$WORK/stderr") &
    CHARVO_PID=$!
    WINDOW=$(timeout 10 xdotool search --sync --name '^Charvo - SALES\.CVO$' | head -1)
    [[ -n $WINDOW ]] || fail "no window titled \"Charvo - SALES.CVO\" appeared"
    xdotool windowfocus --sync "$WINDOW" || fail "cannot focus the window"
    wait_colour $TABLE_X $TABLE_Y 0000AA "the Data Screen"
}

# wait_exit WHAT: the program ends by itself within 10 s with code 0.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$CHARVO_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$CHARVO_PID" 2>/dev/null && fail "$1: the program is still running"
    wait "$CHARVO_PID"
    local code=$?
    CHARVO_PID=
    [[ $code == 0 ]] || fail "$1: exit code $code"
}

# --- Esc, the menus, View > Graph, a key, Quit > Quit.
start_window
keys Escape Escape
wait_colour $LEGEND_X $LEGEND_Y AAAAAA "the Data Screen's legend"
keys slash v g
ok=
for _ in $(seq 100); do
    shot && python3 "$TOOLS" chart "$WORK/shot.xwd" "$WORK/export.png" >"$WORK/chart.txt" 2>&1 &&
        { ok=1; break; }
    sleep 0.1
done
[[ -n $ok ]] || {
    python3 "$TOOLS" png "$WORK/shot.xwd" "$WORK/last.png" 2>/dev/null
    fail "the chart in the window is not the exported one: $(cat "$WORK/chart.txt")"
}
cat "$WORK/chart.txt"
keys x
wait_colour $TABLE_X $TABLE_Y 0000AA "the Data Screen after the chart"
keys slash q q
wait_exit "Quit, Quit"

# --- Closing the window: the Quit menu, on "Stay"; closing again ends the run.
STAY_X=$((75 * 8 + 4)) STAY_Y=$((2 * 14 + 1))  # cell (76, 3), the Stay bar's last blank
start_window
keys Escape Escape
wait_colour $LEGEND_X $LEGEND_Y AAAAAA "the Data Screen's legend"
wait_colour $STAY_X $STAY_Y 0000AA "the table's frame where the Quit menu opens"
python3 "$TOOLS" close "$WINDOW" || fail "cannot send the close request"
wait_colour $STAY_X $STAY_Y AA0000 "the Quit menu's Stay after a close"
kill -0 "$CHARVO_PID" 2>/dev/null || fail "the first close ended the program"
python3 "$TOOLS" close "$WINDOW" || fail "cannot send the second close request"
wait_exit "the second close"
[[ $(ls "$WORK/doc") == "SALES.CVO" ]] || fail "the closes left files behind: $(ls "$WORK/doc")"

# --- Typed text: a character the PC has not (the euro sign) is refused, not
# stored as something else: Files, Save, "A€B" saves AB.CVO.
start_window
keys Escape f s
# The name is typed once the Save box is there to take it.
wait_colour 400 105 00AAAA "the Save box"
xdotool type --delay 80 'A€B' || fail "xdotool cannot type"
keys Return
for _ in $(seq 100); do
    [[ -f $WORK/doc/AB.CVO ]] && break
    sleep 0.1
done
saved=$(cd "$WORK/doc" && printf '%s ' *)
[[ $saved == "AB.CVO SALES.CVO " ]] || fail "Save of A€B made: $saved"
keys slash q q
wait_exit "Quit after the save"

# --- A scale the screen cannot hold (3 times 640x350 on 1600x1000) opens
# the largest that fits, and says so.
: >"$WORK/stderr"
start_window 3
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
[[ "${WIDTH}x${HEIGHT}" == 1280x700 ]] || fail "--scale=3 on 1600x1000 opened ${WIDTH}x${HEIGHT}"
grep -q -- "--scale=3 does not fit the screen" "$WORK/stderr" || fail "no word about the smaller scale"
keys Escape Escape slash q q
wait_exit "Quit with the fitted scale"
echo "PASS"
