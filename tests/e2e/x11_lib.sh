# shellcheck shell=bash
# Helpers for the end-to-end tests in real terminal programs under an X
# server of their own (Xvfb on a free display). Sourced by the *_test.sh
# files; a test that cannot have its X server or terminal skips (exit 77).
#
# After sourcing: X11_WORK is an empty temporary directory holding the sample
# document SAMPLE.CVO; x11_start_server sets DISPLAY to the new server.

export LC_ALL=C.UTF-8

X11_CHARVO=$(readlink -f "${1:?usage: $0 PATH/TO/charvo}")
[[ -x $X11_CHARVO ]] || { echo "FAIL: no program at $1"; exit 1; }
X11_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
X11_WORK=$(mktemp -d "${TMPDIR:-/tmp}/charvo-x11.XXXXXX")
X11_PIDS=()
cp "$X11_HERE/data/SAMPLE.CVO" "$X11_WORK/"
X11_LOG="$X11_WORK/terminal.log"

x11_cleanup() {
    local pid
    for pid in "${X11_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${X11_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$X11_WORK"
}
trap x11_cleanup EXIT

x11_skip() {
    echo "SKIP: $*"
    exit 77
}

x11_fail() {
    echo "FAIL: $*"
    [[ -s $X11_WORK/xvfb.log ]] && { echo "--- the X server:"; tail -n 20 "$X11_WORK/xvfb.log"; }
    [[ -f $X11_LOG ]] && { echo "--- the program's report:"; cat "$X11_LOG"; }
    exit 1
}

x11_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || x11_skip "$tool is not installed (scripts/setup.sh installs it)"
    done
}

# Never the session's DISPLAY: a server of our own on a display it picks.
# -noreset: by default the server resets when its last client leaves, and a
# client that connects meanwhile (the next xdotool) is refused.
x11_start_server() {
    x11_need Xvfb
    unset DISPLAY
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$X11_WORK/display" \
        2>"$X11_WORK/xvfb.log" &
    X11_PIDS+=($!)
    for _ in $(seq 100); do
        [[ -s $X11_WORK/display ]] && break
        kill -0 "${X11_PIDS[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $X11_WORK/display ]] || x11_skip "no X server could start: $(tail -1 "$X11_WORK/xvfb.log")"
    local number
    number=$(head -1 "$X11_WORK/display")
    export DISPLAY=":$number"
}

# x11_wait_log TEXT [SECONDS]: waits until the program's report holds TEXT.
x11_wait_log() {
    for _ in $(seq $((${2:-20} * 10))); do
        grep -qF -- "$1" "$X11_LOG" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# x11_window PID: the id of the window the client PID opened.
x11_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# x11_colours WINDOW X Y [X Y ...]: the colours (RRGGBB, on one line) WINDOW
# shows now at its pixels (X, Y), counted inside its border as xdotool's
# --window positions are.
x11_colours() {
    local window=$1
    shift
    xwd -silent -nobdrs -id "$window" >"$X11_WORK/look.xwd" 2>/dev/null &&
        python3 "$X11_HERE/window_tools.py" pixels "$X11_WORK/look.xwd" "$@"
}

# x11_wait_for WHAT COMMAND...: runs COMMAND until it succeeds, for up to
# 10 s, so that a test goes on once the program has reacted and not after a
# guessed pause; fails naming WHAT when it never does.
x11_wait_for() {
    local what=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    x11_fail "$what"
}

# x11_type WINDOW KEY: a real key press (XTEST) into WINDOW; without a window
# manager the keyboard goes to the window under the pointer.
x11_type() {
    xdotool mousemove --window "$1" 20 20
    xdotool key "$2"
}

# x11_shot_when_still WINDOW FILE: a screenshot once two looks 0.3 s apart agree.
x11_shot_when_still() {
    xwd -id "$1" -silent >"$2.a" || return 1
    for _ in $(seq 30); do
        sleep 0.3
        xwd -id "$1" -silent >"$2.b" || return 1
        cmp -s "$2.a" "$2.b" && { mv "$2.b" "$2"; rm -f "$2.a"; return 0; }
        mv "$2.b" "$2.a"
    done
    mv "$2.a" "$2"
}

# The size of the image the program reported, "WIDTHxHEIGHT".
x11_image_size() { sed -n 's/^image [a-z0-9]* \([0-9]*x[0-9]*\) .*/\1/p' "$X11_LOG" | tail -1; }

# x11_sixel_chart_shown NAME LOG [WHO]: the check of a sixel terminal started
# in the background (its pid last in X11_PIDS, its own messages in LOG) on
# SAMPLE with chart.png exported beside it: the program chose sixel, and
# View, Graph shows the whole chart, as the screenshot compared with the
# export scaled to the reported image size shows. WHO names the terminal as
# it was asked to be, NAME by default.
x11_sixel_chart_shown() {
    local name=$1 log=$2 who=${3:-$1} window size
    x11_wait_log "output " || x11_skip "$name did not run the program: $(tail -1 "$log")"
    grep -q "^output sixel$" "$X11_LOG" || x11_fail "$who did not get sixel"
    window=$(x11_window "${X11_PIDS[-1]}") || x11_fail "no $name window"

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
}
