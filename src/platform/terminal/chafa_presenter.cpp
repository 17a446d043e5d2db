#include "platform/terminal/chafa_presenter.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/deferred_start.h"
#include "platform/display.h"
#include "platform/png/png_encoder.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/terminal_mapping.h"

namespace charvo::terminal {

namespace {

constexpr int kFrameCellWidth = 8;  // the frame over 80x25 cells: 8x14 pixels each
constexpr int kFrameCellHeight = 14;
constexpr int kSymbolPixels = 8;  // chafa's symbols are 8x8 pixels

// Row `row` of `rows` rows that stand for the frame's 350. Each takes the
// frame rows it covers and the one above, and keeps, pixel by pixel, the
// first that is not the background: a one-pixel line or text stroke is never
// dropped, and lands on two rows, which most often fits one of chafa's line
// or block symbols (one row alone in the middle of a cell fits none).
void ThinnedRow(const GraphicsFrame& frame, int row, int rows,
                std::array<std::uint8_t, GraphicsFrame::kWidth>& entries) {
    const int first = std::max(0, row * GraphicsFrame::kHeight / rows - 1);
    const int last = std::max(first, ((row + 1) * GraphicsFrame::kHeight + rows - 1) / rows - 1);
    for (int x = 0; x < GraphicsFrame::kWidth; ++x) {
        std::uint8_t entry = frame.At(x, first) & 15;
        for (int y = first + 1; y <= last && entry == 0; ++y)
            entry = frame.At(x, y) & 15;
        entries[x] = entry;
    }
}

// libchafa wants a writable NULL-terminated array of "NAME=value".
struct Environment {
    explicit Environment(const std::vector<std::string>& entries) : copies(entries) {
        for (std::string& entry : copies)
            pointers.push_back(entry.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> copies;
    std::vector<gchar*> pointers;
};

ChafaTermInfo* DetectTerminal(const std::vector<std::string>& environment) {
    Environment env(environment);
    return chafa_term_db_detect(chafa_term_db_get_default(), env.pointers.data());
}

// Without answers, what libchafa's list says the terminal type shows.
ChartOutput ListedOutput(ChafaTermInfo* term) {
    if (chafa_term_info_have_seq(term, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        return ChartOutput::Kitty;
    }
    if (chafa_term_info_have_seq(term, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
        return ChartOutput::Iterm2;
    }
    if (chafa_term_info_have_seq(term, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return ChartOutput::Sixel;
    return ChartOutput::Symbols;
}

// For a terminal without colours: the background stays dark and every other
// colour is ink. By brightness alone, blue and red bars would stay as dark
// as the background and vanish.
std::array<RgbColour, 16> InkColours(const GraphicsFrame& frame) {
    const int background = frame.palette[0] & 15;
    std::array<RgbColour, 16> colours{};
    for (int entry = 0; entry < 16; ++entry) {
        const bool ink = (frame.palette[entry] & 15) != background;
        colours[entry] = ink ? RgbColour{0xFF, 0xFF, 0xFF} : RgbColour{0, 0, 0};
    }
    return colours;
}

RgbColour Unpacked(std::uint32_t packed) {
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed)};
}

void PutPixel(std::uint8_t* out, RgbColour c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = 0xFF;
}

struct CanvasDeleter {
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
};
using CanvasPtr = std::unique_ptr<ChafaCanvas, CanvasDeleter>;

struct ConfigDeleter {
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
};
using ConfigPtr = std::unique_ptr<ChafaCanvasConfig, ConfigDeleter>;

// Charts are flat colours and thin lines: no dithering, and none of the
// contrast and saturation boost chafa applies to photographs.
ConfigPtr NewConfig(int columns, int rows, int cellWidth, int cellHeight) {
    ConfigPtr config(chafa_canvas_config_new());
    chafa_canvas_config_set_geometry(config.get(), columns, rows);
    chafa_canvas_config_set_cell_geometry(config.get(), cellWidth, cellHeight);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    chafa_canvas_config_set_color_space(config.get(), CHAFA_COLOR_SPACE_RGB);
    return config;
}

std::string TakeString(GString* printed) {
    std::string bytes(printed->str, printed->len);
    g_string_free(printed, TRUE);
    return bytes;
}

std::string Sequence(ChafaTermInfo* term, ChafaTermSeq seq) {
    const gchar* text = chafa_term_info_get_seq(term, seq);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

struct ChafaPresenter::Impl {
    ChafaTermInfo* term = nullptr;
    ChafaSymbolMap* blocks = nullptr;
    // The RGB value chafa gives each terminal colour 0-15. Symbol pixels are
    // handed over in exactly these, so that every PC colour lands on its own
    // terminal colour instead of the nearest of chafa's.
    std::array<RgbColour, 16> terminalRgb{};
    CanvasPtr colourCanvas;  // made when first needed
    CanvasPtr monochromeCanvas;
    std::vector<std::uint8_t> rgba;

    ChafaCanvas* SymbolCanvas(SymbolColours colours);
    void LearnTerminalRgb();
    // The colour each palette entry of `frame` is handed to chafa in: the PC
    // colour itself, or chafa's RGB for the terminal colour that shows it.
    std::array<RgbColour, 16> EntryColours(const GraphicsFrame& frame, bool exactPc) const;
};

void ChafaPresenter::Impl::LearnTerminalRgb() {
    ConfigPtr config = NewConfig(1, 1, kFrameCellWidth, kFrameCellHeight);
    chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_INDEXED_16);
    CanvasPtr canvas(chafa_canvas_new(config.get()));
    const std::uint8_t black[4] = {0, 0, 0, 0xFF};
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, black, 1, 1, 4);
    for (int colour = 0; colour < 16; ++colour) {
        chafa_canvas_set_raw_colors_at(canvas.get(), 0, 0, colour, colour);
        gint fg = 0;
        gint bg = 0;
        chafa_canvas_get_colors_at(canvas.get(), 0, 0, &fg, &bg);
        terminalRgb[colour] = Unpacked(static_cast<std::uint32_t>(fg));
    }
}

ChafaCanvas* ChafaPresenter::Impl::SymbolCanvas(SymbolColours colours) {
    // Not chafa's 16/8 mode: it picks a symbol first and then darkens a
    // bright background, so yellow text on black comes out brown. The
    // picture is made with 16 backgrounds and fitted afterwards.
    const bool monochrome = colours == SymbolColours::Monochrome;
    CanvasPtr& slot = monochrome ? monochromeCanvas : colourCanvas;
    if (slot) return slot.get();
    ConfigPtr config = NewConfig(kScreenColumns, kScreenRows, kFrameCellWidth, kFrameCellHeight);
    chafa_canvas_config_set_canvas_mode(
        config.get(), monochrome ? CHAFA_CANVAS_MODE_FGBG : CHAFA_CANVAS_MODE_INDEXED_16);
    chafa_canvas_config_set_symbol_map(config.get(), blocks);
    // The median keeps a cell's colours among those really in it; an average
    // would invent in-between shades that then snap to a wrong colour.
    chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_work_factor(config.get(), 0.3f);
    slot.reset(chafa_canvas_new(config.get()));
    return slot.get();
}

ChafaPresenter::ChafaPresenter(const std::vector<std::string>& environment)
    : impl_(std::make_unique<Impl>()) {
    StartDeferredLibraries();
    // The pictures are small; worker threads would only share the process
    // with the terminal's signal handling.
    chafa_set_n_threads(1);
    impl_->term = DetectTerminal(environment);
    // Sequences the list does not know for this terminal (a mode forced on
    // the command line) come from libchafa's generic set.
    ChafaTermInfo* generic = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(impl_->term, generic);
    chafa_term_info_unref(generic);
    impl_->blocks = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        impl_->blocks,
        static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE |
                                     CHAFA_SYMBOL_TAG_SOLID));
    // Blocks alone lose a thin line that runs through the middle of a cell;
    // the light box-drawing lines keep it. They are the text screen's frame
    // characters, so every font that shows the program has them.
    for (const gunichar line : {U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518',
                                U'\u251C', U'\u2524', U'\u252C', U'\u2534', U'\u253C'}) {
        chafa_symbol_map_add_by_range(impl_->blocks, line, line);
    }
    impl_->LearnTerminalRgb();
}

ChafaPresenter::~ChafaPresenter() {
    impl_->colourCanvas.reset();
    impl_->monochromeCanvas.reset();
    chafa_symbol_map_unref(impl_->blocks);
    chafa_term_info_unref(impl_->term);
}

std::vector<SymbolCell> ChafaPresenter::Symbols(const GraphicsFrame& frame, SymbolColours colours) {
    const std::array<RgbColour, 16> entryRgb = colours == SymbolColours::Monochrome
                                                   ? InkColours(frame)
                                                   : impl_->EntryColours(frame, false);
    // chafa fits its symbols to 8x8 pixels a cell. It gets the frame at
    // exactly that size, so it never blends pixels into colours the chart
    // does not have; the rows are thinned here instead (see ThinnedRow).
    constexpr int kPictureWidth = GraphicsFrame::kWidth;
    constexpr int kPictureHeight = kScreenRows * kSymbolPixels;
    std::vector<std::uint8_t>& rgba = impl_->rgba;
    rgba.resize(std::size_t{kPictureWidth} * kPictureHeight * 4);
    std::array<std::uint8_t, GraphicsFrame::kWidth> entries{};
    for (int y = 0; y < kPictureHeight; ++y) {
        ThinnedRow(frame, y, kPictureHeight, entries);
        for (int x = 0; x < kPictureWidth; ++x) {
            PutPixel(&rgba[(std::size_t(y) * kPictureWidth + x) * 4], entryRgb[entries[x]]);
        }
    }

    ChafaCanvas* canvas = impl_->SymbolCanvas(colours);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), kPictureWidth,
                                 kPictureHeight, kPictureWidth * 4);

