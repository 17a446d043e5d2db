// Everything the program has cairo write, behind one table: the only door
// to cairo. In the shared build the table comes from the plugin
// charvo-cairo.so (cairo_plugin.cpp), loaded by the first run that writes a
// PDF, so no other run loads cairo and its font and X11 libraries; the
// static build and the tests link it in (cairo_writers.cpp). A new writer
// on cairo becomes one more member here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/paper/paper_page.h"
#include "platform/pdf/pdf_writer.h"

namespace charvo {

struct CairoWriters {
    // The pages as a PDF, each page the size of its sheet with the grid laid
    // where the printer put it; empty when cairo fails.
    std::vector<std::uint8_t> (*pagesPdf)(std::span<const PaperPage> pages);
    // A chart's vector picture as a one-page PDF (pdf_writer.h); empty
    // when cairo fails.
    std::vector<std::uint8_t> (*chartPdf)(const VectorPicture& picture,
                                          std::optional<PdfSheet> sheet);
};

// The writers, or null with the reason in `error` (the plugin missing).
const CairoWriters* FindCairoWriters(std::string& error);

// The writers of this build's own cairo code, which the plugin hands out.
const CairoWriters& LinkedCairoWriters();

}  // namespace charvo
