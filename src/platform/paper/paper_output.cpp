/*
 * Turns print streams into picture files. A job's bytes gather in memory from BeginJob until
 * EndJob, which decodes them into pages, adds these to the pages of earlier jobs, has PaperPicture
 * draw the lot and writes the file whole. PaperPicture draws a PNG itself and leaves a PDF to the
 * cairo writers; an empty byte vector from it means failure. MakePrintTarget chooses by the
 * target's name between this channel and an ordinary printer channel.
 */
#include "platform/paper/paper_output.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/output_file.h"
#include "platform/paper/cairo_writers.h"
#include "platform/png/bilevel_png.h"

namespace charvo {

namespace {

// Only `text` is folded to lower case, so `end` must be given in lower case.
bool EndsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != end[i]) return false;
    return true;
}

// The whole sheet at a resolution both of the page's resolutions divide,
// so that every dot is a whole block of square pixels.
std::vector<std::uint8_t> PngOf(const PaperPage& page) {
    // A page of 60 by 72 dots an inch gets 360 pixels an inch: each dot is 6 pixels across and 5
    // down, and a Letter sheet 3060 by 3960 pixels.
    const int dpi = std::lcm(page.xDpi, page.yDpi);
    const SheetInches sheet = SheetOf(page.paper);
    BilevelPicture picture;
    picture.dotsPerInch = dpi;
    picture.width = static_cast<int>(std::lround(sheet.width * dpi));
    picture.height = static_cast<int>(std::lround(sheet.height * dpi));
    picture.ink.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    const int across = dpi / page.xDpi;
    const int down = dpi / page.yDpi;
    // The grid's offset is rounded to a whole pixel: a left of 0.01 inch at 75 dots an inch is
    // 0.75, so the dots start at pixel 1.
    const int offsetX = static_cast<int>(std::lround(page.left * dpi));
    const int offsetY = static_cast<int>(std::lround(page.top * dpi));
    for (int row = 0; row < page.rows; ++row) {
        for (int column = 0; column < page.columns; ++column) {
            if (!page.At(column, row)) continue;
            for (int y = offsetY + row * down; y < offsetY + (row + 1) * down; ++y) {
                // The grid's size is rounded up to cover the sheet, so its last row and column can
                // reach past the picture; without these two breaks the writes would leave `ink`.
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
        // Drops the bytes of a job that never reached EndJob.
        job_.clear();
        return true;
    }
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
        // Cleared before the outcome is known, so a job that fails is not tried again with the
        // next.
        job_.clear();
        const std::vector<std::uint8_t> bytes = PaperPicture(pages, format_);
        if (bytes.empty() || !WriteOutputFile(path_.string(), bytes, nullptr)) return false;
        pages_ = std::move(pages);
        return true;
    }

  private:
    std::filesystem::path path_;
    PaperFormat format_;
    PaperSize paper_;
    std::vector<std::uint8_t> job_;
    // Pages of the jobs written so far; every later job draws from them again.
    std::vector<PaperPage> pages_;
};

}  // namespace

std::optional<PaperFormat> PaperFormatOf(std::string_view path) {
    if (EndsWith(path, ".pdf")) return PaperFormat::Pdf;
    if (EndsWith(path, ".png")) return PaperFormat::Png;
    return std::nullopt;
}

std::string PaperPictureProblem(PaperFormat format) {
    std::string error;
    if (format == PaperFormat::Pdf && FindCairoWriters(error) == nullptr) return error;
    return {};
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
    // Letter is 215.9 by 279.4 mm, which comes as 216 by 279 in whole millimetres.
    return width == 216 && height == 279 ? PaperSize::Letter : PaperSize::A4;
}

std::vector<std::uint8_t> PaperPicture(std::span<const PaperPage> pages, PaperFormat format) {
    // The PNG branch takes the last page, so there must be one.
    if (pages.empty()) return {};
    if (format == PaperFormat::Png) return PngOf(pages.back());
    std::string error;
    const CairoWriters* cairo = FindCairoWriters(error);
    return cairo != nullptr ? cairo->pagesPdf(pages) : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> PrintStreamPicture(std::span<const std::uint8_t> stream, PaperSize paper,
                                             PaperFormat format) {
    // The decoded pages are a temporary that lives until PaperPicture returns, so its span stays
    // valid.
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
    // A leading '|' wins over the ending: "|cat > out.pdf" goes to MakePrinterChannel, not to a
    // picture.
    if (!format || target.starts_with('|')) return MakePrinterChannel(target, base);
    const std::filesystem::path path(target);
    return MakePaperChannel(path.is_absolute() ? path : base / path, *format, paper);
}

}  // namespace charvo
