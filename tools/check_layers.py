#!/usr/bin/env python3
"""Checks that every include in the program's sources goes down the layers.

It also keeps each of the machine's libraries (SDL, cairo, ncurses, chafa,
libpng, zlib, libcsv) inside the one backend layer that wraps it.

Each folder of src/ is a layer; the table SRC_DIR/layers.txt says which
layers a layer's files may include besides its own and which libraries it
wraps. CMake links the layers from the same table, so an include that this
check lets through also links. Prints every include in the wrong direction
and exits 1 when there is one.

    check_layers.py [SRC_DIR]
"""

import pathlib
import re
import sys


class TableError(Exception):
    pass


def read_layers(table):
    """The table's rows as (layers, libraries): layer -> the layers its files
    may include, and a header's first part -> the layers that wrap it."""
    rows = []
    for line in table.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if line[0].isspace() and rows:
            rows[-1] += " " + line  # goes on with the row above
        else:
            rows.append(line)
    layers, libraries = {}, {}
    for row in rows:
        fields = [field.split() for field in row.split("|")]
        if len(fields) != 4 or len(fields[0]) != 1:
            raise TableError("%s: a row needs a folder and four fields between bars: %s" %
                             (table, row))
        folder, _, includes, headers = fields[0][0], fields[1], fields[2], fields[3]
        # From the bottom up: a layer includes only those declared before it,
        # so the layers can have no cycle.
        unknown = [layer for layer in includes if layer not in layers]
        if unknown:
            raise TableError("%s: %s includes %s, which no row above declares" %
                             (table, folder, " ".join(unknown)))
        layers[folder] = includes
        for header in headers:
            libraries.setdefault(header, []).append(folder)
    return layers, libraries


# Both forms: '"' or '<', then the name.
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+(["<])([^">]+)[">]', re.MULTILINE)


def layer_of(layers, relative):
    """The deepest declared layer that holds `relative` (a path under src)."""
    parts = pathlib.PurePosixPath(relative).parts[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in layers:
            return candidate
    return "." if not parts else None


def check(src):
    layers, libraries = read_layers(src / "layers.txt")
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        layer = layer_of(layers, relative)
        if layer is None:
            problems.append("%s: in a folder that is no layer" % relative)
            continue
        allowed = set(layers[layer]) | {layer}
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in ANY_INCLUDE.finditer(text):
            quoted, header = match.group(1) == '"', match.group(2)
            line = text.count("\n", 0, match.start()) + 1
            target = resolve(src, path, header, quoted)
            if target is not None:
                target_layer = layer_of(layers, target)
                if target_layer not in allowed:
                    problems.append("%s:%d: %s (%s) may not include %s (%s)" %
                                    (relative, line, relative, layer, target, target_layer))
                continue
            if quoted:
                continue  # a generated or neighbouring file, not a layer's header
            library = re.split(r"[/.]", header)[0]
            owners = libraries.get(library)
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
    try:
        problems = check(src)
    except (OSError, TableError) as error:
        print(error)
        return 1
    for problem in problems:
        print(problem)
    if problems:
        print("%d include(s) against the layers" % len(problems))
        return 1
    print("every include of %s goes down the layers" % src)
    return 0


if __name__ == "__main__":
    sys.exit(main())
