#!/usr/bin/env python3
"""The behaviour corpus: what the program makes of a fixed set of documents
and key scripts, byte for byte. For every document the exported PNG and the
four print streams; for every key script the screen dump, the graphics
screen last shown and every file the run leaves in its folder (saved
documents, the printer file). A change that must not alter behaviour keeps
every line of the manifest; one that alters it on purpose records the
corpus again in the same commit and says why.

    corpus.py check  --binary build/src/charvo [--keep DIR]
    corpus.py record --binary build/src/charvo
"""

import argparse
import concurrent.futures
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import documents  # noqa: E402
import scripts  # noqa: E402

MANIFEST = pathlib.Path(__file__).with_name("manifest.txt")
# The directory browser shows the end of the folder's path in its title, so
# every run's folder ends in the same long, fixed text.
FOLDER = "charvo-behaviour-corpus-working-folder"


def digest(data):
    return hashlib.sha256(data).hexdigest()


class Case:
    """One run of the program and the outputs that identify its behaviour."""

    def __init__(self, ident, args, files, outputs, start=None):
        self.ident = ident
        self.args = args          # after the binary; {out} is the output folder
        self.files = files        # name -> bytes, put in the run's folder first
        self.outputs = outputs    # files of the output folder that belong to the record
        self.start = start


def document_cases():
    cases = []
    for n, (name, doc) in enumerate(documents.corpus_documents()):
        files = {name + ".CVO": doc.bytes()}
        cases.append(Case("doc/%s/png" % name, ["--export-png={out}/chart.png", name],
                          files, ["chart.png"]))
        for mode in "1234":
            args = ["--print-to={out}/print.prn", "--print-mode=" + mode]
            if n % 5 == 4:
                args += ["--left-margin=%d" % (n % 13), "--top-margin=%d" % (n % 7)]
            cases.append(Case("doc/%s/print%s" % (name, mode), args + [name], files,
                              ["print.prn"]))
    return cases


def script_cases():
    folder = {name: doc.bytes() for name, doc in scripts.folder_documents().items()}
    cases = []
    for name, start, keys in scripts.SCRIPTS:
        args = ["--headless", "--keys={out}/keys", "--dump={out}/dump.txt",
                "--dump-png={out}/dump.png"]
        if start:
            args.append(start)
        case = Case("script/" + name, args, folder, ["dump.txt", "dump.png"])
        case.keys = keys
        cases.append(case)
    return cases


def run_case(binary, root, case, keep):
    work = pathlib.Path(root) / case.ident.replace("/", "_") / FOLDER
    out = work.parent / "out"
    work.mkdir(parents=True)
    out.mkdir()
    for name, data in case.files.items():
        (work / name).write_bytes(data)
    if hasattr(case, "keys"):
        (out / "keys").write_text(case.keys, encoding="utf-8")
    args = [binary] + [a.format(out=out) for a in case.args]
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C", "HOME": str(work),
           "TERM": "xterm"}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    try:
        proc = subprocess.run(args, cwd=work, env=env, capture_output=True, timeout=120)
        code, stderr = proc.returncode, proc.stderr
    except subprocess.TimeoutExpired:
        code, stderr = "timeout", b""
    record = ["exit=%s" % code, "stderr=%s" % digest(stderr)[:16]]
    for name in case.outputs:
        path = out / name
        record.append("%s=%s" % (name, digest(path.read_bytes()) if path.exists() else "-"))
    # What the run left in its folder: the documents it saved, its printer file.
    for path in sorted(work.iterdir()):
        data = path.read_bytes() if path.is_file() else b"<not a file>"
        if case.files.get(path.name) != data:
            record.append("folder:%s=%s" % (path.name, digest(data)))
    for name in case.files:
        if not (work / name).exists():
            record.append("folder:%s=removed" % name)
    line = "%s %s" % (case.ident, " ".join(record))
    if keep:
        target = pathlib.Path(keep) / case.ident
        target.mkdir(parents=True, exist_ok=True)
        for path in out.iterdir():
            shutil.copy(path, target / path.name)
        for path in work.iterdir():
            if path.is_file():
                shutil.copy(path, target / ("folder-" + path.name))
        (target / "stderr").write_bytes(stderr)
    shutil.rmtree(work.parent)
    return line


def run_all(binary, keep):
    cases = document_cases() + script_cases()
    with tempfile.TemporaryDirectory(prefix="charvo-corpus-") as root:
        workers = max(1, os.cpu_count() or 1)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            lines = list(pool.map(lambda c: run_case(binary, root, c, keep), cases))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("action", choices=["check", "record"])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--keep", help="copy every run's outputs into this folder")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    lines = run_all(binary, args.keep)
    documents_run = sum(1 for line in lines if line.startswith("doc/") and "/png " in line)
    scripts_run = sum(1 for line in lines if line.startswith("script/"))
    if args.action == "record":
        MANIFEST.write_text("\n".join(lines) + "\n")
        print("recorded %d runs: %d documents, %d key scripts" %
              (len(lines), documents_run, scripts_run))
        return 0
    expected = MANIFEST.read_text().splitlines()
    want = {line.split(" ", 1)[0]: line for line in expected}
    got = {line.split(" ", 1)[0]: line for line in lines}
    differ = [ident for ident in want if got.get(ident) != want[ident]]
    extra = [ident for ident in got if ident not in want]
    for ident in differ[:40]:
        print("differs: %s\n  want %s\n  got  %s" % (ident, want[ident], got.get(ident, "-")))
    for ident in extra[:10]:
        print("not in the manifest: %s" % ident)
    if differ or extra:
        print("%d of %d runs differ from the manifest, %d are new" %
              (len(differ), len(want), len(extra)))
        return 1
    print("%d runs (%d documents, %d key scripts) match the manifest" %
          (len(lines), documents_run, scripts_run))
    return 0


if __name__ == "__main__":
    sys.exit(main())