    std::vector<SymbolCell> cells(std::size_t{kScreenColumns} * kScreenRows);
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            SymbolCell& cell = cells[std::size_t(row) * kScreenColumns + column];
            cell.character = chafa_canvas_get_char_at(canvas, column, row);
            if (colours == SymbolColours::Monochrome) continue;  // light grey on black
            gint fg = -1;
            gint bg = -1;
            chafa_canvas_get_raw_colors_at(canvas, column, row, &fg, &bg);
            // A colour the symbol does not show comes back as -1.
            if (fg < 0) fg = std::max(bg, 0);
            if (bg < 0) bg = fg;
            cell.foreground = TerminalColor(fg & 15);
            cell.background = TerminalColor(bg & 15);
            if (colours == SymbolColours::SixteenOnEight) FitDarkBackground(cell);
            // A full block is a blank in its colour: the same picture, and no
            // font's gaps between rows show through.
            const bool plainBackground = colours == SymbolColours::Sixteen || cell.foreground < 8;
            if (cell.character == kFullBlock && plainBackground) {
                cell.character = U' ';
                cell.background = cell.foreground;
            }
        }
    }
    return cells;
}

std::array<RgbColour, 16> ChafaPresenter::Impl::EntryColours(const GraphicsFrame& frame,
                                                             bool exactPc) const {
    std::array<RgbColour, 16> colours{};
    for (int entry = 0; entry < 16; ++entry) {
        const int pc = frame.palette[entry] & 15;
        colours[entry] = exactPc ? kPcColours[pc] : terminalRgb[TerminalColor(pc)];
    }
    return colours;
}

