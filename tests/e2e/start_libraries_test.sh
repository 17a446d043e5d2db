#!/usr/bin/env bash
# The shared charvo loads the libraries a run does not use only when it
# uses them: --version and a batch export map no cairo, chafa, glib,
# ncurses or libpng (the program writes PNGs with its own encoder), nor
# does an SVG export, while a PDF print or a chart's PDF export loads
# cairo's plugin and still makes its PDF.
# Where a plugin is missing, the run says what to install.
# Usage: start_libraries_test.sh PATH/TO/charvo (in its build folder)
set -euo pipefail
charvo=$(realpath "$1")
here=$(dirname "$charvo")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ ! -e "$here/charvo-cairo.so" ]; then
  echo "SKIPPED: this build (static or fuzzing) links every library in and loads none"
  exit 77
fi
cp "$(dirname "$0")/../../examples/BAR.CVO" "$work/"
cd "$work"

# The libraries the dynamic loader opens for one run of charvo ARGS...
loaded() { LD_DEBUG=files "$charvo" "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\).*/\1/p' | sort -u; }
unused='lib(cairo|chafa|glib|gobject|ncurses|tinfo|png|pixman|fontconfig|freetype|X11|xcb)'

for job in "--version" "--export-png=bar.png BAR" "--export-svg=bar.svg BAR"; do
  # shellcheck disable=SC2086 # the job's words
  libraries=$(loaded $job)
  [ -n "$libraries" ] || fail "LD_DEBUG shows no library for $job"
  if grep -E "$unused" <<<"$libraries"; then fail "$job loads the libraries above"; fi
done
[ "$(head -c 4 bar.png | tail -c 3)" = PNG ] || fail "the export made no PNG"
grep -q "<svg" bar.svg || fail "the export made no SVG"

libraries=$(loaded --print-to=bar.pdf --print-mode=3 --paper=a4 BAR)
grep -q "charvo-cairo.so" <<<"$libraries" || fail "a PDF print did not load the cairo plugin"
grep -q "libcairo" <<<"$libraries" || fail "a PDF print did not load cairo"
[ "$(head -c 4 bar.pdf)" = "%PDF" ] || fail "the print made no PDF"
libraries=$(loaded --export-pdf=chart.pdf BAR)
grep -q "charvo-cairo.so" <<<"$libraries" || fail "a PDF export did not load the cairo plugin"
[ "$(head -c 4 chart.pdf)" = "%PDF" ] || fail "the export made no PDF"

# A charvo without its plugins (as when one was removed): the PDF print
# names the package that brings cairo, the terminal says what is missing.
mkdir lonely
cp "$charvo" lonely/charvo
status=0
message=$(lonely/charvo --print-to=lonely.pdf --print-mode=3 BAR 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a PDF print without the plugin succeeded"
grep -qF "install the package charvo-pdf" <<<"$message" || fail "the PDF print says: $message"
[ -e lonely.pdf ] && fail "a PDF print without the plugin left a file"
status=0
message=$(lonely/charvo --export-pdf=lonely.pdf BAR 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "a PDF export without the plugin ended with $status"
grep -qF "the PDF cannot be made: PDF pictures need cairo" <<<"$message" ||
  fail "the PDF export says: $message"
grep -qF "install the package charvo-pdf" <<<"$message" || fail "the PDF export says: $message"
[ -e lonely.pdf ] && fail "a PDF export without the plugin left a file"
# An interactive run with such a printer is refused at start, since a
# print reports no failure.
status=0
message=$(lonely/charvo --headless --keys=- --printer=lonely.pdf BAR 2>&1 </dev/null) || status=$?
[ "$status" -eq 2 ] || fail "a PDF printer without the plugin ended with $status"
grep -qF -- "--printer=lonely.pdf: PDF pictures need cairo" <<<"$message" ||
  fail "a PDF printer without the plugin says: $message"
grep -qF "install the package charvo-pdf" <<<"$message" || fail "the printer says: $message"
status=0
"$charvo" --headless --keys=- --printer=fine.pdf BAR </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "a PDF printer with the plugin ended with $status, not 3 (keys ended)"
status=0
message=$(lonely/charvo BAR 2>&1 </dev/null) || status=$?
[ "$status" -eq 2 ] || fail "the terminal without its plugin ended with $status"
grep -qF "the terminal cannot be used: cannot load" <<<"$message" ||
  fail "the terminal without its plugin says: $message"
grep -qF "charvo-terminal.so" <<<"$message" || fail "the message names no plugin: $message"
echo "start libraries ok"
