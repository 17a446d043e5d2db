#!/usr/bin/env bash
# Makes the README's pictures in docs/ with the program itself: the Data
# Screen and a menu of an example (the text screen through --dump-text-png),
# a few example charts (--export-png) and the page a LaserJet print puts on
# paper (--print-to=FILE.png).
# Usage: make_docs_pictures.sh [PATH/TO/charvo]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
charvo=$(realpath "${1:-$root/build/src/charvo}")
docs="$root/docs"
cd "$root/examples"

# A headless run ends with status 3 when its keys run out, as these do.
screen() {
  local output=$1 keys=$2
  "$charvo" --headless --keys=- --dump-text-png="$docs/$output" BAR <<<"$keys" || [ $? -eq 3 ]
}
screen data-screen.png '<Esc><Esc>'
screen chart-type-menu.png '<Esc><Esc>/c'
screen input-data-mode.png '<Esc><Esc><F3><Down><Down>'

"$charvo" --export-png="$docs/chart-%n.png" BAR STACK3D HBAR LINE3D PIES
"$charvo" --print-to="$docs/print-page.png" --print-mode=3 --paper=a4 BAR
ls -l "$docs"/*.png
