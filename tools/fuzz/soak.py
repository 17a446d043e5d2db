#!/usr/bin/env python3
"""Long runs of the real program (best the sanitizer build) on random key
scripts and mutated documents, many at once.

Each run starts in a scratch folder of its own, inside a sentinel folder
that must stay as it was, with the fuzz seeds' documents beside the one the
run starts with: a key-script run is `charvo --headless --keys=FILE DOC`, a
document run exports the mutated document as PNG and as one of the print
streams. A run fails on a signal, a sanitizer report, a leak, an exit code
the program never gives, a hang (no end within --timeout seconds) or a file
written outside its scratch folder. Each failure is minimised (key tokens
dropped, document lines put back as they were, while the same kind of
failure still happens) and kept in --out.

    soak.py --binary build-sanitize/src/charvo [--scripts N] [--documents N]
            [--jobs N] [--seed N] [--timeout S] [--out DIR]

Prints the runs made, the failures by kind and every minimised
reproduction; exits 1 when anything failed.
"""

import argparse
import collections
import concurrent.futures
import os
import pathlib
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests/fuzz/corpus"
DICT = ROOT / "tests/fuzz/dict"
DOCUMENT_MARK = b"\n@DOC\n"

# Exit codes the program gives: quit, a failure it reports, a usage error,
# the key script used up.
KNOWN_EXITS = {0, 1, 2, 3}
SANITIZER_EXIT = 86
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:exitcode=%d:abort_on_error=0" % SANITIZER_EXIT,
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1:exitcode=%d" % SANITIZER_EXIT,
}
REPORTS = [
    ("leak", re.compile(rb"ERROR: LeakSanitizer")),
    ("address", re.compile(rb"ERROR: AddressSanitizer")),
    ("undefined", re.compile(rb"runtime error:")),
    ("assertion", re.compile(rb"Assertion .* failed|terminate called")),
]


def dictionary(name):
    """The entries of a libFuzzer dictionary, as bytes."""
    entries = []
    for line in (DICT / name).read_text().splitlines():
        line = line.strip()
        if not line.startswith('"'):
            continue
        text = line[1:-1]
        entries.append(bytes(text, "latin-1").decode("unicode_escape").encode("latin-1"))
    return entries


KEY_TOKEN = re.compile(r"<[^<>]+>|[^<]", re.S)


def seed_scripts():
    """Key scripts of the seeds, without their documents, as key tokens."""
    scripts = []
    for path in sorted((CORPUS / "keys").iterdir()):
        text = path.read_bytes().split(DOCUMENT_MARK)[0].decode("utf-8")
        tokens = KEY_TOKEN.findall(text)
        if tokens:
            scripts.append(tokens)
    return scripts


def seed_documents():
    return [p.read_bytes() for p in sorted((CORPUS / "documents").iterdir())]


