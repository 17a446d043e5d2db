#!/usr/bin/env bash
# The window program ends with 0 however it is quit, many times over on a
# busy machine: Quit, Quit typed in one burst, and two closes of the window.
# Keys that arrive while the program waits make SDL send itself wake-ups,
# which the X server may take after the window is gone; that must never end
# the program through Xlib's error handler (exit 1, "X Error ... BadWindow").
# Skipped (77) where Xvfb or the X tools are missing.
# Usage: window_quit_test.sh PATH/TO/charvo
set -u
# All on one core of those given to us, with busy loops beside: the server
# then takes the wake-up late often enough for the race to show.
if [[ -z ${CHARVO_ONE_CORE:-} ]] && command -v taskset >/dev/null; then
    core=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))') &&
        CHARVO_ONE_CORE=$core exec taskset -c "$core" bash "$0" "$@"
fi
# shellcheck source=tests/e2e/x11_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_lib.sh"
export LSAN_OPTIONS="suppressions=$X11_HERE/window_test.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
x11_need xdotool python3
x11_start_server
export SDL_AUDIODRIVER=dummy
TOOLS="$X11_HERE/window_tools.py"
ROUNDS=16

# Two busy loops keep the core the server and the program share contended,
# as a loaded machine does; they end with the test.
for _ in 1 2; do
    nice -n 5 timeout 300 sh -c 'while :; do :; done' &
    X11_PIDS+=($!)
done

# quit_once ROUND HOW: starts the program, quits it by HOW (keys or close)
# and checks that it ended by itself with 0 and no X error.
quit_once() {
    local err="$X11_WORK/stderr.$1" pid window code
    (cd "$X11_WORK" && exec "$X11_CHARVO" --window --scale=1 SAMPLE 2>"$err") &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name '^Charvo - SAMPLE\.CVO$' | head -1)
    [[ -n $window ]] || x11_fail "round $1: no window titled \"Charvo - SAMPLE.CVO\" appeared"
    xdotool windowfocus --sync "$window" || x11_fail "round $1: cannot focus the window"
    if [[ $2 == keys ]]; then
        xdotool key --delay 0 Escape Escape slash q q
    else
        if ! python3 "$TOOLS" close "$window" || ! python3 "$TOOLS" close "$window"; then
            x11_fail "round $1: cannot send the close requests"
        fi
    fi
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        x11_fail "round $1 ($2): the program is still running"
    fi
    wait "$pid"
    code=$?
    # (The sanitizer build adds a summary of its leak suppressions.)
    if [[ $code != 0 ]] || grep -q "X Error" "$err"; then
        x11_fail "round $1 ($2): exit code $code; stderr: $(head -c 600 "$err")"
    fi
}

for round in $(seq "$ROUNDS"); do
    how=keys
    ((round % 2 == 0)) && how=close
    quit_once "$round" "$how"
done
echo "PASS: $ROUNDS quits, half by keys and half by two closes"
