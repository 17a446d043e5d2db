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

import os
import statistics
import sys
import time

from played_program import played_sample, read_until, read_until_quiet, rounds_and_binary

QUIET_SECONDS = 0.25     # nothing more for this long: the chart is complete

TERMINALS = [
    ("sixel 800x500", "\033[?1;0;1024S\033[?2;0;800;500S\033[6;20;10t"
                      "\033[?63;1;2;4;6;9;15;16;22;28c", "sixel"),
    ("kitty", "\033_Gi=31;OK\033\\\033[6;20;10t\033[?62;c", "kitty"),
    ("symbols", "\033[?62;1;6;22c", "symbols"),
]


def run(binary, answers, rounds):
    times, sizes = [], []
    with played_sample(binary, "charvo-graph-bench-") as played:
        fd = played.fd
        read_until(fd, b"\033[c")           # the questions, then the answers
        os.write(fd, answers.encode())
        read_until_quiet(fd, QUIET_SECONDS)  # the first screen, View menu open
        for _ in range(rounds):
            start = time.perf_counter()
            os.write(fd, b"g")
            chart, last = read_until_quiet(fd, QUIET_SECONDS)
            times.append((last - start) * 1000)
            sizes.append(len(chart))
            os.write(fd, b"x")               # back to the menu
            read_until_quiet(fd, QUIET_SECONDS)
    return times, sizes, played.report


def main():
    given = rounds_and_binary(sys.argv[1:], __doc__)
    if given is None:
        return 2
    rounds, binary = given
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
