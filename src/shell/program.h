// The one object that owns every piece of the program's shared state. Each
// subsystem keeps its state in a plain struct here; operations take the
// Program (or the part of it they touch). A test builds a fresh Program on a
// headless display and drives it.
#pragma once

#include <filesystem>
#include <string>

#include "charts/chart_geometry.h"
#include "graphics/graphics_kernel.h"
#include "document/chart_data.h"
#include "document/chart_document.h"
#include "document/pstring.h"
#include "entry/multiple_entry.h"
#include "files/document_file.h"
#include "menus/help.h"
#include "menus/menu_tree.h"
#include "platform/display.h"
#include "platform/printer/printer_channel.h"
#include "print/print_settings.h"
#include "textui/console.h"
#include "textui/window_stack.h"

namespace charvo {

// The flags through which menus, forms and dialogs steer the main loop.
struct MainLoopState {
    bool LeaveMainLoop = false;
    bool LeaveMenus = false;
    bool ToMainMenu = false;
    bool ReplayActive = false;
    bool GraphRequested = false;
    bool PrintRequested = false;
    bool QuitRequested = false;
    bool StackedType = false;
    bool LineType = false;
    KeyEvent LastKey{};
};

struct FileNames {
    PString<12> StartupFileName;
    PString<12> WorkFileName;
};

struct Program {
    explicit Program(Display& display,
                     std::filesystem::path workingDirectory = std::filesystem::current_path())
        : console(display), directory(std::move(workingDirectory)) {}

    Console console;
    WindowStack windows;
    ChartDocument doc;
    DocumentRunState run;  // CurrentFileName, ScrollOffset, the form cursor, PrintMode
    PreparedChart chart;   // the numbers of the chart being drawn
    ChartGeometry geometry;
    GraphicsKernel graphics;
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
};

}  // namespace charvo
