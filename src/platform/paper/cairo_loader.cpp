// The shared build: cairo's writers come from the plugin, loaded once the
// first PDF is made.
#include "platform/paper/cairo_writers.h"
#include "platform/plugin_library.h"

namespace charvo {

const CairoWriters* FindCairoWriters(std::string& error) {
    const void* table = LoadPluginTable("charvo-cairo", "CharvoCairoWriters", error);
    if (table == nullptr) {
        error = "PDF pictures need cairo: " + error + "; install the package " CHARVO_PDF_PACKAGE;
        return nullptr;
    }
    return static_cast<const CairoWriters*>(table);
}

}  // namespace charvo
