#!/usr/bin/env python3
"""Makes the example documents in examples/ with the program itself.

Each example's data table comes from its CSV file in examples/csv through
`charvo --import-csv`; then its chart type, titles, notes and colours are
written into the document's slots, line by line of the 885-line file.

    make_examples.py --binary build/src/charvo [--out examples]
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

# The first line of each table in the file, and its width (see
# src/document/document_slots.h for what each index means).
TABLES = {1: (1, 1), 2: (171, 2), 3: (371, 3), 9: (443, 9), 40: (872, 40)}


def line_of(table, index):
    return TABLES[table][0] + index - 1


class Document:
    """The 885 texts of a .CVO file, set by table and index."""

    def __init__(self, path):
        self.path = path
        self.lines = path.read_bytes().decode("cp437").split("\r\n")[:885]

    def set(self, table, index, text):
        text = str(text)
        if len(text) > TABLES[table][1]:
            raise ValueError("%r is too long for Slot%d[%d]" % (text, table, index))
        self.lines[line_of(table, index) - 1] = text

    def save(self):
        self.path.write_bytes(("\r\n".join(self.lines) + "\r\n").encode("cp437"))

    # The slots by meaning, as document_slots.h names them.
    def chart_type(self, letter):
        self.set(1, 170, letter)

    def title(self, t, text, colour, font=None, size=None):
        self.set(40, t, text)
        self.set(2, 180 + t, colour)
        if font is not None:
            self.set(1, 120 + t, font)
        if size is not None:
            self.set(1, 140 + t, size)

    def note(self, n, text, x, y, colour, font=None, size=None):
        self.set(40, 5 + n, text)
        self.set(3, 2 * n - 1, x)
        self.set(3, 2 * n, y)
        self.set(2, 185 + n, colour)
        if font is not None:
            self.set(1, 125 + n, font)
        if size is not None:
            self.set(1, 145 + n, size)

    def colours(self, colours, patterns=None):
        for x, colour in enumerate(colours, start=1):
            self.set(2, x, colour)
        for x, pattern in enumerate(patterns or [], start=1):
            self.set(2, 60 + x, pattern)

    def background(self, colour):
        self.set(2, 200, colour)

    def line(self, which, exists, colour=None):
        # 1 outline, 2 X axis, 3 Y axis, 4 horizontal grid, 5 vertical grid
        self.set(1, 155 + 3 * (which - 1), exists)
        if colour is not None:
            self.set(2, 194 + which, colour)


def bar(d):
    d.chart_type("A")
    d.title(1, "Sales by Region", 15, font=1, size=2)
    d.title(2, "2025 against 2026", 11)
    d.title(4, "Region", 7)
    d.title(5, "Thousand $", 7)
    d.colours([9, 12])
    d.line(4, "Y", 8)
    d.note(1, "Central grew 27%", 470, 60, 14)


def stack3d(d):
    d.chart_type("D")
    d.title(1, "Revenue by Quarter", 14, font=1, size=2)
    d.title(2, "Hardware, software and services", 7)
    d.title(5, "Million $", 7)
    d.colours([1, 2, 4], [1, 1, 1])
    d.set(3, 35, "30")
    d.note(1, "Q4: a record year", 110, 75, 15)


def hbar(d):
    d.chart_type("E")
    d.title(1, "Units Sold", 15, font=1, size=2)
    d.title(2, "First half of 2026", 11)
    d.title(4, "Units", 7)
    d.colours([10, 11, 9, 13, 12, 14])
    d.line(5, "Y", 8)
    d.set(3, 33, "85")  # room at the left for the item names
    d.note(1, "Widgets lead again", 400, 100, 14)


def line(d):
    d.chart_type("J")
    d.title(1, "Web Site Traffic", 15, font=1, size=2)
    d.title(2, "Visitors and sign-ups, thousands", 7)
    d.title(4, "2026", 7)
    d.colours([11, 14])
    d.line(4, "Y", 8)
    d.set(1, 135, "1")  # no totals above the items
    d.note(1, "Launch of the new shop", 120, 80, 10)


def line3d(d):
    d.chart_type("K")
    d.title(1, "Electricity Sources", 15, font=1, size=2)
    d.title(2, "Share of generation, %", 7)
    d.colours([12, 14, 10])
    d.set(3, 35, "20")
    d.set(1, 135, "1")  # no totals above the items
    d.note(1, "Wind passes coal in 2024", 330, 240, 10)


def pies(d):
    d.chart_type("I")
    d.title(1, "Where the Money Goes", 15, font=1, size=2)
    d.title(2, "2024, 2025 and 2026", 11)
    d.colours([9, 12, 10, 14, 13])
    d.set(3, 36, "36")
    d.set(1, 135, "1")  # the percentages alone beside the slices
    for pie, x in enumerate([115, 320, 525], start=1):  # three pies side by side
        d.set(3, 2 * pie + 17, x)
        d.set(3, 2 * pie + 18, 190)
    d.note(1, "Staff costs keep rising", 420, 320, 7)


EXAMPLES = {"BAR": bar, "STACK3D": stack3d, "HBAR": hbar, "LINE": line, "LINE3D": line3d,
            "PIES": pies}


def make(binary, csv_dir, out):
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, style in EXAMPLES.items():
            csv = (csv_dir / (name + ".csv")).resolve()
            subprocess.run([binary, "--import-csv=%s" % csv, name], cwd=scratch, check=True)
            document = Document(pathlib.Path(scratch) / (name + ".CVO"))
            style(document)
            document.path = out / (name + ".CVO")
            document.save()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--out", default=str(root / "examples"))
    args = parser.parse_args()
    make(os.path.abspath(args.binary), root / "examples" / "csv", pathlib.Path(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
