#!/usr/bin/env python3
"""Checks a PNG the program wrote.

    png_pixels.py draws FILE NAME       a chart that draws: 640x350, ink of
                                        several colours over much of it
    png_pixels.py at FILE X Y RGB...    the pixel at (X, Y) shows the colour
                                        RRGGBB (hex), for each triple given
"""

import sys

from image_files import read_png


def draws(path, name):
    width, height, pixels = read_png(path)
    assert (width, height) == (640, 350), "size %dx%d" % (width, height)
    flat = [p for row in pixels for p in row]
    background = max(set(flat), key=flat.count)
    ink = sum(1 for p in flat if p != background)
    colours = len(set(flat))
    assert ink > width * height // 20, "only %d pixels of ink" % ink
    assert colours >= 4, "only %d colours" % colours
    print("%s: %d colours, %d%% ink" % (name, colours, 100 * ink // (width * height)))


def at(path, triples):
    _, _, pixels = read_png(path)
    for i in range(0, len(triples), 3):
        x, y, rgb = int(triples[i]), int(triples[i + 1]), triples[i + 2].lower()
        shown = bytes(pixels[y][x]).hex()
        assert shown == rgb, "pixel %d,%d is %s, not %s" % (x, y, shown, rgb)


def main():
    try:
        if sys.argv[1] == "draws":
            draws(sys.argv[2], sys.argv[3])
        else:
            at(sys.argv[2], sys.argv[3:])
    except AssertionError as e:
        print("%s: %s" % (sys.argv[2], e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
