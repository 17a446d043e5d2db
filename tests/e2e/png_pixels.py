#!/usr/bin/env python3
"""Reads a 4-bit palette PNG as the program writes it and checks it.

    png_pixels.py draws FILE NAME       a chart that draws: 640x350, ink of
                                        several colours over much of it
    png_pixels.py at FILE X Y RGB...    the pixel at (X, Y) shows the colour
                                        RRGGBB (hex), for each triple given
"""

import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    chunks, at = {}, 8
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + size]
        at += 12 + size
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert colour == 3 and depth == 4, "not 4-bit indexed"
    palette = [chunks[b"PLTE"][i:i + 3].hex() for i in range(0, len(chunks[b"PLTE"]), 3)]
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = (width + 1) // 2 + 1
    pixels, previous = [], bytearray(stride - 1)
    for y in range(height):
        kind, row = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(row)):
            left = row[i - 1] if i > 0 else 0
            up, corner = previous[i], previous[i - 1] if i > 0 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + best) & 255
        previous = row
        line = []
        for b in row:
            line += [b >> 4, b & 15]
        pixels.append(line[:width])
    return width, height, pixels, palette


def draws(path, name):
    width, height, pixels, _ = read(path)
    assert (width, height) == (640, 350), "size %dx%d" % (width, height)
    flat = [p for row in pixels for p in row]
    background = max(set(flat), key=flat.count)
    ink = sum(1 for p in flat if p != background)
    colours = len(set(flat))
    assert ink > width * height // 20, "only %d pixels of ink" % ink
    assert colours >= 4, "only %d colours" % colours
    print("%s: %d colours, %d%% ink" % (name, colours, 100 * ink // (width * height)))


def at(path, triples):
    _, _, pixels, palette = read(path)
    for i in range(0, len(triples), 3):
        x, y, rgb = int(triples[i]), int(triples[i + 1]), triples[i + 2].lower()
        shown = palette[pixels[y][x]]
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
