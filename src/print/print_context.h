// What the print dialog and the print itself work on: the screen, the print
// mode (kept with the document's run state, whose reset puts it back to 1),
// the margins and codes of the dialog, and where print jobs go.
#pragma once

#include <memory>

#include "document/chart_document.h"
#include "platform/printer/printer_channel.h"
#include "print/print_settings.h"
#include "textui/text_ui.h"

namespace charvo {

struct PrintContext : TextUi {
    DocumentRunState& run;
    PrintSettings& print;
    std::unique_ptr<PrinterChannel>& printer;
};

}  // namespace charvo
