// Checks on a document that every operation must keep.
#pragma once

#include "document/chart_document.h"

namespace charvo::fuzz {

// Each of the 885 slots holds at most its width.
void CheckSlotWidths(const ChartDocument& doc);

}  // namespace charvo::fuzz
