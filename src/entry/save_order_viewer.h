// The whole document as the save file holds it: 885 numbered lines, 16 at a
// time, in a scrolling window. It changes nothing.
#pragma once

namespace charvo {

struct ChartDocument;
struct TextUi;

void SaveOrderViewer(TextUi p, const ChartDocument& doc);

}  // namespace charvo
