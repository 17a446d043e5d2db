#include "print/print_graph.h"

#include <span>
#include <string>
#include <string_view>

#include "graphics/graphics_kernel.h"
#include "print/print_context.h"
#include "print/print_settings.h"
#include "textui/text_screen.h"

namespace charvo {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kWidth = GraphicsFrame::kWidth;
constexpr int kHeight = GraphicsFrame::kHeight;

// Byte 26 (Ctrl-Z) ended DOS output to the printer device, so it never goes
// out as data; each printer gets a neighbouring pattern in its place.
constexpr std::uint8_t kEpsonFor26 = 25;
constexpr std::uint8_t kLaserFor26 = 27;

class StreamWriter {
  public:
    explicit StreamWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Byte(int b) { out_.push_back(static_cast<std::uint8_t>(b)); }
    void Text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    void Escape(std::string_view text) {
        Byte(kEsc);
        Text(text);
    }
    // Decimal, with a minus sign when negative, no padding.
    void Number(int value) { Text(std::to_string(value)); }
    void Data(std::uint8_t b, std::uint8_t for26) { Byte(b == 26 ? for26 : b); }

  private:
    std::vector<std::uint8_t>& out_;
};

class InkTest {
  public:
    InkTest(const GraphicsFrame& frame, int background) : frame_(frame), background_(background) {}
    // Off the screen counts as transparent, like black and the background.
    bool operator()(int x, int y) const {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
        const int colour = frame_.At(x, y);
        return colour != 0 && colour != background_;
    }

  private:
    const GraphicsFrame& frame_;
    int background_;
};

// Eight pixels from (x, y) in steps of (dx, dy); the first goes to bit 7.
std::uint8_t PackEight(const InkTest& ink, int x, int y, int dx, int dy) {
    std::uint8_t b = 0;
    for (int j = 0; j < 8; ++j) {
        b = static_cast<std::uint8_t>(b << 1);
        if (ink(x + j * dx, y + j * dy)) b |= 1;
    }
    return b;
}

void EpsonStream(const InkTest& ink, const PrintJobSettings& s, PrintJob& job) {
    StreamWriter w(job.bytes);
    const bool landscape = s.mode == '2';
    w.Escape("@");
    w.Escape("l");
    w.Byte((landscape ? s.topMargin : s.leftMargin) & 0xFF);
    w.Byte(13);
    w.Byte(10);
    w.Escape("A");
    w.Byte(s.lineSpacing);
    const int feeds = landscape ? s.leftMargin : s.topMargin;
    for (int i = 0; i < feeds; ++i)
        w.Byte(10);

    const int columns = landscape ? kHeight : kWidth;
    const int bandsEnd = landscape ? kWidth : kHeight;
    for (int p = 0; p < bandsEnd; p += 8) {
        w.Escape("*");
        w.Byte(s.densityCode);
        w.Byte(columns % 256);
        w.Byte(columns / 256);
        if (landscape) {
            // The bottom row first: the screen's bottom edge comes out at the left.
            for (int y = kHeight - 1; y >= 0; --y)
                w.Data(PackEight(ink, p, y, 1, 0), kEpsonFor26);
        } else {
            for (int x = 0; x < kWidth; ++x)
                w.Data(PackEight(ink, x, p, 0, 1), kEpsonFor26);
        }
        w.Byte(0);
        w.Byte(13);
        w.Byte(10);
        job.rowEnds.push_back(job.bytes.size());
    }
}

void LaserStream(const InkTest& ink, const PrintJobSettings& s, PrintJob& job) {
    StreamWriter w(job.bytes);
    const bool landscape = s.mode == '4';
    w.Escape("E");
    w.Escape(landscape ? "*t75R" : "*t100R");
    w.Escape("&a");
    w.Number(landscape ? 31 - s.topMargin : s.leftMargin);
    w.Text("C");
    w.Escape("&a");
    w.Number(landscape ? s.leftMargin : s.topMargin);
    w.Text("R");
    w.Escape("*r1A");

    if (landscape) {
        // One screen column per raster row, from the bottom of the screen up;
        // the last 10 bits lie above the screen.
        for (int x = 0; x < kWidth; ++x) {
            w.Escape("*b45W");
            for (int r = 0; r < 45; ++r)
                w.Data(PackEight(ink, x, kHeight - 1 - 8 * r, 0, -1), kLaserFor26);
            job.rowEnds.push_back(job.bytes.size());
        }
    } else {
        for (int y = 0; y < kHeight; ++y) {
            w.Escape("*b80W");
            for (int r = 0; r < 80; ++r)
                w.Data(PackEight(ink, 8 * r, y, 1, 0), kLaserFor26);
            job.rowEnds.push_back(job.bytes.size());
        }
    }
    w.Escape("*rB");
    w.Byte(12);
    w.Escape("E");
}

// The word flickers at the top left of the graphics screen while the laser
// job runs. The job's bytes were all taken from the frame before the first
// row went out, so the word can never reach the paper.
ProgressMark ShowPrintProgress(GraphicsKernel& g, int count, bool landscape) {
    if (count <= 11) return ProgressMark::None;
    if (landscape) {
        g.settextjustify(TextJustify::kRight, TextJustify::kTop);
        g.settextstyle(FontId::kDefault, TextDirection::kVertical, 0);
    } else {
        g.settextjustify(TextJustify::kLeft, TextJustify::kTop);
        g.settextstyle(FontId::kDefault, TextDirection::kHorizontal, 0);
    }
    g.setfillstyle(FillStyle::kSolid, 0);
    const ProgressMark mark = ProgressMarkAfterRow(count);
    switch (mark) {
        case ProgressMark::Draw:
            if (landscape)
                g.outtextxy(11, 1, "PRINTING");
            else
                g.outtextxy(2, 2, "PRINTING");
            break;
        case ProgressMark::Erase:
            if (landscape)
                g.bar(1, 1, 11, 80);
            else
                g.bar(2, 2, 80, 11);
            break;
        case ProgressMark::None:
            break;
    }
    return mark;
}

void SendPrintJob(PrintContext p, GraphicsKernel& graphics, const PrintJob& job, char mode) {
    PrinterChannel* channel = p.printer.get();
    if (channel == nullptr) return;
    // Failures are not reported: the channel drops the rest of the job.
    channel->BeginJob();
    const std::span<const std::uint8_t> bytes(job.bytes);
    std::size_t start = 0;
    bool shown = false;
    for (std::size_t i = 0; i < job.rowEnds.size(); ++i) {
        channel->Write(bytes.subspan(start, job.rowEnds[i] - start));
        start = job.rowEnds[i];
        if (!IsLaserMode(mode)) continue;
        const ProgressMark mark =
            ShowPrintProgress(graphics, static_cast<int>(i) + 1, IsLandscapeMode(mode));
        // The screen is shown anew only when the word comes or goes.
        if ((mark == ProgressMark::Draw) != shown && mark != ProgressMark::None) {
            shown = mark == ProgressMark::Draw;
            p.console.display->PresentGraphics(graphics.frame());
        }
    }
    channel->Write(bytes.subspan(start));
    channel->EndJob();
}

}  // namespace

