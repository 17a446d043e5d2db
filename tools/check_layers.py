#!/usr/bin/env python3
"""Checks that every include in the program's sources goes down the layers.

It also keeps each of the machine's libraries (SDL, cairo, ncurses, chafa,
libpng, zlib, libcsv) inside the one backend layer that wraps it.

Each folder of src/ is a layer; LAYERS says which layers a layer's files may
include besides its own. The CMake libraries link in the same order, so an
include that this check lets through also links. Prints every include in
the wrong direction and exits 1 when there is one.

    check_layers.py [SRC_DIR]
"""

import pathlib
import re
import sys

# layer -> the layers its files may include (its own folder always)
LAYERS = {
    "fonts": [],
    "document": [],
    "platform": [],
    "platform/headless": ["platform"],
    "platform/png": ["platform"],
    "platform/printer": ["platform"],
    "platform/csv": ["platform"],
    "platform/svg": ["platform"],
    "platform/pdf": ["platform"],
    "platform/paper": ["platform", "platform/printer", "platform/png"],
    "platform/terminal": ["platform", "platform/png"],
    "platform/window": ["platform", "platform/png", "fonts"],
    "graphics": ["platform", "fonts"],
    "textui": ["platform"],
    "menus": ["textui", "document", "platform"],
    "entry": ["menus", "textui", "document", "platform"],
    "files": ["textui", "document", "platform", "platform/csv"],
    "charts": ["graphics", "document", "platform", "fonts"],
    "print": ["textui", "graphics", "document", "platform", "platform/printer"],
    "shell": ["charts", "print", "files", "entry", "menus", "textui", "graphics", "document",
              "platform", "platform/png", "platform/printer", "platform/csv", "platform/paper",
              "platform/svg", "platform/pdf", "fonts"],
    # main.cpp, the entry point: everything, every backend included
    ".": ["shell", "charts", "print", "files", "entry", "menus", "textui", "graphics",
          "document", "platform", "platform/headless", "platform/png", "platform/printer",
          "platform/terminal", "platform/window", "platform/csv", "platform/paper", "platform/svg",
          "platform/pdf", "fonts"],
}

# Both forms: '"' or '<', then the name.
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+(["<])([^">]+)[">]', re.MULTILINE)

# The machine's libraries each stay inside the one backend layer that wraps
# them, so that none of their types crosses into the program: a header
# (the first part of its path, without ".h") -> the layer (or layers) that may
# include it.
LIBRARIES = {
    "SDL": "platform/window", "SDL2": "platform/window", "X11": "platform/window",
    "cairo": ("platform/paper", "platform/pdf"), "cairo-pdf": ("platform/paper", "platform/pdf"),
    "curses": "platform/terminal", "ncurses": "platform/terminal",
    "ncursesw": "platform/terminal", "chafa": "platform/terminal",
    "glib": "platform/terminal",
    "png": "platform/png", "zlib": "platform/png",
    "csv": "platform/csv",
}


def layer_of(relative):
    """The deepest declared layer that holds `relative` (a path under src)."""
    parts = pathlib.PurePosixPath(relative).parts[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in LAYERS:
            return candidate
    return "." if not parts else None


def check(src):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        layer = layer_of(relative)
        if layer is None:
            problems.append("%s: in a folder that is no layer" % relative)
            continue
        allowed = set(LAYERS[layer]) | {layer}
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in ANY_INCLUDE.finditer(text):
            quoted, header = match.group(1) == '"', match.group(2)
            line = text.count("\n", 0, match.start()) + 1
            target = resolve(src, path, header, quoted)
            if target is not None:
                target_layer = layer_of(target)
                if target_layer not in allowed:
                    problems.append("%s:%d: %s (%s) may not include %s (%s)" %
                                    (relative, line, relative, layer, target, target_layer))
                continue
            if quoted:
                continue  # a generated or neighbouring file, not a layer's header
            library = re.split(r"[/.]", header)[0]
            owners = LIBRARIES.get(library)
            if isinstance(owners, str):
                owners = (owners,)
            if owners is not None and layer not in owners:
                problems.append("%s:%d: %s (%s) may not include <%s>, which only %s wraps" %
                                (relative, line, relative, layer, header, " and ".join(owners)))
    return problems


def resolve(src, including, header, quoted):
    """The file under src that the compiler takes for `header`, as a path
    relative to src, or None: a quoted name is looked for beside the
    including file first, then (like an angle-bracket one) in src, the
    include folder every layer has."""
    candidates = [including.parent / header] if quoted else []
    candidates.append(src / header)
    for candidate in candidates:
        if candidate.is_file():
            resolved = candidate.resolve()
            try:
                return resolved.relative_to(src.resolve()).as_posix()
            except ValueError:
                return None  # outside the sources
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       pathlib.Path(__file__).resolve().parent.parent / "src")
    problems = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print("%d include(s) against the layers" % len(problems))
        return 1
    print("every include of %s goes down the layers" % src)
    return 0


if __name__ == "__main__":
    sys.exit(main())
