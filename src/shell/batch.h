// The jobs charvo does without a screen: drawing a document's chart into a
// PNG file, or into the exact byte stream a print sends.
#pragma once

#include <optional>
#include <string>

namespace charvo {

struct BatchJob {
    std::string name;  // the document, as on the interactive command line
    std::optional<std::string> pngPath;
    std::optional<std::string> printPath;
    char printMode = '1';
    std::optional<int> leftMargin;
    std::optional<int> topMargin;
};

// Returns the exit code: 0 when the file was written, 2 with a one-line
// message on stderr when the document cannot be loaded or the file written.
int RunBatchJob(const BatchJob& job);

}  // namespace charvo
