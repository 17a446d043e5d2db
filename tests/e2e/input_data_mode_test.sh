#!/bin/bash
# End to end: the real program in a terminal (tmux). F3 on the Data Screen,
# item names and values typed into the table, Esc, and the Data Screen shows
# them. Usage: input_data_mode_test.sh /path/to/charvo
set -u

binary=$(realpath "${1:?usage: $0 /path/to/charvo}") || exit 1
work=$(mktemp -d)

# The server's socket in our own folder, not in the machine's tmux folder.
tmx() { tmux -S "$work/tmux-socket" -f /dev/null "$@"; }

cleanup() {
    tmx kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmx capture-pane -p -t charvo 2>/dev/null; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    screen >&2
    exit 1
}

# Polls the screen until the shell test in "$@" holds for it, for at most
# $1 tenths of a second.
wait_until() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        local shown
        shown=$(screen) || return 1
        if "$@" "$shown"; then return 0; fi
        sleep 0.1
    done
    return 1
}

has() { [[ $2 == *"$1"* ]]; }
table_shown() { has "NAMES" "$1" && has "Label #1" "$1"; }
form_shown() { has "INPUT DATA MODE" "$1"; }
# The Data Screen's own legend, and no pull-down frame over the table.
on_data_screen() { has "F3 -Input" "$1" && ! has "╒" "$1"; }
line_has() { # line_has ROW TEXT SCREEN
    local row
    row=$(sed -n "$1p" <<<"$3")
    [[ $row == *"$2"* ]]
}

# Leaves whatever menus are open (the first pass opens one by itself) with
# Esc, one at a time, until the Data Screen takes keys again.
to_data_screen() {
    local tries
    for ((tries = 0; tries < 6; tries++)); do
        wait_until 15 on_data_screen && return 0
        tmx send-keys -t charvo Escape
    done
    return 1
}

cd "$work" || exit 1
tmx new-session -d -s charvo -x 80 -y 25 -c "$work" "env TERM=xterm-256color '$binary'" ||
    fail "tmux could not start the program"
tmx set-option -t charvo remain-on-exit on >/dev/null 2>&1

wait_until 100 table_shown || fail "the Data Screen did not appear"
to_data_screen || fail "could not get back to the Data Screen from the menus"

tmx send-keys -t charvo F3
wait_until 50 form_shown || fail "F3 did not start INPUT DATA MODE"

# Item 1: name, set 1, set 2; then item 2: name and set 1, stored with Enter.
tmx send-keys -t charvo -l "Apples"
tmx send-keys -t charvo Right
tmx send-keys -t charvo -l "12"
tmx send-keys -t charvo Right
tmx send-keys -t charvo -l "30"
tmx send-keys -t charvo Down Left Left
tmx send-keys -t charvo -l "Pears"
tmx send-keys -t charvo Right
tmx send-keys -t charvo -l "7.5"
tmx send-keys -t charvo Enter
# Wait until the last value shows, so the form has taken every key before Esc.
item2_typed() { line_has 7 "│Pears    │7.5      │" "$1"; }
wait_until 50 item2_typed || fail "the typed data did not reach the form"
tmx send-keys -t charvo Escape

form_gone() { ! has "INPUT DATA MODE" "$1"; }
wait_until 50 form_gone || fail "Esc did not leave INPUT DATA MODE"
to_data_screen || fail "could not get back to the Data Screen after the form"

shown=$(screen)
line_has 6 "│ 1.│Apples   │12       │30       │" "$shown" || fail "item 1 is not on the Data Screen"
line_has 7 "│ 2.│Pears    │7.5      │         │" "$shown" || fail "item 2 is not on the Data Screen"
line_has 8 "│ 3.│         │         │" "$shown" || fail "item 3 should be empty"
echo "PASS"
