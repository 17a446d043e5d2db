// The program's entry point on top of a display: start-up, the outer loop
// (one pass per return to the Data Screen) and the inner key loop.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace charvo {

struct Program;

// Where a run starts: the folder it works in and the document's NAME.
struct StartPlace {
    std::filesystem::path folder;
    std::optional<std::string> name;
};

// The document as given on the command line: NAME, or NAME or NAME.CVO with
// a folder before it (examples/BAR, /tmp/SALES.CVO), which then is the
// folder the run works in, as if started there. An error message when that
// folder is not there.
std::optional<StartPlace> PlaceOf(const std::optional<std::string>& given,
                                  const std::filesystem::path& here, std::string& error);

// Returns the exit code: 0 after Quit.
int MainProgram(Program& p, const std::optional<std::string>& name);

// Defaults, then the start-up document: NAME with ".CVO" appended, cut to 12.
void StartUp(Program& p, const std::optional<std::string>& name);

void OuterLoopPass(Program& p);
void InnerLoopKey(Program& p);

}  // namespace charvo
