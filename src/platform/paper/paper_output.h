// The picture of a print: the pages a print stream puts on paper (see
// paper_page.h) as a PDF for the system's print queue, or as a PNG to look
// at. A printer target whose name ends in .pdf or .png gets this picture
// in place of the raw stream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paper/paper_page.h"
#include "platform/printer/printer_channel.h"

namespace charvo {

enum class PaperFormat { Pdf, Png };

// By the name's ending, in any case: .pdf or .png; nothing for any other.
std::optional<PaperFormat> PaperFormatOf(std::string_view path);

// The paper size of the user's locale (LC_PAPER) when it is Letter, else A4.
PaperSize LocalePaperSize();

// A PDF has a page for each; a PNG shows the last page alone, at the
// smallest resolution that holds each dot as a whole block of pixels.
// Empty when the picture cannot be made.
std::vector<std::uint8_t> PaperPicture(std::span<const PaperPage> pages, PaperFormat format);

// Why pictures of `format` cannot be made on this machine (a PDF needs the
// cairo plugin of the shared build), in one line; empty when they can.
std::string PaperPictureProblem(PaperFormat format);

// The stream's pages as a picture.
std::vector<std::uint8_t> PrintStreamPicture(std::span<const std::uint8_t> stream, PaperSize paper,
                                             PaperFormat format);

// A printer whose jobs become a picture at `path`. Unlike a raw file the
// picture is rewritten whole after each job: a PDF then holds every page
// printed since the program started, a PNG the last one.
std::unique_ptr<PrinterChannel> MakePaperChannel(std::filesystem::path path, PaperFormat format,
                                                 PaperSize paper);

// Where print jobs go for a --printer target: a picture for a path ending in
// .pdf or .png, otherwise as MakePrinterChannel says.
std::unique_ptr<PrinterChannel> MakePrintTarget(std::string_view target,
                                                const std::filesystem::path& base, PaperSize paper);

}  // namespace charvo
