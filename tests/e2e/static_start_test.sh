#!/usr/bin/env bash
# The static charvo does not start the libraries only some runs use: the
# constructors of pixman, glib and libgcc's processor model are in the
# program's table of deferred starts, none of them in .init_array (which
# the C library runs at every start). A PDF print, a PDF export and a
# chart in the terminal (through libchafa, its terminal list asked) still
# work with the libraries started at their first use.
# Usage: static_start_test.sh PATH/TO/charvo
set -u
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh"
charvo=$E2E_CHARVO
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
if readelf -lW "$charvo" | grep -q INTERP; then
  echo "SKIPPED: a dynamically linked charvo starts its libraries as the loader does"
  exit 77
fi

# The functions whose addresses SECTION holds, by name.
held_by() {
  python3 - "$charvo" "$1" <<'EOF'
import subprocess, sys
binary, section = sys.argv[1], sys.argv[2]
dump = subprocess.run(["objdump", "-s", "-j", section, binary], capture_output=True,
                      text=True, check=True).stdout
data = b""
for line in dump.splitlines()[4:]:
    words = line.split()[1:5]
    data += bytes.fromhex("".join(w for w in words if len(w) <= 8 and all(
        c in "0123456789abcdef" for c in w)))
names = {}
for line in subprocess.run(["nm", binary], capture_output=True, text=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 3:
        names.setdefault(int(parts[0], 16), parts[2])
for i in range(0, len(data) - len(data) % 8, 8):
    address = int.from_bytes(data[i:i + 8], "little")
    print(names.get(address, hex(address)))
EOF
}
deferred='^(pixman_constructor|glib_init_ctor|__cpu_indicator_init)$'
late=$(held_by .charvo_deferred_starts) || fail "the program has no table of deferred starts"
[ "$(grep -cE "$deferred" <<<"$late")" -eq 3 ] || fail "the deferred starts are: $late"
if held_by .init_array | grep -E "$deferred"; then
  fail "the C library runs the constructors above at start"
fi

mkdir "$E2E_WORK/doc"
cp "$root/examples/BAR.CVO" "$E2E_WORK/doc/"
cd "$E2E_WORK/doc" || fail "no folder for the documents"
"$charvo" --print-to=page.pdf --print-mode=3 --paper=a4 BAR || fail "the PDF print failed"
[ "$(head -c 4 page.pdf)" = "%PDF" ] || fail "the print made no PDF"
"$charvo" --export-pdf=chart.pdf BAR || fail "the PDF export failed"
[ "$(head -c 4 chart.pdf)" = "%PDF" ] || fail "the export made no PDF"

# The chart in a terminal through libchafa, outside a multiplexer so that
# libchafa's terminal list is asked too.
E2E_CHARVO="$E2E_WORK/charvo-outside"
printf '#!/bin/sh\nexec env -u TMUX -u STY %q "$@"\n' "$charvo" >"$E2E_CHARVO"
chmod +x "$E2E_CHARVO"
e2e_start "$E2E_WORK/doc" BAR
e2e_go
e2e_wait_cells 4 8 "NAMES"
e2e_tmux send-keys -t "$E2E_PANE" g
e2e_wait_gone "NAMES" || e2e_fail "the Data Screen is still shown after Graph"
e2e_wait_stable || true
e2e_screen | grep -q '[▀▄▌▐▖▗▘▝▙▛▜▟▁▂▃▅▆▇█]' || e2e_fail "the chart shows no block symbols"
echo "static start ok"
