// The two printers that read a print stream back into pages (see
// paper_page.h): each reads its own command set as the printer does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/paper/paper_page.h"

namespace charvo::paper {

std::vector<PaperPage> ReadEpsonFx(std::span<const std::uint8_t> stream, PaperSize paper);
std::vector<PaperPage> ReadLaserJet(std::span<const std::uint8_t> stream, PaperSize paper);

}  // namespace charvo::paper