PrintJob BuildPrintJob(const GraphicsFrame& frame, int backgroundColour,
                       const PrintJobSettings& settings) {
    PrintJob job;
    const InkTest ink(frame, backgroundColour);
    job.bytes.reserve(40000);
    if (settings.mode == '1' || settings.mode == '2') {
        EpsonStream(ink, settings, job);
    } else if (settings.mode == '3' || settings.mode == '4') {
        LaserStream(ink, settings, job);
    }
    return job;
}

std::vector<std::uint8_t> PrintStream(const GraphicsFrame& frame, int backgroundColour, char mode,
                                      std::int16_t leftMargin, std::int16_t topMargin) {
    const PrintJobSettings settings{mode, leftMargin, topMargin, DefaultsForMode(mode).DensityCode,
                                    8};
    return BuildPrintJob(frame, backgroundColour, settings).bytes;
}

ProgressMark ProgressMarkAfterRow(int count) {
    if (count <= 11) return ProgressMark::None;
    if (count % 2 == 1) return ProgressMark::Draw;
    if (count % 10 == 0) return ProgressMark::Erase;
    return ProgressMark::None;
}

void PrintGraph(PrintContext p, GraphicsKernel& graphics, int backgroundColour) {
    // Both halves of an extended key are taken, so none is left for the next reader.
    const KeyEvent key = ReadKeyEvent(p.console);
    p.flags.LastKey = key;
    if (key.extended || key.code != Key::Enter) {
        p.flags.LastKey = kNeutralKey;
        return;
    }
    const char mode = p.run.PrintMode;
    const PrintJobSettings settings{mode, p.print.LeftMargin, p.print.TopMargin,
                                    p.print.DensityCode, p.print.LineSpacing};
    // Taken whole before anything is sent or drawn.
    const PrintJob job = BuildPrintJob(graphics.frame(), backgroundColour, settings);
    SendPrintJob(p, graphics, job, mode);
}

}  // namespace charvo
