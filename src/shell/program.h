// The one object that owns every piece of the program's shared state. Each
// subsystem keeps its state in a plain struct here, and works on a view of
// just the parts it needs (TextUi, MenuContext, EntryContext, FileContext,
// PrintContext, ChartContext). A test builds a fresh Program on a headless
// display and drives it.
#pragma once

#include <filesystem>
#include <memory>

#include "charts/chart_context.h"
#include "charts/chart_geometry.h"
#include "charts/chart_session.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "entry/entry_context.h"
#include "entry/multiple_entry.h"
#include "files/document_file.h"
#include "files/file_context.h"
#include "graphics/display_list.h"
#include "graphics/graphics_kernel.h"
#include "menus/help.h"
#include "menus/menu_context.h"
#include "menus/menu_tree.h"
#include "platform/display.h"
#include "platform/printer/printer_channel.h"
#include "print/print_context.h"
#include "print/print_settings.h"
#include "shell/dispatcher.h"
#include "shell/graph_path.h"
#include "textui/console.h"
#include "textui/main_loop_state.h"
#include "textui/text_ui.h"
#include "textui/window_stack.h"

namespace charvo {

struct Program {
    // Without a folder (the one the program started in was removed) every
    // document lookup fails, as in a folder that cannot be read.
    explicit Program(Display& display,
                     std::filesystem::path workingDirectory = CurrentFolder().value_or(""))
        : console(display), directory(std::move(workingDirectory)) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Console console;
    WindowStack windows;
    // The document with its chart's numbers, geometry, kernel and drawing,
    // owned together as a batch job's are; the members name its parts.
    ChartSession session;
    ChartDocument& doc = session.doc;
    DocumentRunState run;  // CurrentFileName, ScrollOffset, the form cursor, PrintMode
    PreparedChart& chart = session.chart;  // the numbers of the chart being drawn
    ChartGeometry& geometry = session.geometry;
    GraphicsKernel& graphics = session.graphics;
    DisplayList& drawing =
        session.drawing;  // the chart on the graphics screen, as the kernel's calls
    MainLoopState flags;
    MenuState menus;
    EntryRowMemoryState entry;  // where each Multiple Entry form was left
    HelpState help;
    FileNames files;
    DocumentFile documentFile;
    std::filesystem::path directory;  // where document names are looked up
    PrintSettings print;              // margins, density and line spacing of the print dialog
    // Where print jobs go; after `directory`, which the default is relative to.
    std::unique_ptr<PrinterChannel> printer = MakePrinterChannel(kDefaultPrinterTarget, directory);

    // What the layers below call back into: the menus' commands, the kernel
    // as the console's graphics screen, the console as the chart's user.
    Dispatcher dispatcher{*this};
    KernelConsoleScreen graphicsScreen{graphics};
    // The text screen's cursor while a chart is shown: the graphics screen
    // has a cursor of its own, at the top left when it is entered.
    struct {
        int x = 1;
        int y = 1;
    } textCursor;
    ConsoleChartUser chartUser{console};

    // The views of the layers. They convert implicitly, so that a call reads
    // as the operation it is: OpenMenus(p), SaveDialog(p), DrawChart(p).
    // NOLINTBEGIN(google-explicit-constructor)
    operator TextUi() { return {console, windows, flags}; }
    operator MenuUi() { return {{console, windows, flags}, menus, help}; }
    operator MenuContext() { return {{{console, windows, flags}, menus, help}, doc, dispatcher}; }
    operator EntryContext() { return {{{console, windows, flags}, menus, help}, doc, run, entry}; }
    operator FileContext() {
        return {{console, windows, flags}, doc, run, files, documentFile, directory};
    }
    operator PrintContext() { return {{console, windows, flags}, run, print, printer}; }
    operator ChartContext() { return session.Context(chartUser, RequestFor(*this)); }
    // NOLINTEND(google-explicit-constructor)
};

}  // namespace charvo
