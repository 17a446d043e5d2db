#!/usr/bin/env python3
"""Builds the chart fonts into a C++ source file.

Usage: make_fonts.py --psf8 FILE --psf14 FILE --hershey-dir DIR --out FILE.cpp

The two bitmap fonts come from Linux console PSF fonts (psf1 or psf2, gzip
or plain) whose glyphs are in no particular order: every code page 437 byte
is looked up through the font's Unicode table. The few glyphs the fonts lack
are drawn below. The six stroked fonts come from Hershey .jhf files, which
hold the printable ASCII characters 32..126 in order.

The program reads no font file when it runs; everything it needs is in the
generated tables, declared in src/fonts/font_data.h.
"""

import argparse
import gzip
import os
import struct
import sys
import unicodedata

# What the PC shows for the control bytes 0-31 and for 127; Python's cp437
# codec treats them as control codes. Byte 0 shows blank.
LOW_GLYPHS = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
HOUSE = 0x2302

# Stand-ins when a font lacks a code point but has an equivalent glyph.
ALIASES = {0x00A0: 0x0020}

# Our own drawings of the glyphs the Uni2 fonts lack, one string per row,
# '#' set. Both heights share a style: the 14-row ones are the 8-row ones
# with the extra rows a taller cell gives.
OWN_GLYPHS_8 = {
    0x25BA: ["#.......", "###.....", "#####...", "#######.",
             "#####...", "###.....", "#.......", "........"],
    0x25C4: ["......#.", "....###.", "..#####.", "#######.",
             "..#####.", "....###.", "......#.", "........"],
    0x20A7: ["###.....", "#..#....", "#..#.#..", "###.###.",
             "#....#..", "#....#.#", "#.....#.", "........"],
    0x2310: ["........", "........", "........", "#######.",
             "##......", "##......", "........", "........"],
    0x221E: ["........", "........", ".##.##..", "#..#..#.",
             "#..#..#.", ".##.##..", "........", "........"],
    0x2229: ["........", "..###...", ".##.##..", "##...##.",
             "##...##.", "##...##.", "##...##.", "........"],
    0x2261: ["........", "#######.", "........", "#######.",
             "........", "#######.", "........", "........"],
    0x207F: ["#.##....", ".#..#...", ".#..#...", ".#..#...",
             "........", "........", "........", "........"],
}
OWN_GLYPHS_14 = {
    0x25BA: ["........", "........", "#.......", "##......", "####....", "#####...",
             "#######.", "#####...", "####....", "##......", "#.......", "........",
             "........", "........"],
    0x25C4: ["........", "........", "......#.", ".....##.", "....###.", "..#####.",
             "#######.", "..#####.", "....###.", ".....##.", "......#.", "........",
             "........", "........"],
    0x20A7: ["........", "........", "###.....", "#..#....", "#..#....", "#..#.#..",
             "###.###.", "#....#..", "#....#..", "#....#.#", "#.....#.", "........",
             "........", "........"],
    0x2310: ["........", "........", "........", "........", "........", "........",
             "#######.", "##......", "##......", "##......", "........", "........",
             "........", "........"],
    0x221E: ["........", "........", "........", "........", ".##.##..", "#..#..#.",
             "#..#..#.", "#..#..#.", ".##.##..", "........", "........", "........",
             "........", "........"],
    0x2229: ["........", "........", "..###...", ".##.##..", "##...##.", "##...##.",
             "##...##.", "##...##.", "##...##.", "##...##.", "##...##.", "........",
             "........", "........"],
    0x2261: ["........", "........", "........", "........", "#######.", "........",
             "........", "#######.", "........", "........", "#######.", "........",
             "........", "........"],
    0x207F: ["........", "##.##...", ".##..#..", ".#...#..", ".#...#..", ".#...#..",
             "........", "........", "........", "........", "........", "........",
             "........", "........"],
    # Uni2-VGA14 has an empty glyph for the pilcrow.
    0x00B6: ["........", "........", ".#######", "##.##.##", "##.##.##", "##.##.##",
             ".####.##", "...##.##", "...##.##", "...##.##", "...##.##", "...##.##",
             "........", "........"],
}
BLANKS = {0x0020, 0x00A0}

# Font numbers 1-6 of the chart settings, their Hershey source, and the scale
# from font units to pixels at the natural size 4. The Small font must fit
# the 9-pixel boxes the bar renderers draw behind values, so it is scaled
# down to a 9-pixel text height.
STROKE_FONTS = [
    ("Triplex", "rowmant", 1.0),
    ("Small", "futural", 0.3),
    ("SansSerif", "futuram", 1.0),
    ("Gothic", "gothiceng", 1.0),
    ("Script", "scripts", 1.0),
    ("Simplex", "rowmans", 1.0),
]
FIRST_STROKE_CHAR = 32
STROKE_CHARS = 95  # 32..126


