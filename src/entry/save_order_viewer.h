// The whole document as the save file holds it: 885 numbered lines, 16 at a
// time, in a scrolling window. It changes nothing.
#pragma once

namespace charvo {

struct Program;

void SaveOrderViewer(Program& p);

}  // namespace charvo
