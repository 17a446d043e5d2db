#!/usr/bin/env bash
# A real browser opens the SVG export: headless Chromium shows three of the
# examples as their PNG export shows them (at least 95% of the pixels the
# same; Chromium smooths the curves' and slopes' edges). A page that does
# not parse shows an error instead and fails the match. Skipped (77) when
# Chromium is not installed or cannot start here.
# Usage: svg_browser_test.sh PATH/TO/charvo PATH/TO/picture_match
set -euo pipefail
charvo=$(readlink -f "$1")
match=$(readlink -f "$2")
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n $browser ]] || { echo "skipped: chromium is not installed (scripts/setup.sh installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$examples"/BAR.CVO "$examples"/LINE3D.CVO "$examples"/PIES.CVO .
"$charvo" --export-svg=svg/ BAR LINE3D PIES
"$charvo" --export-png=png/ BAR LINE3D PIES
mkdir shot
for name in BAR LINE3D PIES; do
    # Its own profile folder, so that nothing of the user's is touched.
    if ! HOME=$work timeout 60 "$browser" --headless --disable-gpu --no-sandbox \
        --user-data-dir="$work/profile" --hide-scrollbars --window-size=640,350 \
        --screenshot="$work/shot/$name.png" "file://$work/svg/$name.svg" >"shot/$name.log" 2>&1 ||
        [[ ! -s shot/$name.png ]]; then
        echo "skipped: chromium cannot start here:"
        tail -3 "shot/$name.log"
        exit 77
    fi
done
failed=0
while read -r share first _; do
    echo "chromium: $(basename "$first" .png) $share"
    awk -v s="$share" 'BEGIN { exit !(s >= 0.95) }' || failed=1
done < <("$match" shot/BAR.png png/BAR.png shot/LINE3D.png png/LINE3D.png shot/PIES.png png/PIES.png)
exit "$failed"
