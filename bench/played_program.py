"""The program played on a pseudo-terminal, for the benches that time what
it writes back: reading until the screen is complete, and a run of the
sample document at 80x25 with the terminal log on.
"""
import contextlib
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
TIMEOUT_SECONDS = 10.0
HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "tests", "e2e", "data", "SAMPLE.CVO")


def read_until_quiet(fd, quiet, timeout=TIMEOUT_SECONDS):
    """Bytes until nothing more comes for `quiet` seconds, and when the last
    of them arrived."""
    data = bytearray()
    last = time.perf_counter()
    deadline = time.monotonic() + timeout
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


def read_until(fd, marker, timeout=TIMEOUT_SECONDS):
    data = bytearray()
    deadline = time.monotonic() + timeout
    while marker not in data and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            data += os.read(fd, 1 << 20)
    return bytes(data)


class Played:
    """What a run leaves: the terminal's fd while it runs, its log after."""
    fd = -1
    report = ""


@contextlib.contextmanager
def played_sample(binary, prefix):
    """charvo SAMPLE on a pseudo-terminal of 80x25 (no pixel sizes, so a
    terminal's answers count), ended by SIGTERM when the block is done."""
    work = tempfile.mkdtemp(prefix=prefix)
    shutil.copy(SAMPLE, os.path.join(work, "SAMPLE.CVO"))
    log = os.path.join(work, "terminal.log")
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        os.chdir(work)
        env = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin",
               "HOME": work, "CHARVO_TERMINAL_LOG": log}
        os.execve(binary, [binary, "SAMPLE"], env)
    played = Played()
    played.fd = fd
    try:
        yield played
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
        with open(log) as f:
            played.report = f.read()
        shutil.rmtree(work)


def rounds_and_binary(argv, usage, rounds=20):
    """--rounds=N and the one program argument; None when it is missing."""
    args = [a for a in argv if not a.startswith("--")]
    for option in argv:
        if option.startswith("--rounds="):
            rounds = int(option[len("--rounds="):])
    if len(args) != 1:
        print(usage)
        return None
    return rounds, os.path.abspath(args[0])
