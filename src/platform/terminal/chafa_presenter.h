// The chart in a terminal, made with libchafa: as an image where the terminal
// can show one (sixel, kitty, iTerm2), otherwise as 80x25 cells of block
// symbols in the 16 colours. Only chafa_presenter.cpp sees <chafa.h>; the
// rest (chart_output.cpp) works without it. The terminal display decides
// when to show what this makes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_frame.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/terminal_display.h"

namespace charvo::terminal {

enum class ChartOutput { Symbols, Sixel, Kitty, Iterm2 };

constexpr int kSixelBand = 6;  // a sixel draws six pixel rows at a time
constexpr char32_t kFullBlock = U'\u2588';

// Inside tmux or screen (their image passthrough is not reliable).
bool InsideMultiplexer(const std::vector<std::string>& environment);

// Whether the terminal is to be asked what it can show: for auto (outside a
// multiplexer), and for sixel, whose image is sized from the answers.
bool AsksTerminal(TerminalGraphics requested, const std::vector<std::string>& environment);

// How charts reach the terminal described by `answers` (null when it was not
// asked) and `environment` ("NAME=value" entries, as environ holds them).
// Auto prefers kitty, then iTerm2, then sixel, by the answers; inside tmux or
// screen it uses symbols. The environment only adds to the answers: iTerm2's
// images, which cannot be asked about, and, where the terminal answered
// nothing, what libchafa's terminal list says its type shows. Sixel and Kitty
// are used as asked.
ChartOutput ChooseChartOutput(TerminalGraphics requested,
                              const std::vector<std::string>& environment,
                              const TerminalAnswers* answers);

// The colours a terminal offers for symbol cells.
enum class SymbolColours {
    Sixteen,         // 16 foregrounds on 16 backgrounds
    SixteenOnEight,  // 16 foregrounds on the 8 dark backgrounds
    Monochrome,      // shapes only: every colour but the background is ink
};

// One cell of the symbol picture: a Unicode character drawn in PC colours.
struct SymbolCell {
    char32_t character = U' ';
    int foreground = 7;  // 0-15
    int background = 0;  // 0-15, or 0-7 with SixteenOnEight
    bool operator==(const SymbolCell&) const = default;
};

// Makes a symbol cell drawable with the 8 dark backgrounds: a bright
// background is swapped into the foreground with the inverse symbol, or, where
// there is none, the cell becomes a full block of its main colour.
void FitDarkBackground(SymbolCell& cell);

// `sixel` with its colour definitions 0-15 ("#n;2;r;g;b", in percent) set
// to `colours`; everything else is left as it is.
std::string SetSixelPalette(std::string_view sixel, const std::array<RgbColour, 16>& colours);

// The size of one terminal cell in pixels; 0 when the terminal does not say.
using CellPixels = PixelSize;

// What the terminal says of the room for a sixel image.
struct ImageRoom {
    CellPixels cell;               // 0 when not known
    int windowRows = kScreenRows;  // the terminal's rows, at least the screen's 25
    PixelSize sixelLimit;          // the largest sixel image it shows; 0 when not said
};

// The size in pixels of the image sent in a pixel mode. A scaled image is
// the frame stretched to that size; otherwise the frame is drawn 1:1 at the
// top and the rows below it are the background colour.
struct ImageGeometry {
    int width = 0;
    int height = 0;
    bool scaled = false;
    bool operator==(const ImageGeometry&) const = default;
};

// Sixel output is cut to whole bands of 6 rows. Where the cell size is
// known the image fills the 80x25 cells, but xterm shows no band that starts
// below the top of the window's last row: in a window of 25 rows the image
// ends one band into the last row. Otherwise the frame goes 1:1, padded from
// 350 to 354 rows so that its last rows survive. Either is shrunk, keeping
// its shape, to the largest image the terminal says it shows. Kitty and
// iTerm2 images are scaled by the terminal into the 80x25 cells, so they go
// at the frame's own size.
ImageGeometry ImageGeometryFor(ChartOutput output, const ImageRoom& room);

// What libchafa's list of terminals says the terminal of `environment`
// shows: Kitty, Iterm2 or Sixel images, or else Symbols.
ChartOutput ListedChartOutput(const std::vector<std::string>& environment);

// What the terminal display asks of libchafa for a chart. An interface of
// its own, all inline, so that the shared build's terminal plugin can hold
// one made in libchafa's plugin (MakeChafaPresenter) without linking any of
// libchafa's code.
class ChartPresenter {
  public:
    virtual ~ChartPresenter() = default;
    // The frame as 80x25 cells, row-major. Each PC colour keeps its own
    // terminal colour; a cell that covers two colours gets the block symbol
    // that best splits them.
    virtual std::vector<SymbolCell> Symbols(const GraphicsFrame& frame, SymbolColours colours) = 0;
    // The frame as one image for the terminal, to be written with the cursor
    // in the top-left cell. `output` is Sixel, Kitty or Iterm2. Kitty gets
    // the frame as a PNG file (kitty_image.h).
    virtual std::string Image(const GraphicsFrame& frame, ChartOutput output,
                              const ImageRoom& room) = 0;
};

class ChafaPresenter final : public ChartPresenter {
  public:
    // `environment` picks the terminal's escape sequences for the images.
    explicit ChafaPresenter(const std::vector<std::string>& environment);
    ~ChafaPresenter() override;
    ChafaPresenter(const ChafaPresenter&) = delete;
    ChafaPresenter& operator=(const ChafaPresenter&) = delete;

    std::vector<SymbolCell> Symbols(const GraphicsFrame& frame, SymbolColours colours) override;
    std::string Image(const GraphicsFrame& frame, ChartOutput output,
                      const ImageRoom& room) override;

    // Written when leaving an image, before the text comes back: kitty keeps
    // its images above the text until told to delete them.
    static std::string ImageRemoval(ChartOutput output);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A presenter for the terminal of `environment`. In the shared build the
// terminal plugin takes it, with ListedChartOutput, from libchafa's own
// plugin, loaded when first needed (chafa_loader.cpp), and throws
// std::runtime_error when that cannot be loaded.
std::unique_ptr<ChartPresenter> MakeChafaPresenter(const std::vector<std::string>& environment);

// libchafa's part as its plugin hands it out (chafa_plugin.cpp).
struct ChafaBackend {
    ChartOutput (*listedChartOutput)(const std::vector<std::string>& environment);
    std::unique_ptr<ChartPresenter> (*makePresenter)(const std::vector<std::string>& environment);
};

}  // namespace charvo::terminal
