#!/usr/bin/env bash
# Inside tmux: the program's pane asks tmux for SGR mouse reports (tmux then
# passes clicks on as it has them) and for bracketed paste; a tmux paste into
# the Get dialog's name field types its first line, its tab no key and its
# line end no Enter; after Quit, Quit the pane's mouse modes are off again.
# Usage: tmux_mouse_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

flags() { e2e_tmux display -p -t "$E2E_PANE" '#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}'; }

mkdir "$E2E_WORK/empty"
e2e_start "$E2E_WORK/empty"
e2e_go

# Start-up without a document: the Files pull-down is open.
e2e_wait_cells 3 65 "Get"
e2e_wait_stable
# tmux keeps one of 1000 and 1002, the last asked for: button reports, as SGR.
[[ $(flags) == 011 ]] || e2e_fail "the pane's mouse flags are $(flags), not SGR button reports"

e2e_tmux send-keys -t "$E2E_PANE" g
e2e_wait_text "Enter file name to retrieve"
e2e_tmux set-buffer -b charvo "$(printf 'ab\tc\nzz')"
e2e_tmux paste-buffer -p -b charvo -t "$E2E_PANE"
e2e_wait_cells 8 42 "abc     "
e2e_wait_stable
e2e_screen | grep -q "Enter file name to retrieve" || e2e_fail "the paste's line end acted as Enter"

e2e_tmux send-keys -t "$E2E_PANE" Escape
e2e_wait_stable
e2e_tmux send-keys -t "$E2E_PANE" Escape
e2e_wait_stable
e2e_quit
[[ $(flags) == 000 ]] || e2e_fail "the pane's mouse flags are $(flags) after Quit"
echo "PASS"