class FontError(Exception):
    pass


def cp437_to_unicode(byte):
    if byte < 32:
        return LOW_GLYPHS[byte]
    if byte == 127:
        return HOUSE
    return ord(bytes([byte]).decode("cp437"))


def read_maybe_gzip(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise FontError(f"cannot read {path}: {e.strerror}") from e
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def parse_psf(path):
    """Returns (height, glyph rows per glyph, {code point: glyph index})."""
    data = read_maybe_gzip(path)
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs_at = 4
        width = 8
        table = data[glyphs_at + count * height:]
        if not mode & 0x06:
            raise FontError(f"{path}: the font has no Unicode table")
        entries = [struct.unpack_from("<H", table, i)[0] for i in range(0, len(table) - 1, 2)]
        unicode_map = unicode_table(entries, 0xFFFF, 0xFFFE, count)
        bytes_per_row = 1
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header_size, flags, count, glyph_size, height, width = struct.unpack_from("<7I", data, 4)
        glyphs_at = header_size
        if not flags & 1:
            raise FontError(f"{path}: the font has no Unicode table")
        bytes_per_row = (width + 7) // 8
        if glyph_size != bytes_per_row * height:
            raise FontError(f"{path}: inconsistent glyph size")
        table = data[glyphs_at + count * glyph_size:]
        unicode_map = unicode_table_utf8(table, count)
    else:
        raise FontError(f"{path}: not a PSF font")
    if width != 8:
        raise FontError(f"{path}: glyphs are {width} pixels wide, 8 are needed")
    size = bytes_per_row * height
    glyphs = [list(data[glyphs_at + g * size:glyphs_at + (g + 1) * size]) for g in range(count)]
    return height, glyphs, unicode_map


def unicode_table(entries, end_mark, sequence_mark, count):
    result = {}
    glyph = 0
    in_sequence = False
    for value in entries:
        if glyph >= count:
            break
        if value == end_mark:
            glyph += 1
            in_sequence = False
        elif value == sequence_mark:
            in_sequence = True
        elif not in_sequence:
            result.setdefault(value, glyph)
    return result


def unicode_table_utf8(table, count):
    result = {}
    glyph = 0
    i = 0
    while i < len(table) and glyph < count:
        end = table.index(b"\xff", i) if b"\xff" in table[i:] else len(table)
        singles = table[i:end].split(b"\xfe")[0]
        for ch in singles.decode("utf-8", errors="replace"):
            result.setdefault(ord(ch), glyph)
        glyph += 1
        i = end + 1
    return result


def glyph_from_drawing(rows, height, path):
    if len(rows) != height or any(len(r) != 8 for r in rows):
        raise FontError(f"own glyph for {path} has the wrong size")
    return [sum(0x80 >> c for c, ch in enumerate(r) if ch == "#") for r in rows]


def bitmap_font_cp437(path, want_height, own_glyphs):
    height, glyphs, unicode_map = parse_psf(path)
    if height != want_height:
        raise FontError(f"{path}: glyphs are {height} rows high, {want_height} are needed")
    table = []
    missing = []
    for byte in range(256):
        code = cp437_to_unicode(byte)
        code = ALIASES.get(code, code) if code not in unicode_map else code
        font_glyph = glyphs[unicode_map[code]] if code in unicode_map else None
        if font_glyph is not None and not any(font_glyph) and code not in BLANKS:
            font_glyph = None  # an empty glyph for a visible character is a gap too
        if byte == 0:
            table.append([0] * height)
        elif font_glyph is not None:
            table.append(font_glyph)
        elif code in own_glyphs:
            table.append(glyph_from_drawing(own_glyphs[code], height, path))
        else:
            missing.append(f"{byte:#04x} U+{code:04X}")
            table.append([0] * height)
    if missing:
        raise FontError(f"{path}: no glyph for " + ", ".join(missing))
    return table


def parse_jhf(path):
    """Returns a list of (left, right, [(x, y) or None for pen up])."""
    try:
        with open(path, encoding="latin-1") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise FontError(f"cannot read {path}: {e.strerror}") from e
    glyphs = []
    record = ""
    need = None
    for line in lines:
        if need is None:
            if not line.strip():
                continue
            try:
                need = 2 * int(line[5:8])
            except ValueError as e:
                raise FontError(f"{path}: bad glyph line {line[:20]!r}") from e
            record = line[8:]
        else:
            record += line  # long glyphs continue on the next line
        if len(record) >= need:
            glyphs.append(decode_jhf_record(record[:need], path))
            need = None
    if len(glyphs) < STROKE_CHARS:
        raise FontError(f"{path}: {len(glyphs)} glyphs, {STROKE_CHARS} are needed")
    return glyphs[:STROKE_CHARS]


def decode_jhf_record(record, path):
    if len(record) < 2:
        raise FontError(f"{path}: glyph without bounds")
    left = ord(record[0]) - ord("R")
    right = ord(record[1]) - ord("R")
    points = []
    for i in range(2, len(record), 2):
        pair = record[i:i + 2]
        if pair == " R":
            points.append(None)
        else:
            points.append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
    return left, right, points


def ys_of(glyph):
    return [p[1] for p in glyph[2] if p is not None]


def stroke_metrics(glyphs, path):
    capital = ys_of(glyphs[ord("H") - FIRST_STROKE_CHAR])
    if not capital:
        raise FontError(f"{path}: the letter H is empty")
    cap_top, baseline = min(capital), max(capital)
    below = [y for ch in "gjpqy" for y in ys_of(glyphs[ord(ch) - FIRST_STROKE_CHAR])]
    descent = max(below + [baseline]) - baseline
    return cap_top, baseline, descent


def ascii_stand_in(byte):
    """The printable ASCII character a stroked font shows for a byte."""
    if 32 <= byte <= 126:
        return byte
    if byte < 128:
        return 32
    char = bytes([byte]).decode("cp437")
    if char == "\u00a0":
        return 32
    base = unicodedata.normalize("NFKD", char)[:1]
    if unicodedata.category(char).startswith("L") and base.isascii() and base.isalpha():
        return ord(base)
    return 32


def c_bytes(values):
    return ", ".join(f"0x{v:02X}" for v in values)


def emit(out, font8, font14, stroke_fonts):
    w = out.write
    w("// Generated by tools/make_fonts.py from the console and Hershey fonts.\n")
    w("// Do not edit; rebuild instead.\n")
    w('#include "fonts/font_data.h"\n\nnamespace charvo {\n\n')
    for name, table, height in (("kFont8x8", font8, 8), ("kFont8x14", font14, 14)):
        w(f"const std::array<std::array<std::uint8_t, {height}>, 256> {name} = {{{{\n")
        for byte, rows in enumerate(table):
            w(f"    {{{{{c_bytes(rows)}}}}},  // {byte:#04x}\n")
        w("}};\n\n")
    w("namespace {\n\n")
    for name, glyphs, _ in stroke_fonts:
        w(f"constexpr StrokePoint k{name}Points[] = {{\n")
        for _, _, points in glyphs:
            items = ["{kPenUp, 0}" if p is None else f"{{{p[0]}, {p[1]}}}" for p in points]
            w("    " + ", ".join(items) + ("," if items else "") + "\n")
        w("    {kPenUp, 0},\n};\n\n")
    w("}  // namespace\n\n")
    w("const std::array<StrokeFont, 6> kStrokeFonts = {{\n")
    for name, glyphs, (cap_top, baseline, descent, scale) in stroke_fonts:
        w(f'    {{"{name}", {cap_top}, {baseline}, {descent}, {scale!r}, k{name}Points,\n')
        w("     {{\n")
        first = 0
        for left, right, points in glyphs:
            w(f"         {{{left}, {right}, {first}, {len(points)}}},\n")
            first += len(points)
        w("     }},\n     {{")
        stand_ins = [ascii_stand_in(b) - FIRST_STROKE_CHAR for b in range(256)]
        w(", ".join(str(v) for v in stand_ins))
        w("}}},\n")
    w("}};\n\n}  // namespace charvo\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--psf8", required=True)
    parser.add_argument("--psf14", required=True)
    parser.add_argument("--hershey-dir", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        font8 = bitmap_font_cp437(args.psf8, 8, OWN_GLYPHS_8)
        font14 = bitmap_font_cp437(args.psf14, 14, OWN_GLYPHS_14)
        stroke_fonts = []
        for name, source, scale in STROKE_FONTS:
            path = os.path.join(args.hershey_dir, source + ".jhf")
            glyphs = parse_jhf(path)
            cap_top, baseline, descent = stroke_metrics(glyphs, path)
            stroke_fonts.append((name, glyphs, (cap_top, baseline, descent, scale)))
    except FontError as e:
        print(f"make_fonts.py: {e}", file=sys.stderr)
        return 1
    temporary = args.out + ".tmp"
    with open(temporary, "w", encoding="ascii") as out:
        emit(out, font8, font14, stroke_fonts)
    os.replace(temporary, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
