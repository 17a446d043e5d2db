#!/usr/bin/env bash
# Builds the Debian packages as the distribution would (dpkg-buildpackage
# on a clean copy of the tree, debian/), fails on any lintian error or
# warning, then installs charvo alone and checks that it needs no desktop
# library, runs the installed program, its manual page, an export and a
# print (adding charvo-pdf for it), and last adds charvo-window and checks
# that --window finds it.
#
# As root on a machine where no charvo package is installed, the packages
# go in with dpkg -i and out with dpkg -r; otherwise they are unpacked into
# a scratch root (dpkg -x), which leaves the machine's packages alone.
# Usage: package_test.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
work=$(mktemp -d)
installed=()
cleanup() {
  if [ ${#installed[@]} -gt 0 ]; then dpkg -r "${installed[@]}" >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# debhelper, lintian and every build dependency.
bash "$root/scripts/setup.sh"

# The packages land beside the source folder, so it is a copy in the
# scratch folder, without the build folders or anything of git.
mkdir "$work/source"
tar -C "$root" --exclude='./build*' --exclude='./obj-*' --exclude=./.git \
  --exclude=./debian/.debhelper --exclude=./debian/charvo --exclude=./debian/charvo-window \
  --exclude=./debian/tmp --exclude=./debian/files --exclude=./debian/debhelper-build-stamp \
  --exclude='./debian/*.substvars' --exclude='./debian/*.debhelper*' -cf - . |
  tar -C "$work/source" -xf -
(cd "$work/source" && dpkg-buildpackage -us -uc -b -j"$jobs" >"$work/build.log" 2>&1) ||
  fail "dpkg-buildpackage failed: $(tail -30 "$work/build.log")"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb="$work/charvo_${version}_${arch}.deb"
window_deb="$work/charvo-window_${version}_${arch}.deb"
pdf_deb="$work/charvo-pdf_${version}_${arch}.deb"
for package in "$deb" "$window_deb" "$pdf_deb"; do
  [ -f "$package" ] || fail "dpkg-buildpackage made no $(basename "$package")"
done

# lintian does not like to run as root, and says so on stderr; its
# findings go to stdout. --fail-on makes any error or warning it shows (an
# E: or W: line) its exit status.
lintian --pedantic -I -E --fail-on error,warning "$work/charvo_${version}_${arch}.changes" \
  >"$work/lintian.txt" 2>"$work/lintian.err" ||
  fail "lintian: $(cat "$work/lintian.txt" "$work/lintian.err")"

# Everything charvo needs, however deep, is no desktop, sound or D-Bus
# library: those belong with charvo-window.
dpkg-deb -I "$deb" >"$work/info"
grep -q '^ Suggests: .*charvo-window' "$work/info" || fail "charvo does not suggest charvo-window"
depends=$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g; s/|/ /g')
# shellcheck disable=SC2086 # one package name a word
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $depends 2>/dev/null | grep -v '^ ' | sort -u >"$work/closure"
[ -s "$work/closure" ] || fail "apt-cache knows none of charvo's dependencies: $depends"
desktop='^(libsdl|libx11|libxcb|libxext|libxrender|libwayland|libpulse|libasound|libdbus|libdecor)'
if grep -E "$desktop" "$work/closure"; then fail "charvo alone brings the libraries above"; fi

# dpkg -i only where it is ours to undo.
as_root=false
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' charvo charvo-pdf charvo-window 2>/dev/null |
  grep -q installed; then as_root=true; fi
install_package() {  # PACKAGE DEB
  if $as_root; then
    dpkg -i "$2" >/dev/null
    installed=("$1" "${installed[@]}")
  else
    dpkg -x "$2" "$work/root"
  fi
}
prefix="$work/root/usr"
$as_root && prefix=/usr
install_package charvo "$deb"

# What the program itself needs is what a batch job needs; the backends on
# large libraries are plugins.
readelf -d "$prefix/bin/charvo" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$work/needed"
if grep -E '^lib(cairo|chafa|glib|ncurses|tinfo|SDL|X11)' "$work/needed"; then
  fail "the installed charvo links the libraries above"
fi

said=$("$prefix/bin/charvo" --version)
[ "$said" = "charvo $version" ] || fail "the installed charvo says $said"
MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/charvo.1.gz" >"$work/page" 2>"$work/warnings" ||
  fail "man -l failed: $(cat "$work/warnings")"
[ -s "$work/warnings" ] && fail "the manual page warns: $(cat "$work/warnings")"
grep -q "EXIT STATUS" "$work/page" || fail "the manual page shows no EXIT STATUS"
examples="$prefix/share/doc/charvo/examples"
[ -f "$examples/BAR.CVO" ] || fail "the examples are missing"

# Batch jobs from the installed program, on an example it ships.
(cd "$work" && "$prefix/bin/charvo" --export-png=bar.png "$examples/BAR") ||
  fail "the installed charvo cannot export a chart"
file "$work/bar.png" | grep -q "PNG image data, 640 x 350" || fail "the export is no chart"

# PDF pictures need cairo, whose X11 libraries come only with charvo-pdf:
# without it the print says which package to install, with it the print is
# a PDF.
pdf_print() { (cd "$work" && "$prefix/bin/charvo" --print-to=bar.pdf --print-mode=3 --paper=a4 \
  "$examples/BAR" 2>&1); }
status=0
message=$(pdf_print) || status=$?
[ "$status" -ne 0 ] || fail "a PDF print without charvo-pdf succeeded"
grep -q "install the package charvo-pdf" <<<"$message" ||
  fail "a PDF print without charvo-pdf says: $message"
install_package charvo-pdf "$pdf_deb"
pdf_print >/dev/null || fail "the installed charvo cannot print a picture"
head -c 4 "$work/bar.pdf" | grep -q '%PDF' || fail "the print is no PDF"

# Without charvo-window, --window names the package to install.
status=0
message=$("$prefix/bin/charvo" --window 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "--window without charvo-window succeeded"
grep -q "install the package charvo-window" <<<"$message" ||
  fail "--window without charvo-window says: $message"

# With it, and no desktop to open a window on, the window program itself
# answers: the launcher found it.
install_package charvo-window "$window_deb"
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$prefix/bin/charvo" --window 2>&1) ||
  status=$?
[ "$status" -ne 0 ] || fail "--window without a desktop succeeded"
grep -q "install the package" <<<"$message" && fail "charvo-window not found: $message"

if $as_root; then
  dpkg -r "${installed[@]}" >/dev/null
  installed=()
  [ -e /usr/bin/charvo ] && fail "dpkg -r left /usr/bin/charvo behind"
  dpkg-query -W -f='${Status}' charvo 2>/dev/null | grep -q "ok installed" &&
    fail "the package is still installed"
  echo "packages installed with dpkg -i, ran and were removed"
else
  echo "packages unpacked into a scratch root and ran"
fi
