// An HP LaserJet reading its stream: the PCL commands that place the cursor
// and the raster graphics that print from it, on a portrait page.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/paper/page_builder.h"
#include "platform/paper/printer_models.h"

namespace charvo::paper {

namespace {

// PCL's own unit, 1/300 inch, both ways: every raster resolution the
// LaserJet takes (75, 100, 150, 300) divides it.
constexpr int kUnits = 300;
// The logical page begins a quarter inch in from the sheet's left edge; the
// top margin is half an inch, and row 0 lies on it.
constexpr double kLogicalLeft = 0.25;
constexpr long kTopMargin = kUnits / 2;
constexpr long kColumn = kUnits / 10;  // the reset font: 10 characters to the inch
constexpr long kRow = kUnits / 6;      // and 6 lines to the inch

constexpr std::uint8_t kEsc = 27;

class LaserReader {
  public:
    LaserReader(std::span<const std::uint8_t> stream, PaperSize paper)
        : stream_(stream), page_(paper, kLogicalLeft, 0.0, kUnits, kUnits) {}

    std::vector<PaperPage> Read() {
        while (More()) {
            const int byte = Next();
            if (byte == kEsc) {
                Escape();
            } else if (byte == 12) {
                EndPage();
            } else if (byte == 13) {
                x_ = 0;
            } else if (byte == 10) {
                y_ += kRow;
            }
        }
        EndPage();
        return std::move(pages_);
    }

  private:
    bool More() const { return at_ < stream_.size(); }
    int Peek() const { return More() ? stream_[at_] : -1; }
    int Next() { return More() ? stream_[at_++] : -1; }

    // A reset or a form feed ejects a page that has ink on it.
    void EndPage() {
        if (page_.Marked()) pages_.push_back(page_.Finish());
        x_ = 0;
        y_ = kTopMargin;
        rasterLeft_ = 0;
    }

    void Escape() {
        const int code = Next();
        if (code == 'E') {
            EndPage();
            resolution_ = 75;
            return;
        }
        // A parameterised command: ESC, a parameter and a group character,
        // then values each with its letter, lower case while more follow.
        if (code < 33 || code > 47) return;
        const int group = Next();
        while (More()) {
            const double value = Value();
            const int letter = Next();
            if (letter < 0) return;
            Apply(code, group, std::toupper(letter), value);
            if (!std::islower(letter)) return;
        }
    }

    double Value() {
        std::string text;
        while (More() && (std::isdigit(Peek()) || Peek() == '-' || Peek() == '+' || Peek() == '.'))
            text.push_back(static_cast<char>(Next()));
        if (text.empty()) return 0;
        try {
            return std::stod(text);
        } catch (const std::exception&) {
            return 0;
        }
    }

    void Apply(int code, int group, int letter, double value) {
        const long n = std::lround(value);
        if (code == '&' && group == 'a' && letter == 'C') {
            x_ = std::max(0L, n * kColumn);  // the cursor stays on the logical page
        } else if (code == '&' && group == 'a' && letter == 'R') {
            y_ = std::max(0L, kTopMargin + n * kRow);
        } else if (code == '*' && group == 't' && letter == 'R') {
            if (n == 75 || n == 100 || n == 150 || n == 300) resolution_ = static_cast<int>(n);
        } else if (code == '*' && group == 'r' && letter == 'A') {
            rasterLeft_ = n == 1 ? x_ : 0;
            x_ = rasterLeft_;
        } else if (code == '*' && group == 'b' && letter == 'W') {
            Row(n);
        }
    }

    // One raster row of `count` bytes at the cursor, the first pixel in the
    // high bit; the cursor moves down a raster row.
    void Row(long count) {
        const long step = kUnits / resolution_;
        page_.Anchor(resolution_, resolution_, rasterLeft_, y_);
        for (long i = 0; i < count && More(); ++i) {
            const int bits = Next();
            for (int bit = 0; bit < 8; ++bit) {
                if ((bits & (0x80 >> bit)) != 0) page_.Dot(rasterLeft_ + (i * 8 + bit) * step, y_);
            }
        }
        y_ += step;
    }

    std::span<const std::uint8_t> stream_;
    std::size_t at_ = 0;
    PageBuilder page_;
    std::vector<PaperPage> pages_;
    int resolution_ = 75;
    long x_ = 0;  // the cursor, from the logical page's left edge
    long y_ = kTopMargin;
    long rasterLeft_ = 0;
};

}  // namespace

std::vector<PaperPage> ReadLaserJet(std::span<const std::uint8_t> stream, PaperSize paper) {
    return LaserReader(stream, paper).Read();
}

}  // namespace charvo::paper
