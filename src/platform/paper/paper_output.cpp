/*
 * Draws decoded printer pages as a PDF of all of them or a PNG of the last one, and keeps such a
 * picture up to date on disk. PrintStreamPicture goes from a stream to picture bytes in one call.
 * PaperChannel gathers a job's bytes between BeginJob and EndJob, then draws the earlier pages and
 * the new ones again and replaces the whole file. MakePrintTarget chooses between that channel and
 * an ordinary printer channel by the target's ending.
 */
#include "platform/paper/paper_output.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/output_file.h"
#include "platform/png/bilevel_png.h"

namespace charvo {

namespace {

constexpr double kPointsPerInch = 72;

// Only the text is folded to lower case, so `end` must be given in lower case: "CHART.PDF" matches
// ".pdf".
bool EndsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != end[i]) return false;
    return true;
}

// Cairo delivers the PDF in pieces; `closure` is the vector in PdfOf, which must live until the
// surface is finished.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The page's dots as an image of the grid, black on white.
cairo_surface_t* GridImage(const PaperPage& page) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.columns, page.rows);
    // Cairo returns a surface in an error state, not null. Used as a source it puts the context in
    // error too, which PdfOf notices after the page.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    // The stride is in bytes and may be more than four times the columns, so each row's address is
    // computed in bytes before the cast to pixels.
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
    std::vector<std::uint8_t> out;
    // Needs at least one page, which PaperPicture makes sure of.
    const SheetInches first = SheetOf(pages.front().paper);
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
        AppendBytes, &out, first.width * kPointsPerInch, first.height * kPointsPerInch);
    cairo_t* cr = cairo_create(pdf);
    bool failed = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    for (const PaperPage& page : pages) {
        if (failed) break;
        const SheetInches sheet = SheetOf(page.paper);
        // Cairo takes a new page size only before anything is drawn on that page.
        cairo_pdf_surface_set_size(pdf, sheet.width * kPointsPerInch,
                                   sheet.height * kPointsPerInch);
        cairo_surface_t* image = GridImage(page);
        cairo_save(cr);
        // The offset is in points, so it comes before the scaling, after which one unit is one
        // dot: at 60 dots to the inch, 1.2 points wide.
        cairo_translate(cr, page.left * kPointsPerInch, page.top * kPointsPerInch);
        cairo_scale(cr, kPointsPerInch / page.xDpi, kPointsPerInch / page.yDpi);
        cairo_set_source_surface(cr, image, 0, 0);
        // The filter belongs to the source pattern, so it must follow the call that sets the
        // source; without it, dots could be blurred when scaled.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, page.columns, page.rows);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
        cairo_show_page(cr);
        failed = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF into `out`, so the status is read after it.
    cairo_surface_finish(pdf);
    failed = failed || cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    if (failed) out.clear();
    return out;
}

// The whole sheet at a resolution both of the page's resolutions divide,
// so that every dot is a whole block of square pixels.
std::vector<std::uint8_t> PngOf(const PaperPage& page) {
    // 120 by 72 dots to the inch gives 360, so each dot becomes a block 3 pixels wide and 5 high.
    const int dpi = std::lcm(page.xDpi, page.yDpi);
    const SheetInches sheet = SheetOf(page.paper);
    BilevelPicture picture;
    picture.dotsPerInch = dpi;
    picture.width = static_cast<int>(std::lround(sheet.width * dpi));
    picture.height = static_cast<int>(std::lround(sheet.height * dpi));
    picture.ink.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    const int across = dpi / page.xDpi;
    const int down = dpi / page.yDpi;
    const int offsetX = static_cast<int>(std::lround(page.left * dpi));
    const int offsetY = static_cast<int>(std::lround(page.top * dpi));
    for (int row = 0; row < page.rows; ++row) {
        for (int column = 0; column < page.columns; ++column) {
            if (!page.At(column, row)) continue;
            for (int y = offsetY + row * down; y < offsetY + (row + 1) * down; ++y) {
                // The grid is rounded up to whole dots and can reach past the sheet's bottom and
                // right edges; the part outside is cut off.
                if (y >= picture.height) break;
                for (int x = offsetX + column * across; x < offsetX + (column + 1) * across; ++x) {
                    if (x >= picture.width) break;
                    picture.ink[static_cast<std::size_t>(y) * picture.width + x] = 1;
                }
            }
        }
    }
    return EncodeBilevelPng(picture);
}

