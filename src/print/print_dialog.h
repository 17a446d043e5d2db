// The Print command of the View menu: choose one of the four print modes,
// check the printer, set the margins, confirm. On confirmation the menus and
// the main loop's pass end and the chart is drawn with printing on; the
// printing itself waits for Enter on the chart (PrintGraph).
#pragma once

namespace charvo {

struct PrintContext;

// Leaves LastKey 1 and the cursor hidden, whatever the outcome. Sets
// LeaveMainLoop, LeaveMenus, PrintRequested and GraphRequested only when the
// user confirms; p.run.PrintMode keeps the mode last chosen.
void PrintDialog(PrintContext p);

// True when the print target can be written now.
bool PrinterReady(PrintContext p);

}  // namespace charvo
