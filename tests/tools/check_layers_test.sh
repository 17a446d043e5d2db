#!/usr/bin/env bash
# The layer check passes on the program's sources and fails on an include
# in the wrong direction or a file outside every layer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../tools/check_layers.py"
src="$here/../../src"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$check" "$src" >/dev/null || { echo "the sources themselves break the layers"; exit 1; }

# A renderer reaching up into the shell.
cp -r "$src" "$tmp/up"
printf '#include "shell/program.h"\n' >>"$tmp/up/charts/plot_area.cpp"
if out=$(python3 "$check" "$tmp/up"); then
    echo "an include of the shell from the charts passed"; exit 1
fi
grep -q "charts/plot_area.cpp:.*may not include shell/program.h" <<<"$out" ||
    { echo "the report does not name the include: $out"; exit 1; }

# The same include in the other forms the compiler takes: relative to the
# including file, and in angle brackets through the include folder.
for form in '"../shell/program.h"' '<shell/program.h>' '"./../shell/../shell/program.h"'; do
    rm -rf "$tmp/form" && cp -r "$src" "$tmp/form"
    printf '#include %s\n' "$form" >>"$tmp/form/charts/plot_area.cpp"
    if out=$(python3 "$check" "$tmp/form"); then
        echo "an include of the shell from the charts as $form passed"; exit 1
    fi
    grep -q "charts/plot_area.cpp:.*may not include shell/program.h" <<<"$out" ||
        { echo "the report does not name the include $form: $out"; exit 1; }
done
# A neighbour in the same layer, by its plain name, is fine.
rm -rf "$tmp/form" && cp -r "$src" "$tmp/form"
printf '#include "plot_area.h"\n' >>"$tmp/form/charts/pie_chart.cpp"
python3 "$check" "$tmp/form" >/dev/null || { echo "an include beside the file failed"; exit 1; }

# The menus calling the dispatcher directly, the old cycle.
cp -r "$src" "$tmp/cycle"
printf '#include "shell/dispatcher.h"\n' >>"$tmp/cycle/menus/menu_navigation.cpp"
if python3 "$check" "$tmp/cycle" >/dev/null; then echo "the menus may include the shell"; exit 1; fi

# Sideways: the file dialogs drawing a chart.
cp -r "$src" "$tmp/side"
printf '#include "charts/plot_area.h"\n' >>"$tmp/side/files/file_dialogs.cpp"
if python3 "$check" "$tmp/side" >/dev/null; then echo "files may include charts"; exit 1; fi

# A folder that is no layer at all.
cp -r "$src" "$tmp/stray"
mkdir "$tmp/stray/extras" && printf '// nothing\n' >"$tmp/stray/extras/helper.cpp"
if python3 "$check" "$tmp/stray" >/dev/null; then echo "a file outside the layers passed"; exit 1; fi
# A library's header outside the layer that wraps it: cairo in the print layer.
cp -r "$src" "$tmp/library"
printf '#include <cairo/cairo.h>\n' >>"$tmp/library/print/print_graph.cpp"
if out=$(python3 "$check" "$tmp/library"); then
    echo "cairo included outside platform/paper passed"; exit 1
fi
grep -q "print/print_graph.cpp:.*may not include <cairo/cairo.h>" <<<"$out" ||
    { echo "the report does not name the library include: $out"; exit 1; }

# The rules are the table's: the print layer allowed the charts there may
# include them.
cp -r "$src" "$tmp/table"
printf '#include "charts/plot_area.h"\n' >>"$tmp/table/print/print_graph.cpp"
if python3 "$check" "$tmp/table" >/dev/null; then echo "print may include the charts"; exit 1; fi
sed -i 's/^print\( *|[^|]*|\)/print\1 charts/' "$tmp/table/layers.txt"
grep -q '^print .*| charts textui' "$tmp/table/layers.txt" || { echo "the table was not edited"; exit 1; }
python3 "$check" "$tmp/table" >/dev/null || { echo "the check did not take the table's rule"; exit 1; }
# A row naming a layer declared after it (a cycle waiting to happen) is refused.
cp -r "$src" "$tmp/order"
sed -i 's/^fonts\( *|[^|]*|\)/fonts\1 shell/' "$tmp/order/layers.txt"
if out=$(python3 "$check" "$tmp/order"); then echo "fonts may include the shell"; exit 1; fi
grep -q "fonts includes shell, which no row above declares" <<<"$out" ||
    { echo "the report does not name the row: $out"; exit 1; }
echo "layer check: ok"
