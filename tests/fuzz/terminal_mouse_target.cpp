// Fuzz target: the input is whatever a terminal sends after an Esc, mouse
// reports and typed keys mixed, cut anywhere. No complete report may come
// out as typed bytes, every event must be on the 80x25 screen, an ended
// input leaves nothing unfinished, and a cut input's events are the first
// of the whole input's.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/terminal/terminal_mouse.h"

namespace charvo::fuzz {
namespace {

using terminal::InputPiece;
using terminal::MouseScan;
using terminal::ScanMouse;

std::string Typed(const MouseScan& scan) {
    std::string typed;
    for (const InputPiece& piece : scan.pieces)
        typed += piece.typed;
    return typed;
}

std::vector<MouseEvent> Events(const MouseScan& scan) {
    std::vector<MouseEvent> events;
    for (const InputPiece& piece : scan.pieces)
        if (piece.isMouse) events.push_back(piece.mouse);
    return events;
}

// A whole SGR report anywhere in `typed`: CSI <, digits and semicolons, M or m.
bool HoldsAReport(std::string_view typed) {
    for (std::size_t at = typed.find("\x1b[<"); at != std::string_view::npos;
         at = typed.find("\x1b[<", at + 1)) {
        std::size_t i = at + 3;
        while (i < typed.size() && ((typed[i] >= '0' && typed[i] <= '9') || typed[i] == ';'))
            ++i;
        if (i < typed.size() && (typed[i] == 'M' || typed[i] == 'm')) return true;
    }
    return false;
}

}  // namespace
}  // namespace charvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace charvo;
    using namespace charvo::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const MouseScan ended = ScanMouse(input, true);
    FUZZ_CHECK(ended.unfinished == 0, "an ended input left bytes unfinished");
    const std::string typed = Typed(ended);
    FUZZ_CHECK(typed.size() <= size, "more typed bytes than came in");
    for (const InputPiece& piece : ended.pieces)
        FUZZ_CHECK(!HoldsAReport(piece.typed), "a mouse report came out as typed bytes");
    const std::vector<MouseEvent> events = Events(ended);
    for (const MouseEvent& m : events) {
        FUZZ_CHECK(m.column >= 1 && m.column <= kScreenColumns,
                   "an event off the screen's columns");
        FUZZ_CHECK(m.row >= 1 && m.row <= kScreenRows, "an event off the screen's rows");
        FUZZ_CHECK(m.button >= 0 && m.button <= 3, "no such button");
    }

    const MouseScan open = ScanMouse(input, false);
    FUZZ_CHECK(Typed(open).size() + open.unfinished <= size, "bytes counted twice");
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    for (const std::size_t n : {cut, size / 2}) {
        const std::vector<MouseEvent> part = Events(ScanMouse(input.substr(0, n), false));
        FUZZ_CHECK(part.size() <= events.size(), "a cut input had more events");
        for (std::size_t i = 0; i < part.size(); ++i)
            FUZZ_CHECK(part[i] == events[i], "a cut input had other events");
    }
    return 0;
}
