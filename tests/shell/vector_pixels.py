#!/usr/bin/env python3
"""Every corpus document's vector export, rendered by a real renderer,
against its PNG export: the share of equal pixels at the screen's size and
at four times it. What may differ is the edges of curves and slanted lines.

    vector_pixels.py svg|pdf --binary charvo --match picture_match [--keep DIR]

svg: rsvg-convert without smoothing, against --export-png (at least 98.5%
of every document's pixels) and --export-png --scale=4 (94%: enlarged, a
true slope is a smooth band where the PNG has steps, which is about a
quarter of a line's pixels, and pies of sixty slices are mostly such
lines); xmllint accepts every SVG.
pdf: pdftoppm without smoothing, against --export-png: at least 97% on
average and 84% for every document (poppler paints every pixel a shape
touches; a fill is inset to paint its own pixels, but a slanted stroke
covers one or two pixels a step, so charts of many dashed lines stay near
85%); pdftotext finds every document's first title, word for word. Exits 77 (skipped) when a
renderer is missing.
"""

import argparse
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "tools" / "corpus"))
import documents  # noqa: E402

# Smoothing off for every shape: the PNG's pixels are hard-edged.
CRISP = "* { shape-rendering: crispEdges; }\n"
THRESHOLDS = {1: 0.985, 4: 0.94}
PDF_FLOOR, PDF_MEAN = 0.84, 0.97


def skip(why):
    print("skipped: " + why)
    sys.exit(77)


def run(args, **kwargs):
    proc = subprocess.run(args, capture_output=True, **kwargs)
    if proc.returncode != 0:
        sys.exit("%s failed (%d): %s" % (args[0], proc.returncode,
                                         proc.stderr.decode(errors="replace")[-2000:]))
    return proc.stdout.decode()


def export(binary, work, option, folder, names, extra=()):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C", "HOME": str(work)}
    subprocess.run([binary, "%s=%s/" % (option, folder)] + list(extra) + names, cwd=work,
                   env=env, capture_output=True)


def render_svg(svg, png, scale, css):
    run(["rsvg-convert", "-s", css, "-w", str(640 * scale), "-h", str(350 * scale),
         "-o", png, svg])


def compare(match, pairs):
    shares = []
    for line in run([match] + [p for pair in pairs for p in pair]).splitlines():
        share, first, _ = line.split(" ", 2)
        shares.append((float(share), pathlib.Path(first).stem))
    return shares


def check_svg(args, work, names):
    for tool in ("rsvg-convert", "xmllint"):
        if shutil.which(tool) is None:
            skip("%s is not installed (scripts/setup.sh installs it)" % tool)
    export(args.binary, work, "--export-svg", "svg", names)
    export(args.binary, work, "--export-png", "png1", names)
    export(args.binary, work, "--export-png", "png4", names, ["--scale=4"])
    svgs = sorted((work / "svg").glob("*.svg"))
    pngs = sorted((work / "png1").glob("*.png"))
    if [p.stem for p in svgs] != [p.stem for p in pngs] or not svgs:
        sys.exit("the SVG export wrote %d files, the PNG export %d" % (len(svgs), len(pngs)))
    run(["xmllint", "--noout"] + [str(p) for p in svgs])
    css = work / "crisp.css"
    css.write_text(CRISP)
    jobs = []
    for scale in THRESHOLDS:
        (work / ("r%d" % scale)).mkdir()
        for svg in svgs:
            jobs.append((str(svg), str(work / ("r%d" % scale) / (svg.stem + ".png")), scale))
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        list(pool.map(lambda j: render_svg(j[0], j[1], j[2], str(css)), jobs))
    failed = False
    for scale, threshold in THRESHOLDS.items():
        pairs = [(str(work / ("r%d" % scale) / (s.stem + ".png")),
                  str(work / ("png%d" % scale) / (s.stem + ".png"))) for s in svgs]
        shares = sorted(compare(args.match, pairs))
        worst, name = shares[0]
        mean = sum(s for s, _ in shares) / len(shares)
        print("svg at %dx: %d documents, worst %s %.4f, mean %.4f (at least %.3f)" %
              (scale, len(shares), name, worst, mean, threshold))
        for share, name in shares:
            if share < threshold:
                print("  %s: %.4f" % (name, share))
                failed = True
    return 1 if failed else 0


def render_pdf(pdf, stem):
    run(["pdftoppm", "-r", "72", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf,
         stem])


def first_title(path):
    """Line 872 of the document: its first title, in code page 437."""
    lines = path.read_bytes().split(b"\n")
    return lines[871].rstrip(b"\r").decode("cp437") if len(lines) > 871 else ""


def check_pdf(args, work, names):
    for tool in ("pdftoppm", "pdftotext"):
        if shutil.which(tool) is None:
            skip("%s is not installed (scripts/setup.sh installs it)" % tool)
    export(args.binary, work, "--export-pdf", "pdf", names)
    export(args.binary, work, "--export-png", "png1", names)
    pdfs = sorted((work / "pdf").glob("*.pdf"))
    pngs = sorted((work / "png1").glob("*.png"))
    if [p.stem for p in pdfs] != [p.stem for p in pngs] or not pdfs:
        sys.exit("the PDF export wrote %d files, the PNG export %d" % (len(pdfs), len(pngs)))
    (work / "r1").mkdir()
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        list(pool.map(lambda p: render_pdf(str(p), str(work / "r1" / p.stem)), pdfs))
        # In the order written: texts drawn over each other stay whole.
        texts = list(pool.map(lambda p: run(["pdftotext", "-raw", str(p), "-"]), pdfs))
    failed = False
    for pdf, text in zip(pdfs, texts):
        # Word for word: a reader keeps the spaces between the words.
        title = " ".join(first_title(work / (pdf.stem + ".CVO")).split())
        if title and title not in " ".join(text.split()):
            print("  %s: pdftotext does not find the title %r" % (pdf.stem, title))
            failed = True
    pairs = [(str(work / "r1" / (p.stem + ".png")), str(work / "png1" / (p.stem + ".png")))
             for p in pdfs]
    shares = sorted(compare(args.match, pairs))
    worst, name = shares[0]
    mean = sum(s for s, _ in shares) / len(shares)
    print("pdf: %d documents, worst %s %.4f, mean %.4f, %d at 98%% or more" %
          (len(shares), name, worst, mean, sum(1 for s, _ in shares if s >= 0.98)))
    for share, name in shares:
        if share < PDF_FLOOR:
            print("  %s: %.4f" % (name, share))
            failed = True
    if mean < PDF_MEAN:
        print("  the mean is below %.2f" % PDF_MEAN)
        failed = True
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("format", choices=["svg", "pdf"])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--match", required=True)
    parser.add_argument("--keep", help="keep the pictures in this folder")
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    args.match = os.path.abspath(args.match)
    with tempfile.TemporaryDirectory(prefix="charvo-vector-") as root:
        work = pathlib.Path(args.keep or root)
        work.mkdir(parents=True, exist_ok=True)
        names = []
        for name, doc in documents.corpus_documents():
            (work / (name + ".CVO")).write_bytes(doc.bytes())
            names.append(name)
        return (check_svg if args.format == "svg" else check_pdf)(args, work, names)


if __name__ == "__main__":
    sys.exit(main())
