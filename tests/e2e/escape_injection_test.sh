#!/usr/bin/env bash
# A document from elsewhere may hold control codes in its texts. On the Data
# Screen they must show as their code page 437 glyphs and never reach the
# terminal: no title change, no cleared screen, no bell, no colour change.
# Usage: escape_injection_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"

# Item names are lines 803-862 (item n on line 802 + n), labels 863-868; a
# text holds at most 9 bytes. A CR cannot be stored inside a text: the file's
# lines end with CR LF, so a CR ends the line. The lines are printf formats.
E2E_LINE=()
E2E_LINE[170]="A"
E2E_LINE[803]='\033]0;X\007'      # sets the window title
E2E_LINE[804]='\033[2J'           # clears the screen
E2E_LINE[805]='A\007B'            # rings the bell
E2E_LINE[806]='A\000B'            # NUL
E2E_LINE[807]='\2332J'            # 8-bit CSI: clears the screen on some terminals
E2E_LINE[808]='\033[31mRed'       # colour change
E2E_LINE[809]='A\010\177Z'        # backspace, delete
E2E_LINE[863]='\033[7m'           # reverse video, in a set label
E2E_LINE[864]='\033]52;c;QQ==\007' # clipboard write, cut to its first 9 bytes
mkdir "$E2E_WORK/doc"
e2e_write_document "$E2E_WORK/doc/INJECT.CVO"

# A plain C locale outside: the program must still show the glyphs.
E2E_LC_ALL=C e2e_start "$E2E_WORK/doc" INJECT
title_before=$(e2e_tmux display -p -t "$E2E_PANE" '#{pane_title}')
e2e_go
e2e_to_data_screen

e2e_expect_cells 22 47 " Current File: INJECT.CVO" "document loaded"
e2e_expect_cells 6 3 "│ 1.│←]0;X•   │" "OSC title sequence"
e2e_expect_cells 7 3 "│ 2.│←[2J     │" "erase-screen sequence"
e2e_expect_cells 8 3 "│ 3.│A•B      │" "BEL"
e2e_expect_cells 9 3 "│ 4.│A B      │" "NUL"
e2e_expect_cells 10 3 "│ 5.│¢2J      │" "8-bit CSI"
e2e_expect_cells 11 3 "│ 6.│←[31mRed │" "SGR sequence"
e2e_expect_cells 12 3 "│ 7.│A◘⌂Z     │" "BS and DEL"
e2e_expect_cells 4 17 "│←[7m     │←]52;c;QQ│" "labels"

# The rest of the screen is where it belongs.
e2e_expect_cells 1 1 "╔═" "top frame"
e2e_expect_cells 3 3 "┌───┬─────────┬" "table top"
e2e_expect_cells 21 3 "└───┴─────────┴" "table bottom"
e2e_expect_cells 24 1 "║$E2E_DATA_LEGEND║" "legend"
e2e_expect_cells 25 1 "╚═" "bottom frame"
for row in $(seq 2 24); do
    e2e_expect_cells "$row" 1 "║" "left frame"
    e2e_expect_cells "$row" 80 "║" "right frame"
done
for row in $(seq 6 20); do
    e2e_expect_cells "$row" 17 "│" "names column"
    e2e_expect_cells "$row" 77 "│" "table right edge"
done

# No attribute from the texts: names and labels keep yellow on blue.
for cell in "6 8" "6 12" "11 8" "11 13" "4 18" "4 21" "4 28" "4 36"; do
    read -r row col <<<"$cell"
    e2e_expect_style "$row" "$col" "93 44 b0 k0 r0" "text colours"
done
# and the blank cells after them keep the window's white on blue.
for cell in "6 18" "11 16" "11 18" "4 27"; do
    read -r row col <<<"$cell"
    e2e_expect_style "$row" "$col" "97 44 b0 k0 r0" "blank cell after a text"
done

[[ $(e2e_tmux display -p -t "$E2E_PANE" '#{pane_title}') == "$title_before" ]] ||
    e2e_fail "the pane title changed to '$(e2e_tmux display -p -t "$E2E_PANE" '#{pane_title}')'"
[[ $(e2e_tmux display -p -t "$E2E_PANE" '#{window_bell_flag}') == 0 ]] ||
    e2e_fail "a bell reached the terminal"

e2e_sigterm_and_check_restored
echo "PASS"
