#!/usr/bin/env python3
"""Counts the bytes charvo's terminal backend writes for a fixed key script.

Usage: terminal_bytes.py PATH/TO/charvo [--doc] [--term=TERM]

Runs the program in an 80x25 pseudo-terminal in an empty temporary directory
(TERM=xterm-256color unless --term says otherwise), leaves the menu that opens
at start with Esc, then sends a fixed key script and counts what the terminal
receives for each key until the output goes quiet. With --doc the table is
filled from a generated document, so that a scroll changes every row of it.

The bytes also drive a small model of an xterm screen, so the figures are
only reported when they really drew the screen: the Data Screen after Esc,
and the expected item numbers after every scroll. (The model knows the
sequences ncurses sends to xterm-like terminals; with another --term the
check is skipped.)
"""

import fcntl
import os
import pty
import re
import signal
import struct
import sys
import tempfile
import termios
import time

import played_program

QUIET_SECONDS = 0.15        # no output for this long: the key is done
KEY_TIMEOUT_SECONDS = 3.0
START_TIMEOUT_SECONDS = 10.0
ROWS, COLUMNS = 25, 80

# What a terminal sends in keypad mode, as ncurses asks it to.
ESC = b"\x1b"
DOWN = b"\x1bOB"
PAGE_DOWN = b"\x1b[6~"
PAGE_UP = b"\x1b[5~"

# (name, bytes, how the first item number shown changes or None for no-op)
SCRIPT = (
    [("Down", DOWN, +1)] * 20
    + [("PgDn", PAGE_DOWN, +15)] * 5
    + [("PgUp", PAGE_UP, -15)] * 5
    + [("x (no-op)", b"x", 0)] * 10
)

DATA_LEGEND = "F1-help│ F2-pull│ ESC-pull"


class Screen:
    """Just enough of an xterm to follow what ncurses writes to it."""

    CSI = re.compile(rb"\x1b\[([?>=]?)([0-9;]*)([ -/]*)([@-~])")

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.col = 0
        self.top, self.bottom = 0, ROWS - 1
        self.wrap_pending = False
        self.saved = (0, 0)
        self.pending = b""
        self.last_char = " "

    def text(self, row):
        return "".join(self.cells[row - 1])

    def scroll_up(self, n=1):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * COLUMNS)

    def scroll_down(self, n=1):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * COLUMNS)

    def line_feed(self):
        if self.row == self.bottom:
            self.scroll_up()
        elif self.row < ROWS - 1:
            self.row += 1

    def put(self, ch):
        if self.wrap_pending:
            self.col = 0
            self.line_feed()
            self.wrap_pending = False
        self.cells[self.row][self.col] = ch
        self.last_char = ch
        if self.col == COLUMNS - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def clamp(self):
        self.row = max(0, min(ROWS - 1, self.row))
        self.col = max(0, min(COLUMNS - 1, self.col))
        self.wrap_pending = False

    def csi(self, private, params, final):
        args = [int(p) if p else 0 for p in params.split(b";")] if params else []
        n = args[0] if args and args[0] else 1
        if private:
            return                                   # modes: nothing to draw
        if final in b"Hf":
            self.row = (args[0] if args and args[0] else 1) - 1
            self.col = (args[1] if len(args) > 1 and args[1] else 1) - 1
        elif final == ord("A"):
            self.row -= n
        elif final == ord("B"):
            self.row += n
        elif final == ord("C"):
            self.col += n
        elif final == ord("D"):
            self.col -= n
        elif final == ord("d"):
            self.row = n - 1
        elif final in b"G`":
            self.col = n - 1
        elif final == ord("K"):
            mode = args[0] if args else 0
            span = {0: range(self.col, COLUMNS), 1: range(0, self.col + 1)}.get(mode, range(COLUMNS))
            for c in span:
                self.cells[self.row][c] = " "
        elif final == ord("J"):
            mode = args[0] if args else 0
            rows = {0: range(self.row + 1, ROWS), 1: range(0, self.row)}.get(mode, range(ROWS))
            for r in rows:
                self.cells[r] = [" "] * COLUMNS
            if mode in (0, 1):
                self.csi(b"", str(mode).encode(), ord("K"))
        elif final == ord("X"):
            for c in range(self.col, min(COLUMNS, self.col + n)):
                self.cells[self.row][c] = " "
        elif final == ord("b"):
            for _ in range(n):
                self.put(self.last_char)
            return
        elif final == ord("r"):
            self.top = (args[0] if args and args[0] else 1) - 1
            self.bottom = (args[1] if len(args) > 1 and args[1] else ROWS) - 1
            self.row = self.col = 0
        elif final in b"LM":
            if self.top <= self.row <= self.bottom:
                saved_top, self.top = self.top, self.row
                (self.scroll_down if final == ord("L") else self.scroll_up)(n)
                self.top = saved_top
        elif final == ord("S"):
            self.scroll_up(n)
        elif final == ord("T"):
            self.scroll_down(n)
        elif final == ord("@"):
            line = self.cells[self.row]
            self.cells[self.row] = (line[: self.col] + [" "] * n + line[self.col:])[:COLUMNS]
        elif final == ord("P"):
            line = self.cells[self.row]
            self.cells[self.row] = line[: self.col] + line[self.col + n:] + [" "] * n
        # m (colours), h/l, t and the rest draw nothing
        self.clamp()

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                if i + 1 >= len(data):
                    self.pending = data[i:]
                    return
                nxt = data[i + 1]
                if nxt == ord("["):
                    m = self.CSI.match(data, i)
                    if not m:
                        self.pending = data[i:]
                        return
                    self.csi(m.group(1), m.group(2), m.group(4)[0])
                    i = m.end()
                    continue
                if nxt in b"()*+":
                    i += 3                           # character set choice
                    continue
                if nxt == ord("]"):
                    end = data.find(b"\x07", i)
                    i = len(data) if end < 0 else end + 1
                    continue
                if nxt == ord("M"):
                    if self.row == self.top:
                        self.scroll_down()
                    elif self.row > 0:
                        self.row -= 1
                elif nxt == ord("D"):
                    self.line_feed()
                elif nxt == ord("E"):
                    self.col = 0
                    self.line_feed()
                elif nxt == ord("7"):
                    self.saved = (self.row, self.col)
                elif nxt == ord("8"):
                    self.row, self.col = self.saved
                self.wrap_pending = False
                i += 2
                continue
            if b == 0x0D:
                self.col = 0
                self.wrap_pending = False
            elif b == 0x0A:
                self.line_feed()
                self.wrap_pending = False
            elif b == 0x08:
                self.col = max(0, self.col - 1)
                self.wrap_pending = False
            elif b < 0x20 or b == 0x7F:
                pass
            else:
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > len(data):
                    self.pending = data[i:]
                    return
                self.put(data[i:i + length].decode("utf-8", "replace"))
                i += length
                continue
            i += 1