class PaperChannel : public PrinterChannel {
  public:
    PaperChannel(std::filesystem::path path, PaperFormat format, PaperSize paper)
        : path_(std::move(path)), format_(format), paper_(paper) {}

    bool Ready() override { return PathPrinterChannel(path_).Ready(); }
    bool BeginJob() override {
        job_.clear();
        return true;
    }
    // Nothing reaches the file before EndJob, so drawing and writing errors show up only there.
    bool Write(std::span<const std::uint8_t> bytes) override {
        job_.insert(job_.end(), bytes.begin(), bytes.end());
        return true;
    }
    // The job's pages join the earlier ones only once the picture with them
    // is written, so a failed job leaves the picture as it was.
    bool EndJob() override {
        std::vector<PaperPage> pages = pages_;
        for (PaperPage& page : DecodePrintStream(job_, paper_))
            pages.push_back(std::move(page));
        job_.clear();
        const std::vector<std::uint8_t> bytes = PaperPicture(pages, format_);
        // With no pages from this job or earlier ones the picture is empty, and the job fails
        // without touching the file.
        if (bytes.empty() || !WriteOutputFile(path_.string(), bytes, nullptr)) return false;
        pages_ = std::move(pages);
        return true;
    }

  private:
    std::filesystem::path path_;
    PaperFormat format_;
    PaperSize paper_;
    std::vector<std::uint8_t> job_;
    std::vector<PaperPage> pages_;
};

}  // namespace

std::optional<PaperFormat> PaperFormatOf(std::string_view path) {
    if (EndsWith(path, ".pdf")) return PaperFormat::Pdf;
    if (EndsWith(path, ".png")) return PaperFormat::Png;
    return std::nullopt;
}

PaperSize LocalePaperSize() {
    // Its own locale object: the program's locale stays as it is.
    locale_t locale = newlocale(LC_PAPER_MASK, "", nullptr);
    if (locale == nullptr) return PaperSize::A4;
    // glibc hands these numbers (millimetres) back in place of a string.
    const auto width =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    const auto height =
        static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    freelocale(locale);
    // 216 by 279 mm is US Letter in whole millimetres; every other size counts as A4.
    return width == 216 && height == 279 ? PaperSize::Letter : PaperSize::A4;
}

// A PNG holds a single image, so of several pages only the last is shown. No pages give an empty
// result.
std::vector<std::uint8_t> PaperPicture(std::span<const PaperPage> pages, PaperFormat format) {
    if (pages.empty()) return {};
    return format == PaperFormat::Pdf ? PdfOf(pages) : PngOf(pages.back());
}

std::vector<std::uint8_t> PrintStreamPicture(std::span<const std::uint8_t> stream, PaperSize paper,
                                             PaperFormat format) {
    return PaperPicture(DecodePrintStream(stream, paper), format);
}

std::unique_ptr<PrinterChannel> MakePaperChannel(std::filesystem::path path, PaperFormat format,
                                                 PaperSize paper) {
    return std::make_unique<PaperChannel>(std::move(path), format, paper);
}

std::unique_ptr<PrinterChannel> MakePrintTarget(std::string_view target,
                                                const std::filesystem::path& base,
                                                PaperSize paper) {
    const std::optional<PaperFormat> format = PaperFormatOf(target);
    // A target starting with "|" goes to MakePrinterChannel even if it ends in ".pdf" or ".png".
    if (!format || target.starts_with('|')) return MakePrinterChannel(target, base);
    const std::filesystem::path path(target);
    return MakePaperChannel(path.is_absolute() ? path : base / path, *format, paper);
}

}  // namespace charvo
