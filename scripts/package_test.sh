#!/usr/bin/env bash
# Builds the Debian package as a distribution would (installed under /usr,
# on the shared system libraries, without the tests), checks that its
# dependencies were found from the linked libraries, installs it, runs the
# installed charvo and its manual page, and removes it again.
#
# As root on a machine where no charvo package is installed, it goes in
# with dpkg -i and out with dpkg -r; otherwise it is unpacked into a
# scratch root (dpkg -x), which leaves the machine's packages alone.
# Usage: package_test.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
build="$root/build-package"
work=$(mktemp -d)
installed=false
cleanup() {
  if $installed; then dpkg -r charvo >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCHARVO_BUILD_TESTS=OFF -DCHARVO_STATIC=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
rm -f "$build"/charvo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/charvo_*.deb)
echo "package: $deb"

# The dependencies come from dpkg-shlibdeps, one for each linked library.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libcairo2 libncursesw6 libchafa0 libpng16-16 libsdl2-2.0-0 libcsv3; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' charvo 2>/dev/null | grep -q installed; then
  dpkg -i "$deb" >/dev/null
  installed=true
  prefix=/usr
else
  dpkg -x "$deb" "$work/root"
  prefix="$work/root/usr"
fi

version=$("$prefix/bin/charvo" --version)
[ "$version" = "charvo $(dpkg-deb -f "$deb" Version)" ] || fail "the installed charvo says $version"
MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/charvo.1" >"$work/page" 2>"$work/warnings" ||
  fail "man -l failed: $(cat "$work/warnings")"
[ -s "$work/warnings" ] && fail "the manual page warns: $(cat "$work/warnings")"
grep -q "EXIT STATUS" "$work/page" || fail "the manual page shows no EXIT STATUS"
[ -f "$prefix/share/doc/charvo/examples/BAR.CVO" ] || fail "the examples are missing"

# A batch job from the installed program, on an example it ships.
(cd "$work" && "$prefix/bin/charvo" --print-to=bar.pdf --print-mode=3 --paper=a4 \
  "$prefix/share/doc/charvo/examples/BAR") || fail "the installed charvo cannot print a picture"
head -c 4 "$work/bar.pdf" | grep -q '%PDF' || fail "the print is no PDF"

if $installed; then
  dpkg -r charvo >/dev/null
  installed=false
  [ -e /usr/bin/charvo ] && fail "dpkg -r left /usr/bin/charvo behind"
  dpkg-query -W -f='${Status}' charvo 2>/dev/null | grep -q "ok installed" &&
    fail "the package is still installed"
  echo "package installed with dpkg -i, ran and was removed"
else
  echo "package unpacked into a scratch root and ran"
fi
