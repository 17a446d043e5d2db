#!/usr/bin/env bash
# The example documents: each exports a chart that draws (a 640x350 PNG with
# ink of several colours over much of it), the generator still makes them
# as committed, and a print of one from the running program to a .pdf
# printer target is a one-page PDF of the sheet asked for.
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
  python3 - "$work/png/$name.png" "$name" <<'PY' || fail "$name does not draw"
import struct, sys, zlib
path, name = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
chunks, at = {}, 8
while at < len(data):
    size, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks.setdefault(kind, b"")
    chunks[kind] += data[at + 8:at + 8 + size]
    at += 12 + size
width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (width, height) == (640, 350), "size %dx%d" % (width, height)
assert colour == 3 and depth == 4, "not 4-bit indexed"
raw = zlib.decompress(chunks[b"IDAT"])
stride = width // 2 + 1
pixels, previous = [], bytearray(stride - 1)
for y in range(height):
    kind, row = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
    for i in range(len(row)):
        left = row[i - 1] if i > 0 else 0
        up, corner = previous[i], previous[i - 1] if i > 0 else 0
        if kind == 1: row[i] = (row[i] + left) & 255
        elif kind == 2: row[i] = (row[i] + up) & 255
        elif kind == 3: row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    previous = row
    for b in row:
        pixels += [b >> 4, b & 15]
background = max(set(pixels), key=pixels.count)
ink = sum(1 for p in pixels if p != background)
colours = len(set(pixels))
assert ink > width * height // 20, "only %d pixels of ink" % ink
assert colours >= 4, "only %d colours" % colours
print("%s: %d colours, %d%% ink" % (name, colours, 100 * ink // (width * height)))
PY
done

# The generator makes the same documents from the CSV files.
python3 "$root/tools/make_examples.py" --binary "$charvo" --out "$work/made"
for name in "${examples[@]}"; do
  cmp -s "$work/made/$name.CVO" "$root/examples/$name.CVO" ||
    fail "$name.CVO differs from what tools/make_examples.py makes"
done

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
