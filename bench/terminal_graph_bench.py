#!/usr/bin/env python3
"""Times View, Graph in a terminal that this script plays.

Usage: terminal_graph_bench.py PATH/TO/charvo [--rounds=N]

Runs the program on the sample document (tests/e2e/data/SAMPLE.CVO) in an
80x25 pseudo-terminal and answers its questions at start as one of three
terminals: a sixel terminal of 800x500 pixels (10x20 cells), a kitty
terminal, and one that shows neither (symbols). Then it presses Graph (the
View menu is open at start) and measures the time from writing the key to
the last byte of the chart, and the bytes written for it; another key goes
back to the menu, and so on for N rounds. The program's own report
(CHARVO_TERMINAL_LOG) confirms the mode and the image size.
Targets: sixel and kitty under 15 ms, symbols under 10 ms.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

QUIET_SECONDS = 0.25     # nothing more for this long: the chart is complete
TIMEOUT_SECONDS = 10.0
ROWS, COLUMNS = 25, 80
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "tests", "e2e", "data", "SAMPLE.CVO")

TERMINALS = [
    ("sixel 800x500", "\033[?1;0;1024S\033[?2;0;800;500S\033[6;20;10t"
                      "\033[?63;1;2;4;6;9;15;16;22;28c", "sixel"),
    ("kitty", "\033_Gi=31;OK\033\\\033[6;20;10t\033[?62;c", "kitty"),
    ("symbols", "\033[?62;1;6;22c", "symbols"),
]


def read_until_quiet(fd, quiet=QUIET_SECONDS):
    """Bytes until a quiet spell, and when the last of them arrived."""
    data = bytearray()
    last = time.perf_counter()
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if data:
                break
            continue
        try:
            chunk = os.read(fd, 1 << 20)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        last = time.perf_counter()
    return bytes(data), last


def read_until(fd, marker):
    data = bytearray()
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while marker not in data and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            data += os.read(fd, 1 << 20)
    return bytes(data)


def run(binary, answers, rounds):
    work = tempfile.mkdtemp(prefix="charvo-graph-bench-")
    shutil.copy(SAMPLE, os.path.join(work, "SAMPLE.CVO"))
    log = os.path.join(work, "terminal.log")
    pid, fd = pty.fork()
    if pid == 0:
        # 80x25 before the program starts; no pixel sizes, so the answers count.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        os.chdir(work)
        env = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin",
               "HOME": work, "CHARVO_TERMINAL_LOG": log}
        os.execve(binary, [binary, "SAMPLE"], env)
    times, sizes = [], []
    try:
        read_until(fd, b"\033[c")           # the questions, then the answers
        os.write(fd, answers.encode())
        read_until_quiet(fd)                # the first screen, View menu open
        for _ in range(rounds):
            start = time.perf_counter()
            os.write(fd, b"g")
            chart, last = read_until_quiet(fd)
            times.append((last - start) * 1000)
            sizes.append(len(chart))
            os.write(fd, b"x")              # back to the menu
            read_until_quiet(fd)
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    report = open(log).read()
    shutil.rmtree(work)
    return times, sizes, report


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    rounds = 20
    for option in sys.argv[1:]:
        if option.startswith("--rounds="):
            rounds = int(option[len("--rounds="):])
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(args[0])
    for name, answers, mode in TERMINALS:
        times, sizes, report = run(binary, answers, rounds)
        if "output %s\n" % mode not in report:
            print("%s: the program chose another mode:\n%s" % (name, report))
            return 1
        images = [line for line in report.splitlines() if line.startswith("image ")]
        print("%-14s Graph key to last byte: median %6.2f ms, min %6.2f, max %6.2f;"
              " %d bytes%s"
              % (name, statistics.median(times), min(times), max(times),
                 statistics.median(sizes), ("  (" + images[-1] + ")") if images else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
