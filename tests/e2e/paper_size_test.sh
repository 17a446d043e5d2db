#!/usr/bin/env bash
# The sheet of a printed page's picture: the locale's paper size when
# --paper is not given (Letter for en_US, A4 for de_DE and for the C
# locale), --paper over it. The locales are compiled into a scratch folder
# (LOCPATH), so the test needs none installed.
# Usage: paper_size_test.sh PATH/TO/charvo
set -euo pipefail
charvo=$(realpath "$1")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v pdfinfo >/dev/null || ! command -v localedef >/dev/null ||
  [ ! -f /usr/share/i18n/locales/en_US ]; then
  echo "SKIP: needs pdfinfo (poppler-utils), localedef and the locale sources (locales)"
  exit 77
fi
for locale in en_US de_DE; do
  localedef -i "$locale" -f UTF-8 "$work/$locale.UTF-8" 2>/dev/null ||
    [ -f "$work/$locale.UTF-8/LC_PAPER" ] || fail "localedef cannot make $locale"
done
cp "$root/examples/BAR.CVO" "$work/"
# In the sanitizer build: what glibc keeps of LOCPATH is not our leak.
export LSAN_OPTIONS="suppressions=$root/tests/e2e/paper_size_test.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The page size pdfinfo reads from the picture printed under `locale`.
page_size() {
  local locale=$1; shift
  (cd "$work" && env -u LC_ALL LOCPATH="$work" LC_PAPER="$locale" \
    "$charvo" --print-to=page.pdf --print-mode=1 "$@" BAR) || fail "the print failed"
  pdfinfo "$work/page.pdf" | sed -n 's/^Page size: *//p'
}
check() {
  local want=$1 got
  shift
  got=$(page_size "$@")
  [[ $got == *"($want)"* ]] || fail "$* gave $got, not $want"
}
check letter en_US.UTF-8
check A4 de_DE.UTF-8
check A4 C
check A4 en_US.UTF-8 --paper=a4
check letter de_DE.UTF-8 --paper=letter
echo "paper sizes follow the locale and --paper"
