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

import os
import statistics
import sys
import time

from played_program import played_sample, read_until_quiet, rounds_and_binary

QUIET_SECONDS = 0.15     # nothing more for this long: the screen is complete
CLICK = b"\033[<0;8;1M\033[<0;8;1m"  # the title ChartType, at column 8 of row 1


def timed(fd, sent):
    start = time.perf_counter()
    os.write(fd, sent)
    drawn, last = read_until_quiet(fd, QUIET_SECONDS)
    os.write(fd, b"\033")  # back to the menu bar
    read_until_quiet(fd, QUIET_SECONDS)
    return (last - start) * 1000, len(drawn)


def run(binary, rounds):
    results = {"key": [], "click": []}
    sizes = {"key": [], "click": []}
    with played_sample(binary, "charvo-click-bench-") as played:
        fd = played.fd
        read_until_quiet(fd, QUIET_SECONDS)  # the questions go unanswered; the first screen
        os.write(fd, b"\033")                # from the View menu to the menu bar
        read_until_quiet(fd, QUIET_SECONDS)
        for _ in range(rounds):
            for name, sent in (("key", b"c"), ("click", CLICK)):
                ms, size = timed(fd, sent)
                results[name].append(ms)
                sizes[name].append(size)
    return results, sizes, played.report


def main():
    given = rounds_and_binary(sys.argv[1:], __doc__)
    if given is None:
        return 2
    rounds, binary = given
    results, sizes, report = run(binary, rounds)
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
