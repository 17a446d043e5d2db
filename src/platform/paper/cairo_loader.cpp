// The shared build: cairo's writers come from the plugin, loaded once the
// first PDF is made.
#include "platform/paper/cairo_writers.h"
#include "platform/plugin_library.h"

namespace charvo {

namespace {

struct Found {
    const CairoWriters* writers = nullptr;
    std::string error;
};

}  // namespace

const CairoWriters* FindCairoWriters(std::string& error) {
    // Looked for once a run (the workers of a batch among them), not again
    // for every PDF.
    static const Found found = [] {
        Found f;
        f.writers = static_cast<const CairoWriters*>(
            LoadPluginTable("charvo-cairo", "CharvoCairoWriters", f.error));
        if (f.writers == nullptr)
            f.error =
                "PDF pictures need cairo: " + f.error + "; install the package " CHARVO_PDF_PACKAGE;
        return f;
    }();
    error = found.error;
    return found.writers;
}

}  // namespace charvo
