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

# Tables the importer takes and refuses: each delimiter, quoting, a byte
# order mark, code page 437 and characters beyond it, the limits of 60
# items, 6 sets and 9 characters, and cells that are no numbers.
CSV_TABLES = [
    b"ignored,North,South\r\nJan,10,-2.5\r\nFeb,,1e3\r\n",
    b";A;B\nx,5;1;2\n",
    b"\tA\tB\n a,b\t1\t2\n",
    b"\xef\xbb\xbf,\"say \"\"hi\"\"\"\n\"x, y\",1\n\"two\nlines\",2\n",
    b",\xc3\xa9t\xc3\xa9,\xe2\x82\xac,\xe2\x96\x91\nCaf\xc3\xa9,1,2,3\n",
    b",A,B,C,D,E,F,G\nx,1,2,3,4,5,6,7\n",
    b",A\n" + b"".join(b"item%d,%d\n" % (i, i * 3) for i in range(1, 62)),
    b",TooLongLabel\nJan,abc\nFeb,1.5.5\n",
    b",A\nJan,\"1\nFeb,2\n",
    b"",
    b"\n\n,A\n\nJan,-0.000001\n",
    b",A\nJan,1E+30\nFeb,-1e-30\nMar,.5\nApr,5.\n",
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
    write(out / "csv_import", [("table%d" % i, t) for i, t in enumerate(CSV_TABLES)])
    write(out / "terminal_answers",
          [("answer%d" % i, a) for i, a in enumerate(TERMINAL_ANSWERS)])
    print("seeds written to", os.path.relpath(out))


if __name__ == "__main__":
    main()
