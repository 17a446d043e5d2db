#!/usr/bin/env python3
"""Compares a window's screenshot with the chart picture it should show.

Usage: screenshot_compare.py SHOT.xwd CHART.png WIDTH HEIGHT [--rgb=FILE.png]

SHOT is an X window dump (xwd, 24-bit ZPixmap); CHART is the program's own
--export-png picture, which the terminal showed scaled to WIDTH x HEIGHT pixels
from the top-left corner of its text area. The text area's offset in the
window (the terminal's border) is found by trying the offsets of a few pixels.
Passes when nearly every pixel of the image matches the scaled chart, and the
chart's bottom frame line, its last row, is there across the whole width.
With --rgb the screenshot is also written as a PNG, to look at.
"""

import sys

from image_files import read_png, read_xwd, write_png

TOLERANCE = 48          # per channel: the terminal's colours are percentages
ENOUGH_MATCH = 0.97
FRAME_COVER = 0.90


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    rgb = [a[6:] for a in sys.argv[1:] if a.startswith("--rgb=")]
    if len(args) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    shot_w, shot_h, shot = read_xwd(args[0])
    chart_w, chart_h, chart = read_png(args[1])
    width, height = int(args[2]), int(args[3])
    if rgb:
        write_png(rgb[0], shot_w, shot_h, shot)

    # Where the chart pixel for image pixel (x, y) comes from; a scaling
    # filter may blend neighbours at edges, so any of them may show.
    def candidates(x, y):
        cx, cy = (x + 0.5) * chart_w / width, (y + 0.5) * chart_h / height
        found = []
        for dy in (-0.7, 0, 0.7):
            for dx in (-0.7, 0, 0.7):
                sx = min(chart_w - 1, max(0, int(cx + dx)))
                sy = min(chart_h - 1, max(0, int(cy + dy)))
                found.append(chart[sy][sx])
        return found

    sample = [(x, y) for y in range(0, height, 7) for x in range(0, width, 5)]
    expected = {p: candidates(*p) for p in sample}

    def score(ox, oy):
        if ox + width > shot_w or oy + height > shot_h:
            return 0.0
        hits = sum(1 for (x, y) in sample
                   if any(near(shot[oy + y][ox + x], c) for c in expected[(x, y)]))
        return hits / len(sample)

    best = max(((score(ox, oy), ox, oy) for oy in range(0, 9) for ox in range(0, 9)))
    match, ox, oy = best
    print("image %dx%d at offset (%d,%d): %.1f%% of sampled pixels match the chart"
          % (width, height, ox, oy, 100 * match))
    if match < ENOUGH_MATCH:
        print("FAIL: the screenshot does not show the chart")
        return 1

    # The chart's last row is its bottom frame line: it must be there, in
    # the image's last rows, from one side to the other.
    frame_colour = max(set(chart[chart_h - 1]), key=chart[chart_h - 1].count)
    first_row = int((chart_h - 1) * height / chart_h) - 1
    covers = []
    for y in range(max(0, first_row), height):
        row = shot[oy + y]
        xs = range(int(width * 0.02), int(width * 0.98))
        covers.append(sum(1 for x in xs if near(row[ox + x], frame_colour)) / len(xs))
    print("bottom frame line %s: covered %.1f%% of the width in the image's last rows"
          % (frame_colour, 100 * max(covers)))
    if max(covers) < FRAME_COVER:
        print("FAIL: the chart's bottom frame line is not shown")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