class Maker:
    """Random key scripts and mutated documents from the seeds."""

    def __init__(self, rng):
        self.rng = rng
        self.keys = [e.decode("latin-1") for e in dictionary("keys.dict")
                     if DOCUMENT_MARK.strip() not in e]
        self.numbers = dictionary("documents.dict")
        self.scripts = seed_scripts()
        self.documents = seed_documents()

    def script(self):
        """Tokens: named keys and menu walks, typed text, pieces of seeds."""
        rng = self.rng
        tokens = []
        for _ in range(rng.randint(1, 60)):
            pick = rng.random()
            if pick < 0.5:
                tokens.append(rng.choice(self.keys))
            elif pick < 0.7:
                tokens.append(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789.-+ yn"))
            elif pick < 0.85:
                tokens.append(str(rng.choice([0, 1, -1, 99, 1e9, -2.5, 65535])))
            else:
                seed = rng.choice(self.scripts)
                start = rng.randrange(len(seed))
                tokens.extend(seed[start:start + rng.randint(1, 40)])
        return tokens

    def document(self):
        """A seed document with lines changed, dropped, doubled or cut."""
        rng = self.rng
        lines = rng.choice(self.documents).split(b"\r\n")
        for _ in range(rng.randint(1, 12)):
            i = rng.randrange(len(lines))
            kind = rng.random()
            if kind < 0.4:
                lines[i] = rng.choice(self.numbers)
            elif kind < 0.55:
                lines[i] = lines[i] + rng.choice(self.numbers) * rng.randint(1, 30)
            elif kind < 0.7:
                lines[i] = bytes(rng.randrange(256) for _ in range(rng.randint(0, 12)))
            elif kind < 0.9:
                lines[i] = rng.choice(lines)
            elif kind < 0.95:
                # Every line after it moves: rare, or few charts get drawn.
                del lines[i]
            elif kind < 0.98:
                lines.insert(i, lines[i])
            else:
                lines = lines[:i]
            if not lines:
                lines = [b""]
        return lines


def sentinel_listing(folder):
    return sorted(os.listdir(folder))


def run_once(binary, case, timeout):
    """Runs one case; returns (kind or None, detail, the last exit code)."""
    sentinel = pathlib.Path(tempfile.mkdtemp(prefix="charvo-soak-"))
    work = sentinel / "work"
    work.mkdir()
    try:
        # The names the seed scripts and the dictionary use, as the keys
        # target lays them out: a pie to Get and an empty one.
        for name, seed in (("PIE.CVO", "FULLI-"), ("OTHER.CVO", "EMPTY-")):
            (work / name).write_bytes(next((CORPUS / "documents").glob(seed + "*")).read_bytes())
        (work / "DOC.CVO").write_bytes(b"\r\n".join(case["document"]))
        if case["kind"] == "keys":
            (work / "keys.txt").write_text("".join(case["keys"]), encoding="utf-8")
            commands = [[binary, "--headless", "--keys=keys.txt", "DOC"]]
        else:
            mode = str(case["mode"])
            commands = [[binary, "--export-png=out.png", "DOC"],
                        [binary, "--print-to=out.prn", "--print-mode=" + mode, "DOC"]]
        env = dict(os.environ, **SANITIZER_ENV)
        code = None
        for command in commands:
            kind, detail, code = judge(command, work, env, timeout)
            if kind:
                return kind, detail, code
        if sentinel_listing(sentinel) != ["work"]:
            return "outside", "beside the scratch folder: %s" % sentinel_listing(sentinel), code
        return None, "", code
    finally:
        shutil.rmtree(sentinel, ignore_errors=True)


def judge(command, work, env, timeout):
    try:
        done = subprocess.run(command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=timeout, start_new_session=True)
    except subprocess.TimeoutExpired:
        return "hang", " ".join(map(str, command[1:])), None
    err = done.stderr
    for kind, pattern in REPORTS:
        if pattern.search(err):
            return kind, first_report_lines(err), done.returncode
    if done.returncode < 0:
        return ("signal " + signal.Signals(-done.returncode).name, first_report_lines(err),
                done.returncode)
    if done.returncode not in KNOWN_EXITS:
        return "exit %d" % done.returncode, first_report_lines(err), done.returncode
    return None, "", done.returncode


def first_report_lines(err):
    lines = err.decode("utf-8", "replace").splitlines()
    return "\n".join(lines[:12])


def still_fails(binary, case, kind, timeout):
    return run_once(binary, case, timeout)[0] == kind


def minimise(binary, case, kind, timeout, base_lines):
    """Drops key tokens, then puts document lines back to a seed's, while
    the same kind of failure still happens."""
    case = dict(case)
    if case["kind"] == "keys":
        tokens = list(case["keys"])
        chunk = max(1, len(tokens) // 2)
        while chunk >= 1:
            i = 0
            while i < len(tokens):
                trial = dict(case, keys=tokens[:i] + tokens[i + chunk:])
                if still_fails(binary, trial, kind, timeout):
                    tokens = trial["keys"]
                else:
                    i += chunk
            chunk //= 2
        case["keys"] = tokens
    lines = list(case["document"])
    if still_fails(binary, dict(case, document=list(base_lines)), kind, timeout):
        lines = list(base_lines)  # the document plays no part
    for i in range(len(lines)):
        if i < len(base_lines) and lines[i] != base_lines[i]:
            trial_lines = lines[:i] + [base_lines[i]] + lines[i + 1:]
            if still_fails(binary, dict(case, document=trial_lines), kind, timeout):
                lines = trial_lines
    case["document"] = lines
    return case


def describe(case, base_lines):
    text = []
    if case["kind"] == "keys":
        text.append("keys: " + "".join(case["keys"]))
    else:
        text.append("document exported as PNG and print mode %s" % case["mode"])
    changed = [(i + 1, line) for i, line in enumerate(case["document"])
               if i >= len(base_lines) or line != base_lines[i]]
    text.append("document: %d lines, %d differ from the empty document%s" % (
        len(case["document"]), len(changed),
        "".join("\n  line %d: %r" % c for c in changed[:20])))
    return "\n".join(text)


def make_cases(args):
    rng = random.Random(args.seed)
    maker = Maker(rng)
    cases = []
    for _ in range(args.scripts):
        cases.append({"kind": "keys", "keys": maker.script(), "document": maker.document()})
    for _ in range(args.documents):
        cases.append({"kind": "document", "mode": rng.randint(1, 4),
                      "document": maker.document()})
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(ROOT / "build-sanitize/src/charvo"))
    parser.add_argument("--scripts", type=int, default=1000)
    parser.add_argument("--documents", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--out", default="soak-failures")
    args = parser.parse_args()
    binary = str(pathlib.Path(args.binary).resolve())
    empty = (CORPUS / "documents").glob("EMPTY-*")
    base_lines = next(empty).read_bytes().split(b"\r\n")

    cases = make_cases(args)
    started = time.monotonic()
    failures = []
    exits = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(run_once, binary, c, args.timeout): c for c in cases}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            kind, detail, code = future.result()
            exits[(futures[future]["kind"], code)] += 1
            if kind:
                failures.append((kind, detail, futures[future]))
            if done % 500 == 0:
                print("%d runs, %d failed" % (done, len(failures)), flush=True)

    elapsed = time.monotonic() - started
    by_kind = collections.Counter(kind for kind, _, _ in failures)
    print("runs: %d (%d key scripts, %d documents) in %.0f s, %.1f per second" % (
        len(cases), args.scripts, args.documents, elapsed, len(cases) / max(elapsed, 1e-9)))
    # A key script that ends before Quit exits 3; one that quits, 0; a
    # document the program refuses to draw, 1.
    print("exit codes: %s" % ", ".join("%s %s: %d" % (k, c, n)
                                       for (k, c), n in sorted(exits.items(), key=str)))
    print("failures: %d%s" % (len(failures), "".join(
        "\n  %s: %d" % item for item in sorted(by_kind.items()))))
    if not failures:
        return 0
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    # One minimised reproduction of each kind (the first found).
    for n, (kind, detail, case) in enumerate(failures):
        if kind in [k for k, _, _ in failures[:n]]:
            continue
        small = minimise(binary, case, kind, args.timeout, base_lines)
        name = "%s-%d" % (re.sub(r"\W+", "_", kind), n)
        (out / (name + ".CVO")).write_bytes(b"\r\n".join(small["document"]))
        if small["kind"] == "keys":
            (out / (name + ".keys")).write_text("".join(small["keys"]), encoding="utf-8")
        print("\n== %s (kept in %s)\n%s\n%s" % (kind, out / name, detail,
                                                describe(small, base_lines)))
    return 1


if __name__ == "__main__":
    sys.exit(main())