ChartOutput ListedChartOutput(const std::vector<std::string>& environment) {
    StartDeferredLibraries();
    ChafaTermInfo* term = DetectTerminal(environment);
    const ChartOutput listed = ListedOutput(term);
    chafa_term_info_unref(term);
    return listed;
}

std::unique_ptr<ChartPresenter> MakeChafaPresenter(const std::vector<std::string>& environment) {
    return std::make_unique<ChafaPresenter>(environment);
}

std::string ChafaPresenter::Image(const GraphicsFrame& frame, ChartOutput output,
                                  const ImageRoom& room) {
    if (output == ChartOutput::Symbols) throw std::logic_error("symbols are not an image");
    // The PNG is a few kilobytes where the raw pixels would be a megabyte.
    if (output == ChartOutput::Kitty)
        return KittyPngImage(EncodePng(frame), kScreenColumns, kScreenRows);
    const bool sixel = output == ChartOutput::Sixel;
    const ImageGeometry geometry = ImageGeometryFor(output, room);
    // A sixel image is scaled here, each pixel of it the nearest of the
    // frame's: chafa's smooth scaling would blend two colours into a third
    // (magenta between a blue and a red bar, grey for a thin white line).
    // iTerm2 scales the frame itself.
    const int sourceWidth = sixel ? geometry.width : GraphicsFrame::kWidth;
    const int sourceHeight = sixel ? geometry.height : GraphicsFrame::kHeight;
    const int frameRows = geometry.scaled ? GraphicsFrame::kHeight : geometry.height;

    // iTerm2 takes the true colours. A sixel image is made in chafa's 16
    // terminal colours (its own palette would be fitted to a sample of the
    // pixels and miss a colour only a few pixels have) and its palette set
    // to the PC's colours afterwards.
    const std::array<RgbColour, 16> entryRgb = impl_->EntryColours(frame, !sixel);
    std::vector<std::uint8_t>& rgba = impl_->rgba;
    rgba.assign(std::size_t(sourceWidth) * sourceHeight * 4, 0);
    for (int y = 0; y < sourceHeight; ++y) {
        const int frameY = static_cast<int>(std::int64_t(y) * frameRows / sourceHeight);
        for (int x = 0; x < sourceWidth; ++x) {
            const int frameX =
                static_cast<int>(std::int64_t(x) * GraphicsFrame::kWidth / sourceWidth);
            // Below the frame: the background, palette entry 0.
            const int entry = frameY < GraphicsFrame::kHeight ? frame.At(frameX, frameY) & 15 : 0;
            PutPixel(&rgba[(std::size_t(y) * sourceWidth + x) * 4], entryRgb[entry]);
        }
    }

    // A sixel canvas is one column of cells a band high, so that its width
    // can be any number of pixels; iTerm2's fills the 80x25 cells.
    ConfigPtr config = sixel
                           ? NewConfig(1, geometry.height / kSixelBand, geometry.width, kSixelBand)
                           : NewConfig(kScreenColumns, kScreenRows, geometry.width / kScreenColumns,
                                       geometry.height / kScreenRows);
    chafa_canvas_config_set_canvas_mode(
        config.get(), sixel ? CHAFA_CANVAS_MODE_INDEXED_16 : CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config.get(),
                                       sixel ? CHAFA_PIXEL_MODE_SIXELS : CHAFA_PIXEL_MODE_ITERM2);
    CanvasPtr canvas(chafa_canvas_new(config.get()));
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                                 sourceWidth, sourceHeight, sourceWidth * 4);
    std::string image = TakeString(chafa_canvas_print(canvas.get(), impl_->term));
    if (!sixel) return image;
    std::array<RgbColour, 16> pcForTerminal{};
    for (int colour = 0; colour < 16; ++colour)
        pcForTerminal[colour] = kPcColours[TerminalColor(colour)];
    image = SetSixelPalette(image, pcForTerminal);
    // With sixel scrolling off the picture starts at the top-left corner and
    // leaves the cursor alone; the terminal's default comes back after it.
    return Sequence(impl_->term, CHAFA_TERM_SEQ_DISABLE_SIXEL_SCROLLING) + image +
           Sequence(impl_->term, CHAFA_TERM_SEQ_ENABLE_SIXEL_SCROLLING);
}

}  // namespace charvo::terminal
