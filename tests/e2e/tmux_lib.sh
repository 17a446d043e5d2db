# shellcheck shell=bash
# Helpers for the end-to-end tests: the real charvo binary in a detached tmux
# pane of 80x25, on a tmux server of its own. Sourced by the *_test.sh files.
#
# After sourcing: E2E_WORK is an empty temporary directory; call e2e_start to
# run charvo in it, then read the pane with e2e_row / e2e_cells / e2e_style.

export LC_ALL=C.UTF-8

E2E_CHARVO=$(readlink -f "${1:?usage: $0 PATH/TO/charvo}")
[[ -x $E2E_CHARVO ]] || { echo "FAIL: no program at $1"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is needed"; exit 1; }

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/charvo-e2e.XXXXXX")
# A tmux server of our own, its socket inside the temporary directory.
E2E_SOCKET="$E2E_WORK/tmux-socket"
E2E_PANE="e2e"

e2e_tmux() { tmux -S "$E2E_SOCKET" -f /dev/null "$@"; }
E2E_SERVER_PID=

# e2e_stop_server: ends the tmux server and waits (up to 10 s) until its
# process is gone. kill-server returns at once; a new session started while
# the old server still shuts down meets it at the socket and fails with
# "server exited unexpectedly".
e2e_stop_server() {
    e2e_tmux kill-server 2>/dev/null
    [[ -n $E2E_SERVER_PID ]] || return 0
    for _ in $(seq 100); do
        kill -0 "$E2E_SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    E2E_SERVER_PID=
}

e2e_cleanup() {
    e2e_stop_server
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_PANE"; }

e2e_fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    e2e_screen 2>/dev/null
    exit 1
}

# e2e_start DIR [ARGS...]: runs charvo in DIR inside a new pane (80 columns,
# E2E_ROWS rows, 25 by default), as a user
# would from a shell; when it ends, the shell reports "RESTORED-<status>" and
# whether the tty is back in canonical mode. The program starts only after
# e2e_go, so that the pane can be inspected before it.
e2e_start() {
    local dir=$1
    shift
    {
        echo '#!/bin/sh'
        echo "cd '$dir' || exit 1"
        echo "while [ ! -e '$E2E_WORK/go' ]; do sleep 0.1; done"
        # The shell's pid becomes charvo's through exec, so the test can signal it.
        printf 'sh -c %s' "'echo \$\$ > \"$E2E_WORK/pid\"; exec \"\$0\" \"\$@\"'"
        printf ' %q' "$E2E_CHARVO" "$@"
        echo
        echo 'echo "RESTORED-$?"'
        printf '%s\n' "stty -a | tr ' ;' '\\n\\n' | grep -x -- '-\\?icanon'"
        echo 'sleep 60'
    } >"$E2E_WORK/run.sh"
    rm -f "$E2E_WORK/go" "$E2E_WORK/pid"
    e2e_stop_server
    # A loaded machine may still be ending an earlier server of ours; a few
    # tries within about 10 s, then the reason.
    local try
    for try in $(seq 20); do
        e2e_tmux new-session -d -s "$E2E_PANE" -x 80 -y "${E2E_ROWS:-25}" \
            "env TERM=${E2E_TERM:-xterm-256color} LC_ALL=${E2E_LC_ALL:-C.UTF-8} sh '$E2E_WORK/run.sh'" \
            2>"$E2E_WORK/tmux.err" && break
        ((try == 20)) && e2e_no_tmux
        sleep 0.5
    done
    E2E_SERVER_PID=$(e2e_tmux display -p '#{pid}')
}

# Why tmux could not start: without pseudo-terminals (a chroot with no
# /dev/pts mounted) the test cannot run here and skips; else it fails.
e2e_no_tmux() {
    if ! python3 -c 'import os; os.openpty()' 2>/dev/null; then
        echo "SKIPPED: no pseudo-terminal can be opened here (is /dev/pts mounted?)"
        exit 77
    fi
    echo "FAIL: tmux did not start: $(head -c 400 "$E2E_WORK/tmux.err")"
    exit 1
}

e2e_go() { touch "$E2E_WORK/go"; }

e2e_pid() {
    local i
    for i in $(seq 100); do
        [[ -s $E2E_WORK/pid ]] && { cat "$E2E_WORK/pid"; return; }
        sleep 0.1
    done
    e2e_fail "charvo did not start"
}

# e2e_row N: the text of screen row N (1-based).
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_cells ROW COL LEN: LEN characters of row ROW from column COL.
e2e_cells() {
    local line
    line=$(e2e_row "$1")
    printf '%s' "${line:$(($2 - 1)):$3}"
}

# e2e_wait_cells ROW COL TEXT: waits (up to 10 s) until TEXT is at (COL, ROW).
e2e_wait_cells() {
    local i
    for i in $(seq 100); do
        [[ $(e2e_cells "$1" "$2" "${#3}") == "$3" ]] && return 0
        sleep 0.1
    done
    e2e_fail "expected '$3' at column $2 of row $1, found '$(e2e_cells "$1" "$2" "${#3}")'"
}

# e2e_wait_text TEXT: waits until TEXT appears anywhere in the pane.
e2e_wait_text() {
    local i
    for i in $(seq 100); do
        e2e_screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    e2e_fail "'$1' never appeared"
}

# e2e_wait_gone TEXT: waits until TEXT is nowhere in the pane (as when a
# chart replaces a screen); returns 1 if it is still there after 10 s.
e2e_wait_gone() {
    local i
    for i in $(seq 100); do
        e2e_screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    return 1
}

# e2e_wait_change BEFORE: waits until the pane differs from BEFORE.
e2e_wait_change() {
    local i
    for i in $(seq 50); do
        [[ $(e2e_screen) != "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# e2e_wait_stable: waits until two looks at the pane 0.2 s apart agree.
e2e_wait_stable() {
    local i before after
    after=$(e2e_screen)
    for i in $(seq 25); do
        before=$after
        sleep 0.2
        after=$(e2e_screen)
        [[ $after == "$before" ]] && return 0
    done
    return 1
}

E2E_DATA_LEGEND=" F1-help│ F2-pull│ ESC-pull  │ /-main │ ↑ ↓ PgUp PgDn - roll data │ F3 -Input "

# e2e_to_data_screen: the program opens a menu at start; Esc backs out of it
# one level at a time until the Data Screen's legend shows.
e2e_to_data_screen() {
    local before
    e2e_wait_text "F1-help"
    e2e_wait_stable || true
    for _ in 1 2 3 4 5; do
        [[ $(e2e_cells 24 2 78) == "$E2E_DATA_LEGEND" ]] && return 0
        before=$(e2e_screen)
        e2e_tmux send-keys -t "$E2E_PANE" Escape
        e2e_wait_change "$before" || true
        e2e_wait_stable || true  # the whole redraw, before the next Esc
    done
    e2e_fail "the Data Screen legend never showed on row 24"
}

# e2e_style ROW COL: the colours and flags of one cell as tmux holds them:
# "FG BG" as SGR numbers (39/49 = the terminal's default), then b1 when bold,
# k1 when blinking, r1 when reversed.
e2e_style() {
    local line esc=$'\e' fg=39 bg=49 bold=0 blink=0 rev=0 col=0 rest params p i
    local -a ps
    line=$(e2e_tmux capture-pane -p -e -t "$E2E_PANE" -S $(($1 - 1)) -E $(($1 - 1)))
    while [[ -n $line ]]; do
        if [[ $line == "${esc}["* ]]; then
            rest=${line#"${esc}["}
            params=${rest%%m*}
            line=${rest#*m}
            IFS=';' read -ra ps <<<"$params"
            ((${#ps[@]} == 0)) && ps=(0)
            for ((i = 0; i < ${#ps[@]}; i++)); do
                p=${ps[i]:-0}
                case $p in
                0) fg=39 bg=49 bold=0 blink=0 rev=0 ;;
                1) bold=1 ;;
                5) blink=1 ;;
                7) rev=1 ;;
                22) bold=0 ;;
                25) blink=0 ;;
                27) rev=0 ;;
                3[0-7] | 39 | 9[0-7]) fg=$p ;;
                4[0-7] | 49 | 10[0-7]) bg=$p ;;
                38 | 48)
                    # 256-colour form: 38;5;N
                    [[ $p == 38 ]] && fg="38;5;${ps[i + 2]}" || bg="48;5;${ps[i + 2]}"
                    i=$((i + 2))
                    ;;
                esac
            done
        elif [[ $line == "$esc"* ]]; then
            line=${line:2}
        else
            col=$((col + 1))
            if ((col == $2)); then
                echo "$fg $bg b$bold k$blink r$rev"
                return
            fi
            line=${line:1}
        fi
    done
    echo "none"
}

# e2e_expect_style ROW COL EXPECTED WHAT
e2e_expect_style() {
    local got
    got=$(e2e_style "$1" "$2")
    [[ $got == "$3" ]] || e2e_fail "$4: cell ($2, $1) is '$got', expected '$3'"
}

# e2e_expect_cells ROW COL TEXT WHAT (no waiting)
e2e_expect_cells() {
    local got
    got=$(e2e_cells "$1" "$2" "${#3}")
    [[ $got == "$3" ]] || e2e_fail "$4: expected '$3' at column $2 of row $1, found '$got'"
}

# e2e_write_document FILE: an empty document of 885 CR LF lines, where
# E2E_LINE[n] (raw bytes given as printf format) replaces line n.
declare -A E2E_LINE
e2e_write_document() {
    local n
    for ((n = 1; n <= 885; n++)); do
        # shellcheck disable=SC2059 # the line is a printf format by design
        [[ -n ${E2E_LINE[$n]:-} ]] && printf -- "${E2E_LINE[$n]}"
        printf '\r\n'
    done >"$1"
}

# e2e_quit: from the menu bar, Quit and its confirmation, until the shell
# says the program ended with status 0.
e2e_quit() {
    e2e_tmux send-keys -t "$E2E_PANE" q
    e2e_wait_cells 3 72 "Stay"
    e2e_tmux send-keys -t "$E2E_PANE" q
    e2e_wait_text "RESTORED-0"
}

# e2e_sigterm_and_check_restored: ends charvo with SIGTERM and checks that
# the shell gets the terminal back in canonical mode, off the alternate screen.
e2e_sigterm_and_check_restored() {
    local pid
    pid=$(e2e_pid)
    kill -TERM "$pid" || e2e_fail "cannot signal charvo ($pid)"
    e2e_wait_text "RESTORED-143"
    e2e_wait_text "icanon"
    e2e_screen | grep -qx -- "icanon" || e2e_fail "the tty was left without icanon"
    e2e_screen | grep -qF "║" && e2e_fail "the program's screen is still shown"
    [[ $(e2e_tmux display -p -t "$E2E_PANE" '#{alternate_on}') == 0 ]] ||
        e2e_fail "the alternate screen is still on"
}
