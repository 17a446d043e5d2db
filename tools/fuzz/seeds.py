#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into tests/fuzz/corpus/ from the
behaviour corpus: documents of every chart type and of the cases random
ones rarely reach, and the key scripts that walk to every screen, each with
its start-up document behind a line "@DOC" (the keys target's input form).
The terminal target's seeds are what real terminals answered.

    seeds.py [CORPUS_DIR]
"""

import hashlib
import os
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "corpus"))
import documents  # noqa: E402
import scripts  # noqa: E402

DOCUMENT_MARK = b"\n@DOC\n"

TERMINAL_ANSWERS = [
    b"\033[?1;0;1024S\033[?2;0;800;500S\033[?63;1;2;4;6;9;15;16;22;28c",
    b"\033_Gi=31;OK\033\\\033[4;399;640t\033[6;19;10t\033[?62;c",
    b"\033[?1;3S\033[?2;3S\033[?64;1;2;6;9;15;16;17;18;21;22;28c",
    b"q\033OB\033_Gi=31;OK\033\\w\033[?62;4c\033[1;5De",
    b"\033[?6c",
    b"abc\033[A\177\033[15~\xc3\xa9",
]


def seed_documents():
    """The handmade documents and two random ones of each type."""
    picked = documents.handmade_documents()
    for name, doc in documents.corpus_documents():
        if name.startswith("R") and name[2:] in ("00", "01"):
            picked.append((name, doc))
    return picked


def seed_scripts():
    folder = scripts.folder_documents()
    seeds = []
    for name, start, keys in scripts.SCRIPTS:
        data = keys.encode("utf-8")
        if start:
            data += DOCUMENT_MARK + folder[start + ".CVO"].bytes()
        seeds.append((name, data))
    return seeds


def write(folder, named):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in named:
        # Named by content, as the fuzzer names what it adds.
        (folder / ("%s-%s" % (name, hashlib.sha1(data).hexdigest()[:12]))).write_bytes(data)


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parents[1] / "tests/fuzz/corpus"
    write(out / "documents", [(n, d.bytes()) for n, d in seed_documents()])
    write(out / "keys", seed_scripts())
    write(out / "terminal_answers",
          [("answer%d" % i, a) for i, a in enumerate(TERMINAL_ANSWERS)])
    print("seeds written to", os.path.relpath(out))


if __name__ == "__main__":
    main()
