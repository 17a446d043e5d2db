// INPUT DATA MODE: the Data Screen's table as a form. A highlighted field
// moves over the item names, the set labels and the values, and what is
// typed goes straight into the document. The form cursor (FormItem,
// FormColumn, FormRow in DocumentRunState) and ScrollOffset outlive the form.
#pragma once

#include <string_view>
#include <vector>

#include "platform/display.h"

namespace charvo {

struct EntryContext;
struct DocumentRunState;

// Runs until Esc, F2 (sets LeaveMenus) or "/" (sets ToMainMenu); LastKey then
// holds the key that ended it. Expects the Data Screen on the screen; the
// caller redraws it afterwards.
void InputDataMode(EntryContext p);

// The keys that move the form cursor of `run` to the field under a press
// (none where no field is); with `starting`, those that start the form there
// from the Data Screen (F3, then the moves from where the form resumes).
void FieldClickKeys(const DocumentRunState& run, const MouseEvent& mouse, bool starting,
                    std::vector<KeyEvent>& keys);

// The keys that type pasted rows of cells into the form from its cursor on,
// right and down, as typing them would: each cell, Right to the next,
// Enter and Left back at the end of a row, Enter after the last. Cells past
// the seventh column or the sixtieth item are left out; a cell the field
// refuses ends the keys with the character it refuses. With `starting`,
// from the Data Screen: F3 first, and from where the form resumes.
void PasteKeys(const DocumentRunState& run, std::string_view text, bool starting,
               std::vector<KeyEvent>& keys);

// Rewrites the 15 item rows of the table for the current ScrollOffset.
void RedrawFormRows(EntryContext p);

}  // namespace charvo
