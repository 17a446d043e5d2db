#!/usr/bin/env bash
# The real program in an 80x25 tmux pane (TERM=xterm-256color): the Data
# Screen's characters and colours, scrolling keys, a document loaded at start,
# and the terminal given back after SIGTERM.
# Usage: terminal_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

# Colours as tmux reports them: PC 0x1F is bright white (97) on blue (44),
# 0x1E bright yellow (93) on blue, 0x70 black (30) on light grey (47),
# 0x4F bright white on red (41).
WHITE_ON_BLUE="97 44 b0 k0 r0"
YELLOW_ON_BLUE="93 44 b0 k0 r0"
BLACK_ON_GREY="30 47 b0 k0 r0"
WHITE_ON_RED="97 41 b0 k0 r0"

# --- 1. No argument, in an empty directory: the defaults ------------------
mkdir "$E2E_WORK/empty"
e2e_start "$E2E_WORK/empty"
e2e_go
e2e_to_data_screen

e2e_expect_cells 3 3 "┌───┬─────────┬" "table frame, top line"
e2e_expect_cells 3 77 "┐" "table frame, top right corner"
e2e_expect_cells 4 3 "│   │NAMES    │Label #1 │Label #2 │" "heading row"
e2e_expect_cells 4 68 "Label #6 │" "last label"
e2e_expect_cells 5 3 "├───┼" "heading rule"
e2e_expect_cells 6 3 "│ 1.│" "first item row"
e2e_expect_cells 20 4 "15." "last item row"
e2e_expect_cells 21 3 "└───┴" "table frame, bottom line"
e2e_expect_cells 22 4 "Chart Type :  Vertical Bar" "chart type"
e2e_expect_cells 22 47 " Current File:" "file name field"
e2e_expect_cells 24 1 "║$E2E_DATA_LEGEND║" "key legend"
e2e_expect_cells 1 1 "╔═" "main window frame"
e2e_expect_cells 25 80 "╝" "bottom-right cell"

e2e_expect_style 24 2 "$BLACK_ON_GREY" "legend"
e2e_expect_style 24 79 "$BLACK_ON_GREY" "legend end"
e2e_expect_style 4 8 "$WHITE_ON_BLUE" "NAMES heading"
e2e_expect_style 4 18 "$YELLOW_ON_BLUE" "set label"
e2e_expect_style 3 3 "$WHITE_ON_BLUE" "table frame"
e2e_expect_style 6 4 "$WHITE_ON_BLUE" "item number"
e2e_expect_style 1 1 "$WHITE_ON_RED" "window frame"
e2e_expect_style 25 80 "$WHITE_ON_RED" "bottom-right cell"

# Scrolling: Down one item, Up back, PgDn a page, and the end of the table.
keys() { e2e_tmux send-keys -t "$E2E_PANE" "$@"; }
keys Down
e2e_wait_cells 6 4 " 2."
e2e_expect_cells 20 4 "16." "last row after Down"
keys Up
e2e_wait_cells 6 4 " 1."
keys NPage
e2e_wait_cells 6 4 "16."
keys NPage
e2e_wait_cells 6 4 "31."
keys NPage
e2e_wait_cells 6 4 "46."
e2e_expect_cells 20 4 "60." "last item at the end"
# At the end Down does nothing, so the Up after it lands on 45.
keys Down
keys Up
e2e_wait_cells 6 4 "45."
keys PPage
e2e_wait_cells 6 4 "30."
e2e_expect_cells 24 1 "║$E2E_DATA_LEGEND║" "legend after scrolling"

e2e_sigterm_and_check_restored
e2e_stop_server

# --- 2. A document named at start ------------------------------------------
mkdir "$E2E_WORK/doc"
E2E_LINE=()
E2E_LINE[170]="A"
E2E_LINE[443]="12.5"      # set 1, item 1
E2E_LINE[444]="-3"        # set 1, item 2
E2E_LINE[503]="7"         # set 2, item 1
E2E_LINE[803]="North"     # item 1's name
E2E_LINE[804]="South"
E2E_LINE[818]="Fifteenth" # item 16
E2E_LINE[863]="Sales"     # label of set 1
E2E_LINE[864]="Costs"
e2e_write_document "$E2E_WORK/doc/SALES.CVO"

e2e_start "$E2E_WORK/doc" SALES
e2e_go
e2e_to_data_screen
e2e_expect_cells 22 47 " Current File: SALES.CVO" "current file"
e2e_expect_cells 4 18 "Sales    │Costs    │" "labels from the file"
e2e_expect_cells 6 4 " 1.│North    │12.5     │7        │" "item 1"
e2e_expect_cells 7 4 " 2.│South    │-3       │" "item 2"
e2e_expect_style 6 8 "$YELLOW_ON_BLUE" "item name"
e2e_expect_style 6 18 "$YELLOW_ON_BLUE" "value"
keys Down
e2e_wait_cells 20 4 "16.│Fifteenth│"
e2e_expect_cells 6 4 " 2.│South    │-3       │" "item 2 after Down"

e2e_sigterm_and_check_restored
e2e_stop_server

# --- 3. A terminal type with 8 colours: bright colours through bold --------
E2E_TERM=screen e2e_start "$E2E_WORK/empty"
e2e_go
e2e_to_data_screen
e2e_expect_style 4 8 "37 44 b1 k0 r0" "NAMES heading, 8 colours"
e2e_expect_style 4 18 "33 44 b1 k0 r0" "set label, 8 colours"
e2e_expect_style 24 2 "30 47 b0 k0 r0" "legend, 8 colours"
e2e_expect_style 1 1 "37 41 b1 k0 r0" "window frame, 8 colours"
e2e_expect_cells 3 3 "┌───┬─────────┬" "table frame, 8 colours"
e2e_sigterm_and_check_restored
e2e_stop_server

# --- 4. A terminal of 80x24, as xterm opens: the notice says what to do,
# and q or Esc leave from it -------------------------------------------------
for key in q Escape; do
    E2E_ROWS=24 e2e_start "$E2E_WORK/empty"
    e2e_go
    e2e_wait_text "at least 80x25"
    e2e_screen | tr -d '\n' | grep -qF -- "--window" || e2e_fail "the notice does not name --window"
    e2e_screen | tr -d '\n' | grep -qF "q or Esc quits" || e2e_fail "the notice does not say how to quit"
    e2e_tmux send-keys -t "$E2E_PANE" "$key"
    e2e_wait_text "RESTORED-0"
    e2e_stop_server
done
echo "PASS"
