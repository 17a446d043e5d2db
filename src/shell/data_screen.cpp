/*
 * Paints the main window from the state in `p` and only reads the document. ShowBanner opens the
 * window first and then writes on it; DrawDataScreen repaints just the table, the chart type and
 * the file name, from the document and ScrollOffset as they are at that moment. Inside it the
 * frame goes before the contents, as its blank cells wipe the old texts that the contents then
 * replace.
 */
#include "shell/data_screen.h"

#include <string>

#include "document/chart_type.h"
#include "document/document_slots.h"
#include "menus/key_legends.h"
#include "shell/program.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr std::uint8_t kFrameAttr = AttrOf(TextRole::MainWindow);
constexpr std::uint8_t kDataAttr = AttrOf(TextRole::Data);
// Items shown at once. The frame loop below draws rows 6 to 20 by its own numbers, so the two must
// change together.
constexpr int kTableRows = 15;

// One line of the table: `left` at column 3, three `fill` cells, then for
// each of the seven wide columns `cross` and nine `fill` cells, `right` at 77.
std::string TableLine(char left, char cross, char right, char fill) {
    std::string line(1, left);
    line.append(3, fill);
    for (int column = 0; column < 7; ++column) {
        line += cross;
        line.append(9, fill);
    }
    line += right;
    return line;
}

void DrawChartTypeAndFile(Program& p) {
    TextScreen& s = p.console.screen;
    // Wipes a longer old name. The blanks run to column 55, over the start of the file text, so
    // that has to be written afterwards.
    WriteAt(s, std::string(39, ' '), 17, 22, kFrameAttr);
    // The menu item without its letter and point, so the name starts with a blank.
    const std::optional<ChartType> type = ChartTypeOf(p.doc);
    const std::string_view item = type ? TraitsOf(*type).menuItem : std::string_view{};
    // The length test keeps substr from throwing on an empty text. 27 characters from column 17
    // end at column 43, clear of the file text at 47.
    const std::string_view name = item.size() > 2 ? item.substr(2, 27) : std::string_view{};
    WriteAt(s, "Chart Type : " + std::string(name), 4, 22, kFrameAttr);
    WriteAt(s, " Current File:" + std::string(17, ' '), 47, 22, kFrameAttr);
    WriteAt(s, " Current File: " + p.run.CurrentFileName.str(), 47, 22, kFrameAttr);
}

void DrawTableFrame(Program& p) {
    TextScreen& s = p.console.screen;
    const std::string top = TableLine('\xDA', '\xC2', '\xBF', '\xC4');
    const std::string middle = TableLine('\xC3', '\xC5', '\xB4', '\xC4');
    const std::string bottom = TableLine('\xC0', '\xC1', '\xD9', '\xC4');
    const std::string cells = TableLine('\xB3', '\xB3', '\xB3', ' ');
    WriteAt(s, top, 3, 3, kFrameAttr);
    WriteAt(s, cells, 3, 4, kFrameAttr);
    WriteAt(s, middle, 3, 5, kFrameAttr);
    for (int row = 6; row <= 20; ++row)
        WriteAt(s, cells, 3, row, kFrameAttr);
    WriteAt(s, bottom, 3, 21, kFrameAttr);
}

void DrawTableContents(Program& p) {
    TextScreen& s = p.console.screen;
    WriteAt(s, "NAMES", 8, 4, kFrameAttr);
    // Set k starts one cell right of its divider: k = 1 at column 18, the divider at 17.
    for (int k = 1; k <= 6; ++k)
        WriteAt(s, p.doc[slots::SetLabel(k)], 10 * k + 8, 4, kDataAttr);
    for (int i = 1; i <= kTableRows; ++i) {
        const int row = i + 5;
        // With ScrollOffset 15 the first line shows item 16 and the last item 30.
        const int n = p.run.ScrollOffset + i;
        WriteNumberAt(s, n, 2, 4, row, kFrameAttr);
        WriteAt(s, ".", 6, row, kFrameAttr);
        WriteAt(s, p.doc[slots::ItemName(n)], 8, row, kDataAttr);
        for (int k = 1; k <= 6; ++k)
            WriteAt(s, p.doc[slots::Value(k, n)], 10 * k + 8, row, kDataAttr);
    }
}

}  // namespace

std::string BannerText() {
    return std::string(" Charvo ") + CHARVO_VERSION + " \xC4 business charts ";
}

void ShowBanner(Program& p) {
    const std::uint8_t frame = AttrOf(TextRole::MainFrame);
    OpenWindow(p.console, p.windows,
               {.row = 1,
                .column = 1,
                .height = kScreenRows,
                .width = kScreenColumns,
                .attr = AttrOf(TextRole::MainWindow),
                .frameAttr = frame,
                .frameKind = 3});
    WriteAt(p.console.screen, BannerText(), 3, 25, frame);
    WriteText(p.console, 1, 3, frame, p.menus.MenuBarText);
    DrawDataScreen(p);
    ShowLegend(p.console, Legend::DataScreen);
}

void DrawDataScreen(Program& p) {
    DrawChartTypeAndFile(p);
    DrawTableFrame(p);
    DrawTableContents(p);
}

}  // namespace charvo
