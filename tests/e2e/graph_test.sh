#!/usr/bin/env bash
# View, Graph in the real terminal: inside tmux the chart comes as block
# symbols in colour in place of the Data Screen; a key brings back the Data
# Screen, every cell and colour as before, with the View menu open. Run in a
# 16-colour and an 8-colour terminal type.
# Usage: graph_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

# A document whose chart has a big yellow title: font 0, size 4, colour 14.
mkdir "$E2E_WORK/doc"
E2E_LINE=()
E2E_LINE[872]="SALES 2026" # title 1
E2E_LINE[121]="0"          # its font
E2E_LINE[141]="4"          # its size
E2E_LINE[351]="14"         # its colour
E2E_LINE[170]="A"          # a vertical bar chart
E2E_LINE[443]="12.5"       # set 1, item 1
E2E_LINE[803]="North"      # item 1's name
e2e_write_document "$E2E_WORK/doc/SALES.CVO"

# The pane with colours, as tmux holds it.
e2e_coloured_screen() { e2e_tmux capture-pane -p -e -t "$E2E_PANE"; }

# How many colour changes in the title's rows (1-3) match the regular
# expression $1 (for an SGR sequence such as ESC [93m).
title_colour_changes() {
    local esc=$'\e'
    e2e_tmux capture-pane -p -e -t "$E2E_PANE" -S 0 -E 2 |
        grep -o -E "${esc}\\[[0-9;]*m" | grep -c -E "$1"
}

# graph_and_back YELLOW [BOLD]: one run; YELLOW matches the SGR sequences
# that draw the title's yellow, BOLD (where bright colours need it) bold.
graph_and_back() {
    local yellow=$1 bold=${2:-} data_screen data_colours
    e2e_start "$E2E_WORK/doc" SALES
    e2e_go
    # Start-up with a document: the View pull-down is open, Graph on top.
    e2e_wait_cells 3 58 "Graph"
    e2e_wait_cells 4 8 "NAMES"
    e2e_wait_stable || true
    data_screen=$(e2e_screen)
    data_colours=$(e2e_coloured_screen)

    e2e_tmux send-keys -t "$E2E_PANE" g
    e2e_wait_gone "NAMES" || true
    e2e_wait_stable || true
    e2e_screen | grep -q "NAMES" && e2e_fail "the Data Screen is still shown after Graph"
    e2e_screen | grep -qF "║" && e2e_fail "the window frame is still shown after Graph"
    # The title is drawn in block symbols in its rows.
    local title_cells
    title_cells=$(e2e_screen | sed -n '1,3p' | tr -d ' \n' | wc -m)
    ((title_cells >= 60)) || e2e_fail "only $title_cells symbols where the title is"
    e2e_screen | sed -n '1,3p' | grep -q '[▀▄▌▐▖▗▘▝▙▛▜▟▁▂▃▅▆▇]' ||
        e2e_fail "no block symbols where the title is"
    local count
    count=$(title_colour_changes "$yellow")
    ((count >= 1)) || e2e_fail "the title is not yellow"
    if [[ -n $bold ]]; then
        count=$(title_colour_changes "$bold")
        ((count >= 1)) || e2e_fail "the title's yellow is not bright (no bold)"
    fi

    # Any key: the text screen comes back whole, the View menu open.
    e2e_tmux send-keys -t "$E2E_PANE" x
    e2e_wait_cells 4 8 "NAMES"
    e2e_wait_cells 3 58 "Graph"
    e2e_wait_stable || true
    [[ $(e2e_screen) == "$data_screen" ]] || {
        diff <(echo "$data_screen") <(e2e_screen)
        e2e_fail "the Data Screen came back different"
    }
    [[ $(e2e_coloured_screen) == "$data_colours" ]] || e2e_fail "the colours came back different"

    e2e_tmux send-keys -t "$E2E_PANE" Escape
    e2e_wait_stable || true
    e2e_quit
    e2e_stop_server
}

# 16 colours: bright yellow is SGR 93 (or 103 as a background).
E2E_TERM=xterm-256color graph_and_back '\[([0-9;]*;)?(93|103)(;[0-9;]*)?m'
# 8 colours: bright yellow is bold brown.
E2E_TERM=screen graph_and_back '\[([0-9;]*;)?33(;[0-9;]*)?m' '\[([0-9;]*;)?1(;[0-9;]*)?m'
echo "PASS"
