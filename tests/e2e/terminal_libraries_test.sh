#!/usr/bin/env bash
# The shared charvo in a terminal (an 80x25 tmux pane) loads ncursesw for
# the text screens, but libchafa and glib only once a chart is shown; then
# the chart is there as block symbols. So both inside tmux, where symbols
# are taken without asking, and as a terminal outside one (the tmux
# variables left out), where --graphics=auto asks the terminal and looks
# its type up in libchafa's list: that look-up waits for the first chart.
# Usage: terminal_libraries_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
if [[ ! -e $(dirname "$E2E_CHARVO")/charvo-terminal.so ]]; then
  echo "SKIPPED: this build (static or fuzzing) links every library in and loads none"
  exit 77
fi

mkdir "$E2E_WORK/doc"
cp "$(dirname "${BASH_SOURCE[0]}")/../../examples/BAR.CVO" "$E2E_WORK/doc/"
real=$E2E_CHARVO
loaded() { cat "$E2E_WORK"/loaded.* 2>/dev/null | sed -n 's/.*file=\([^ ]*\).*/\1/p' | sort -u; }

# WHERE ENV...: the program through a wrapper that runs it under ENV and
# has the dynamic loader report each library it opens to a file of its own
# (LD_DEBUG_OUTPUT adds the pid); the Data Screen, then the chart.
run_in() {
  local where=$1
  shift
  rm -f "$E2E_WORK"/loaded.*
  E2E_CHARVO="$E2E_WORK/charvo-traced"
  {
    echo '#!/bin/sh'
    printf 'exec env %s LD_DEBUG=files LD_DEBUG_OUTPUT=%q %q "$@"\n' "$*" "$E2E_WORK/loaded" "$real"
  } >"$E2E_CHARVO"
  chmod +x "$E2E_CHARVO"

  e2e_start "$E2E_WORK/doc" BAR
  e2e_go
  # Start-up with a document: the View pull-down is open, Graph on top.
  e2e_wait_cells 3 58 "Graph"
  e2e_wait_cells 4 8 "NAMES"
  local libraries
  libraries=$(loaded)
  grep -q "charvo-terminal.so" <<<"$libraries" || e2e_fail "$where: the terminal plugin was not loaded: $libraries"
  grep -q "libncursesw" <<<"$libraries" || e2e_fail "$where: ncursesw was not loaded: $libraries"
  if grep -E "lib(chafa|glib)|charvo-chafa|libcairo" <<<"$libraries"; then
    e2e_fail "$where: the Data Screen alone loads the libraries above"
  fi

  e2e_tmux send-keys -t "$E2E_PANE" g
  e2e_wait_gone "NAMES" || e2e_fail "$where: the Data Screen is still shown after Graph"
  e2e_wait_stable || true
  e2e_screen | grep -q '[▀▄▌▐▖▗▘▝▙▛▜▟▁▂▃▅▆▇█]' || e2e_fail "$where: the chart shows no block symbols"
  libraries=$(loaded)
  grep -q "libchafa" <<<"$libraries" || e2e_fail "$where: the chart did not load libchafa: $libraries"
  e2e_stop_server
}

run_in "inside tmux"
run_in "outside a multiplexer" -u TMUX -u STY
echo "terminal libraries ok"