def write_document(directory):
    """A document with a name and six values for every item, CR LF lines."""
    lines = [""] * 885
    lines[169] = "A"                                       # chart type
    for i in range(1, 61):
        for k in range(6):
            lines[442 + 60 * k + i - 1] = str(i * 100 + k)  # values of set k+1
        lines[442 + 360 + i - 1] = "Item%d" % i            # item names
    for k in range(6):
        lines[442 + 420 + k] = "Set %d" % (k + 1)          # set labels
    with open(os.path.join(directory, "BENCH.CVO"), "wb") as f:
        f.write(b"".join(line.encode("ascii") + b"\r\n" for line in lines))


def read_until_quiet(fd, timeout):
    """Reads until nothing arrives for QUIET_SECONDS; returns the bytes."""
    return played_program.read_until_quiet(fd, QUIET_SECONDS, timeout)[0]


def first_item(screen):
    """The item number shown on the first table row (row 6, columns 4-5)."""
    digits = screen.text(6)[3:5].strip()
    return int(digits) if digits.isdigit() else None


def run(binary, term, with_document):
    workdir = tempfile.mkdtemp(prefix="charvo-bench-")
    argv = [binary]
    if with_document:
        write_document(workdir)
        argv.append("BENCH")
    checking = term.startswith("xterm")

    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.execve(binary, argv, dict(os.environ, TERM=term, LC_ALL="C.UTF-8"))
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    screen = Screen()

    def send(sequence):
        os.write(fd, sequence)
        out = read_until_quiet(fd, KEY_TIMEOUT_SECONDS)
        screen.feed(out)
        return len(out)

    try:
        start = read_until_quiet(fd, START_TIMEOUT_SECONDS)
        screen.feed(start)
        print("first screen: %d bytes" % len(start))
        # Esc backs out of the menu opened at start, one level at a time.
        escapes = 0
        while DATA_LEGEND not in screen.text(24) and escapes < 4:
            send(ESC)
            escapes += 1
        if checking and DATA_LEGEND not in screen.text(24):
            raise SystemExit("the Data Screen never showed:\n" +
                             "\n".join(screen.text(r) for r in range(1, ROWS + 1)))

        per_key = []
        item = first_item(screen) or 1
        for name, sequence, step in SCRIPT:
            count = send(sequence)
            item = max(1, min(46, item + step))
            if checking and first_item(screen) != item:
                raise SystemExit("after %s the table starts at item %s, expected %d"
                                 % (name, first_item(screen), item))
            per_key.append((name, count))
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    return per_key, checking


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = [a for a in sys.argv[1:] if a.startswith("--")]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    term = "xterm-256color"
    with_document = False
    for option in options:
        if option.startswith("--term="):
            term = option[len("--term="):]
        elif option == "--doc":
            with_document = True
        else:
            print("unknown option " + option, file=sys.stderr)
            return 2

    per_key, checked = run(os.path.abspath(args[0]), term, with_document)

    total = sum(n for _, n in per_key)
    print("keys: %d, bytes: %d, bytes per key: %.1f%s"
          % (len(per_key), total, total / len(per_key),
             "" if checked else " (screen not checked)"))
    groups = {}
    for name, n in per_key:
        groups.setdefault(name, []).append(n)
    for name, counts in groups.items():
        print("  %-10s x%-2d  mean %7.1f  min %5d  max %5d"
              % (name, len(counts), sum(counts) / len(counts), min(counts), max(counts)))
    print("one-row scroll (first Down): %d bytes" % per_key[0][1])
    noop = groups["x (no-op)"]
    print("no-op key: %.1f bytes" % (sum(noop) / len(noop)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
