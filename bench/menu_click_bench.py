#!/usr/bin/env python3
"""Times opening a menu by a click against opening it by its key.

Usage: menu_click_bench.py PATH/TO/charvo [--rounds=N]

Runs the program on the sample document (tests/e2e/data/SAMPLE.CVO) in an
80x25 pseudo-terminal that this script plays, as a terminal that answers
nothing at start. From the menu bar it opens the ChartType pull-down N
times by its letter and N times by an SGR click on its title (press and
release, as a terminal sends them), closing it with Esc between, and
measures the time from writing the key or the report to the last byte of
the redrawn screen. The program's own report (CHARVO_TERMINAL_LOG) confirms
that the clicks arrived as mouse events. Target: a click as fast as the key
(medians within 1 ms of each other).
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

QUIET_SECONDS = 0.15     # nothing more for this long: the screen is complete
TIMEOUT_SECONDS = 10.0
ROWS, COLUMNS = 25, 80
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "tests", "e2e", "data", "SAMPLE.CVO")
CLICK = b"\033[<0;8;1M\033[<0;8;1m"  # the title ChartType, at column 8 of row 1


def read_until_quiet(fd):
    """Bytes until a quiet spell, and when the last of them arrived."""
    data = bytearray()
    last = time.perf_counter()
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], QUIET_SECONDS)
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


def timed(fd, sent):
    start = time.perf_counter()
    os.write(fd, sent)
    drawn, last = read_until_quiet(fd)
    os.write(fd, b"\033")  # back to the menu bar
    read_until_quiet(fd)
    return (last - start) * 1000, len(drawn)


def run(binary, rounds):
    work = tempfile.mkdtemp(prefix="charvo-click-bench-")
    shutil.copy(SAMPLE, os.path.join(work, "SAMPLE.CVO"))
    log = os.path.join(work, "terminal.log")
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        os.chdir(work)
        env = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin",
               "HOME": work, "CHARVO_TERMINAL_LOG": log}
        os.execve(binary, [binary, "SAMPLE"], env)
    results = {"key": [], "click": []}
    sizes = {"key": [], "click": []}
    try:
        read_until_quiet(fd)             # the questions go unanswered; the first screen
        os.write(fd, b"\033")            # from the View menu to the menu bar
        read_until_quiet(fd)
        for _ in range(rounds):
            for name, sent in (("key", b"c"), ("click", CLICK)):
                ms, size = timed(fd, sent)
                results[name].append(ms)
                sizes[name].append(size)
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    report = open(log).read()
    shutil.rmtree(work)
    return results, sizes, report


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    rounds = 20
    for option in sys.argv[1:]:
        if option.startswith("--rounds="):
            rounds = int(option[len("--rounds="):])
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    results, sizes, report = run(os.path.abspath(args[0]), rounds)
    presses = report.count("mouse press 1 8 1")
    if presses != rounds:
        print("the program took %d clicks of %d:\n%s" % (presses, rounds, report))
        return 1
    for name in ("key", "click"):
        times = results[name]
        print("%-5s ChartType to last byte: median %6.2f ms, min %6.2f, max %6.2f; %d bytes"
              % (name, statistics.median(times), min(times), max(times),
                 statistics.median(sizes[name])))
    gap = statistics.median(results["click"]) - statistics.median(results["key"])
    print("click minus key (medians): %+.2f ms" % gap)
    return 0


if __name__ == "__main__":
    sys.exit(main())
