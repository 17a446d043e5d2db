// An Epson FX reading its stream: the commands of its ESC/P set that move
// the paper and the print head, and its 8-pin bit images.
#include "platform/paper/page_builder.h"
#include "platform/paper/printer_models.h"

namespace charvo::paper {

namespace {

// Across in 1/720 inch, which every bit-image density divides; down in
// 1/216 inch, the finest line spacing (ESC 3).
constexpr int kUnitsX = 720;
constexpr int kUnitsY = 216;
constexpr long kPica = kUnitsX / 10;  // a character at the reset pitch
constexpr long kLine = 80 * kPica;    // the 8-inch line of 80 columns
constexpr long kDefaultSpacing = 36;  // 1/6 inch
constexpr long kPinPitch = 3;         // 1/72 inch between the pins

constexpr std::uint8_t kEsc = 27;

// Dots per inch across of each bit-image density (ESC * m).
int DensityDpi(int m) {
    switch (m) {
        case 1:
        case 2:
            return 120;
        case 3:
            return 240;
        case 4:
            return 80;
        case 5:
            return 72;
        case 6:
            return 90;
        case 7:
            return 144;
        default:
            return 60;
    }
}

class EpsonReader {
  public:
    EpsonReader(std::span<const std::uint8_t> stream, PaperSize paper)
        // The 8-inch line lies in the middle of the sheet, as the paper sits
        // in the tractor; the first line is at the top edge of the form.
        : stream_(stream), page_(paper, (SheetOf(paper).width - 8.0) / 2, 0.0, kUnitsX, kUnitsY) {}

    std::vector<PaperPage> Read() {
        while (More())
            Command(Next());
        if (page_.Marked()) pages_.push_back(page_.Finish());
        return std::move(pages_);
    }

  private:
    bool More() const { return at_ < stream_.size(); }
    int Next() { return More() ? stream_[at_++] : -1; }

    void Command(int byte) {
        switch (byte) {
            case 13:
                x_ = leftMargin_;
                break;
            case 10:  // the FX's line feed returns the carriage too
                y_ += spacing_;
                x_ = leftMargin_;
                break;
            case 12:
                if (page_.Marked() || y_ > 0) pages_.push_back(page_.Finish());
                x_ = leftMargin_;
                y_ = 0;
                break;
            case kEsc:
                Escape(Next());
                break;
            default:
                // Text moves the head by a character; only bit images are drawn.
                if (byte >= 32 && byte != 127) x_ += kPica;
                break;
        }
    }

    void Escape(int code) {
        switch (code) {
            case '@':
                leftMargin_ = 0;
                spacing_ = kDefaultSpacing;
                x_ = 0;
                break;
            case 'l': {
                const int columns = Next();
                // A margin at or past the line's end is refused, as the FX does.
                if (columns >= 0 && columns * kPica < kLine) leftMargin_ = columns * kPica;
                break;
            }
            case 'A': {
                const int n = Next();
                if (n >= 0) spacing_ = n * kPinPitch;
                break;
            }
            case '3': {
                const int n = Next();
                if (n >= 0) spacing_ = n;
                break;
            }
            case '2':
                spacing_ = kDefaultSpacing;
                break;
            case '0':
                spacing_ = 27;
                break;
            case '1':
                spacing_ = 21;
                break;
            case '*':
                BitImage(Next());
                break;
            case 'K':
                BitImage(0);
                break;
            case 'L':
                BitImage(1);
                break;
            case 'Y':
                BitImage(2);
                break;
            case 'Z':
                BitImage(3);
                break;
            case 'Q':  // commands with one parameter byte that changes no dot
            case 'C':
            case 'N':
            case 'J':
                if (code == 'J') {
                    const int n = Next();
                    if (n >= 0) y_ += n;
                } else {
                    Next();
                }
                break;
            default:
                break;
        }
    }

    // nL nH and that many columns of 8 pins, the top pin in bit 7.
    void BitImage(int density) {
        const int low = Next();
        const int high = Next();
        if (density < 0 || low < 0 || high < 0) return;
        const int dpi = DensityDpi(density);
        const long step = kUnitsX / dpi;
        const int columns = low + 256 * high;
        page_.Anchor(dpi, 72, x_, y_);
        for (int c = 0; c < columns && More(); ++c) {
            const int pins = Next();
            const long x = x_ + c * step;
            if (x >= kLine) continue;  // past the right margin: not printed
            for (int pin = 0; pin < 8; ++pin) {
                if ((pins & (0x80 >> pin)) != 0) page_.Dot(x, y_ + pin * kPinPitch);
            }
        }
        x_ += columns * step;
    }

    std::span<const std::uint8_t> stream_;
    std::size_t at_ = 0;
    PageBuilder page_;
    std::vector<PaperPage> pages_;
    long x_ = 0;  // the head, from the line's left end
    long y_ = 0;  // the paper, from the top of the form
    long leftMargin_ = 0;
    long spacing_ = kDefaultSpacing;
};

}  // namespace

std::vector<PaperPage> ReadEpsonFx(std::span<const std::uint8_t> stream, PaperSize paper) {
    return EpsonReader(stream, paper).Read();
}

}  // namespace charvo::paper
