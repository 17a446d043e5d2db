// The program's entry point on top of a display: start-up, the outer loop
// (one pass per return to the Data Screen) and the inner key loop.
#pragma once

#include <optional>
#include <string>

namespace charvo {

struct Program;

// Returns the exit code: 0 after Quit.
int MainProgram(Program& p, const std::optional<std::string>& name);

// Defaults, then the start-up document: NAME with ".CVO" appended, cut to 12.
void StartUp(Program& p, const std::optional<std::string>& name);

void OuterLoopPass(Program& p);
void InnerLoopKey(Program& p);

}  // namespace charvo
