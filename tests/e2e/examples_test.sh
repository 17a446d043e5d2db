#!/usr/bin/env bash
# The example documents: each exports a chart that draws (a 640x350 PNG with
# ink of several colours over much of it), the generator still makes them
# as committed, the Data Screen of one makes a picture, and a print of one
# from the running program to a .pdf printer target is a one-page PDF of the
# sheet asked for.
# Usage: examples_test.sh PATH/TO/charvo
set -euo pipefail
charvo=$(realpath "$1")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

examples=(BAR STACK3D HBAR LINE LINE3D PIES)
mkdir "$work/png"
(cd "$root/examples" && "$charvo" --export-png="$work/png/" "${examples[@]}") ||
  fail "the examples do not export"

for name in "${examples[@]}"; do
  python3 "$root/tests/e2e/png_pixels.py" draws "$work/png/$name.png" "$name" ||
    fail "$name does not draw"
done

# The generator makes the same documents from the CSV files.
python3 "$root/tools/make_examples.py" --binary "$charvo" --out "$work/made"
for name in "${examples[@]}"; do
  cmp -s "$work/made/$name.CVO" "$root/examples/$name.CVO" ||
    fail "$name.CVO differs from what tools/make_examples.py makes"
done

# The Data Screen of one as a picture: the table on blue, the key legend
# (row 24, from pixel row 322) on light grey.
(cd "$root/examples" && "$charvo" --headless --keys=- --dump-text-png="$work/data.png" \
  BAR <<<'<Esc><Esc>') || [ $? -eq 3 ] || fail "--dump-text-png failed"
python3 "$root/tests/e2e/png_pixels.py" at "$work/data.png" 300 200 0000aa 100 322 aaaaaa \
  500 322 aaaaaa || fail "the Data Screen picture is not the Data Screen"

# Printed from the running program to a PDF printer: View, Print, mode 3,
# no position change, a key for the chart, Enter to print.
if ! command -v pdfinfo >/dev/null; then
  echo "SKIP: pdfinfo (poppler-utils) is not installed"
  exit 77
fi
cp "$root/examples/BAR.CVO" "$work/"
status=0
(cd "$work" && printf '<Esc>vp3<Enter>Nx<Enter>' |
  "$charvo" --headless --keys=- --printer=page.pdf --paper=letter BAR) || status=$?
[ "$status" -eq 3 ] || fail "the headless print ended with $status"
info=$(pdfinfo "$work/page.pdf") || fail "no PDF was printed"
grep -q '^Pages: *1$' <<<"$info" || fail "the PDF has not one page: $info"
grep -q '612 x 792 pts (letter)' <<<"$info" || fail "the PDF is not a Letter page: $info"
echo "examples export and print"
