/*
 * Draws printed pages into a PDF with cairo and offers that, with the chart writer, as one table
 * of functions. Each page's dots become an image that is scaled onto a sheet of its own size,
 * while cairo passes the PDF's bytes to a vector in memory. Cairo keeps an error in its objects,
 * so the steps run on and the status is read at a few points; a failure gives an empty result.
 */
#include "platform/paper/cairo_writers.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/deferred_start.h"
#include "platform/pdf/cairo_bytes.h"

namespace charvo {

namespace {

constexpr double kPointsPerInch = 72;

// The page's dots as an image of the grid, black on white.
cairo_surface_t* GridImage(const PaperPage& page) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.columns, page.rows);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards. Rows
    // are found by the stride, in bytes, which may exceed the width.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < page.rows; ++row) {
        auto* pixels =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int column = 0; column < page.columns; ++column)
            pixels[column] = page.At(column, row) ? 0x000000 : 0xFFFFFF;
    }
    cairo_surface_mark_dirty(image);
    return image;
}

// Each page the size of its sheet, the grid laid on it where the printer
// put it, every dot a sharp rectangle of its own resolution.
std::vector<std::uint8_t> PdfOf(std::span<const PaperPage> pages) {
    StartDeferredLibraries();
    std::vector<std::uint8_t> out;
    // At least one page is needed here.
    const SheetInches first = SheetOf(pages.front().paper);
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
        AppendToBytes, &out, first.width * kPointsPerInch, first.height * kPointsPerInch);
    cairo_t* cr = cairo_create(pdf);
    bool failed = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    for (const PaperPage& page : pages) {
        if (failed) break;
        const SheetInches sheet = SheetOf(page.paper);
        cairo_pdf_surface_set_size(pdf, sheet.width * kPointsPerInch,
                                   sheet.height * kPointsPerInch);
        cairo_surface_t* image = GridImage(page);
        cairo_save(cr);
        cairo_translate(cr, page.left * kPointsPerInch, page.top * kPointsPerInch);
        // Set after the move, which is in points, so that one unit is one dot from here on: at 144
        // dpi the factor is 0.5.
        cairo_scale(cr, kPointsPerInch / page.xDpi, kPointsPerInch / page.yDpi);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, page.columns, page.rows);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
        cairo_show_page(cr);
        failed = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    }
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    // Finishing writes out the rest of the PDF, so the status is read after it, and before the
    // surface is destroyed.
    failed = failed || cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    if (failed) out.clear();
    return out;
}

std::vector<std::uint8_t> ChartPdf(const VectorPicture& picture, std::optional<PdfSheet> sheet) {
    return PdfDocument(picture, sheet);
}

const CairoWriters kLinked{.pagesPdf = PdfOf, .chartPdf = ChartPdf};

}  // namespace

const CairoWriters& LinkedCairoWriters() {
    return kLinked;
}

}  // namespace charvo
