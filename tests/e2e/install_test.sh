#!/usr/bin/env bash
# The install: into a scratch prefix it puts exactly the program, the window
# program, the manual page, the README and the examples; the page renders
# without a warning and names every option of --help; the installed charvo
# runs and finds its window program, and without it names its package.
# Usage: install_test.sh PATH/TO/charvo (in its build folder)
set -euo pipefail
build=$(cd "$(dirname "$1")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"

expected=(bin/charvo libexec/charvo/charvo-window share/man/man1/charvo.1
  share/doc/charvo/README.md)
# The shared build's plugins (a static build links them in), in the
# libraries' folder the build was configured with.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for plugin in charvo-cairo charvo-chafa charvo-terminal; do
  [ -e "$build/src/$plugin.so" ] && expected+=("${libdir:-lib}/charvo/$plugin.so")
done
for name in BAR HBAR LINE LINE3D PIES STACK3D; do
  expected+=("share/doc/charvo/examples/$name.CVO" "share/doc/charvo/examples/csv/$name.csv")
done
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/got"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/want"
diff -u "$work/want" "$work/got" || fail "the install holds other files than these"

page="$prefix/share/man/man1/charvo.1"
groff -ww -man -Tutf8 -P-cbou "$page" >"$work/page.txt" 2>"$work/groff.err"
[ -s "$work/groff.err" ] && fail "groff warns: $(cat "$work/groff.err")"
grep -q "@" "$page" && fail "the page holds an unfilled @NAME@"
if command -v man >/dev/null; then
  MANWIDTH=80 man --warnings -l "$page" >"$work/man.raw" 2>"$work/man.err" ||
    fail "man -l failed: $(cat "$work/man.err")"
  col -bx <"$work/man.raw" >"$work/man.txt"
  [ -s "$work/man.err" ] && fail "man -l warns: $(cat "$work/man.err")"
  grep -q "KEYS" "$work/man.txt" || fail "man -l shows no key reference"
fi

# Every option the program knows has its place in the page.
while read -r option; do
  grep -qF -- "$option" "$work/page.txt" || fail "the page does not describe $option"
done < <("$prefix/bin/charvo" --help | grep -oE -- '--[a-z-]+|-j' | sort -u)
for section in "EXIT STATUS" ENVIRONMENT FILES KEYS "Data Screen" "Directory browser" \
  TERM DISPLAY CHARVO_TERMINAL_LOG CHARVO_PROGRESS_AFTER_MS; do
  grep -q "$section" "$work/page.txt" || fail "the page has no $section"
done

version=$("$prefix/bin/charvo" --version)
[[ $version == "charvo "* ]] || fail "the installed charvo says $version"

# A PDF print from the install: the shared build finds its cairo plugin
# from bin/ in its lib/charvo.
(cd "$work" && "$prefix/bin/charvo" --print-to=bar.pdf --print-mode=3 --paper=a4 \
  "$prefix/share/doc/charvo/examples/BAR") || fail "the installed charvo cannot print a PDF"
[ "$(head -c 4 "$work/bar.pdf")" = "%PDF" ] || fail "the installed charvo's print is no PDF"

# With no desktop, the installed window program itself says so: the
# launcher found it in libexec.
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
  "$prefix/bin/charvo" --window 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "--window without a desktop succeeded"
grep -q "needs the window program" <<<"$message" && fail "charvo-window not found: $message"

# Without the window program, as when only the package charvo is installed,
# --window names the package that brings it.
rm "$prefix/libexec/charvo/charvo-window"
status=0
message=$("$prefix/bin/charvo" --window 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "--window without its program ended with $status"
grep -qF "install the package charvo-window" <<<"$message" ||
  fail "--window without its program says: $message"
echo "install ok: ${#expected[@]} files"
