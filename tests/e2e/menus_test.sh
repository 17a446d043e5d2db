#!/usr/bin/env bash
# One walk through the menus in the real terminal: Esc leaves the Files menu
# that start-up opens, ChartType "I. Pie" is chosen by its letter, the View
# menu opens by itself on the rebuilt screen, and Quit, Quit ends the program
# with exit code 0 and the terminal given back.
# Usage: menus_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

mkdir "$E2E_WORK/empty"
e2e_start "$E2E_WORK/empty"
e2e_go

# Start-up without a document: the Files pull-down is open.
e2e_wait_cells 3 65 "Get" 
e2e_expect_cells 6 65 "Reset" "Files menu items"

e2e_tmux send-keys -t "$E2E_PANE" Escape
e2e_wait_stable
e2e_tmux send-keys -t "$E2E_PANE" c
e2e_wait_cells 11 7 "I. Pie"
e2e_tmux send-keys -t "$E2E_PANE" i

# The pass ends; the Data Screen shows the pie and the View menu is open.
e2e_wait_cells 22 4 "Chart Type :  Pie"
e2e_wait_cells 3 58 "Graph"
e2e_expect_cells 5 58 "Print" "View menu items"

e2e_tmux send-keys -t "$E2E_PANE" Escape
e2e_wait_stable
e2e_quit
e2e_wait_text "icanon"
e2e_screen | grep -qx -- "icanon" || e2e_fail "the tty was left without icanon"
[[ $(e2e_tmux display -p -t "$E2E_PANE" '#{alternate_on}') == 0 ]] ||
    e2e_fail "the alternate screen is still on"
echo "PASS"
