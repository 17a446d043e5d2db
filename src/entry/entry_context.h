// What the data entry forms work on: the screen with its help windows, the
// document they edit, the form cursor and table scroll that outlive a form,
// and the row each kind of Multiple Entry form was left on.
#pragma once

#include "document/chart_document.h"
#include "entry/multiple_entry.h"
#include "menus/menu_context.h"

namespace charvo {

struct EntryContext : MenuUi {
    ChartDocument& doc;
    DocumentRunState& run;
    EntryRowMemoryState& entry;
};

}  // namespace charvo
