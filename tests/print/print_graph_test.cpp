// PrintGraph: the go-ahead key, the job handed to the printer channel, and
// the laser printer's progress mark.
#include "print/print_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_display.h"
#include "platform/headless/key_script.h"
#include "platform/printer/printer_channel.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "textui/console.h"

namespace charvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps every job whole, as a spooler would receive it.
class RecordingChannel : public PrinterChannel {
  public:
    bool Ready() override { return true; }
    // Opens an empty job that Write then appends to, so the number of entries in jobs is the
    // number of jobs started, including any that received no bytes.
    bool BeginJob() override {
        jobs.emplace_back();
        ++begun;
        return true;
    }
    // The attempt is counted before the failure is reported, and a failed write stores nothing.
    // Bytes sent outside a job are dropped but still reported as written.
    bool Write(std::span<const std::uint8_t> bytes) override {
        ++writes;
        if (failWrites) return false;
        if (!jobs.empty()) jobs.back().insert(jobs.back().end(), bytes.begin(), bytes.end());
        return true;
    }
    bool EndJob() override {
        ++ended;
        return !failWrites;
    }
    std::vector<Bytes> jobs;
    int begun = 0;
    int ended = 0;
    int writes = 0;
    bool failWrites = false;
};

struct GraphRun {
    explicit GraphRun(const std::string& keys)
        : display(ParseKeyScript(keys)), p(display, dir.path()) {
        ConsoleStart(p.console);
        auto owned = std::make_unique<RecordingChannel>();
        // The program takes ownership of the channel in the next step; this plain pointer only
        // lets a test look inside. It dangles as soon as p.printer is reset or replaced, so tests
        // that do so must not use it afterwards.
        channel = owned.get();
        p.printer = std::move(owned);
    }
    GraphicsFrame& frame() { return p.graphics.frame(); }
    test::TempDir dir;
    HeadlessDisplay display;
    Program p;
    RecordingChannel* channel = nullptr;
};

TEST(PrintGraphTest, AnyKeyButEnterSendsNothing) {
    for (const char* key : {"x", "<Esc>", " ", "<F1>", "<Down>"}) {
        GraphRun g(key);
        PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);
        EXPECT_EQ(g.channel->begun, 0) << key;
        // A refused key is not passed on in LastKey, whereas Enter remains there as 13, as the
        // tests below check.
        EXPECT_EQ(g.p.flags.LastKey, (KeyEvent{false, 1})) << key;
        // The second half of an extended key is taken too, not left for the next reader.
        EXPECT_EQ(g.p.console.pendingScan, -1) << key;
        EXPECT_EQ(g.display.KeysRead(), 1u) << key;
    }
}

TEST(PrintGraphTest, EnterSendsOneJobWithTheDialogsSettings) {
    GraphRun g("<Enter>");
    g.p.run.PrintMode = '3';
    g.p.print.LeftMargin = 12;
    g.p.print.TopMargin = 7;
    g.p.print.DensityCode = 6;
    g.p.chart.BackgroundColor = 4;
    // Both pixels lie in row 0, and all others are 0, which does not print either. Pixel 8 is
    // therefore the only ink on the page.
    g.frame().pixels[0] = 4;  // the background: blank
    g.frame().pixels[8] = 2;  // ink: byte 2 of row 0, bit 7
    PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);

    EXPECT_EQ(g.p.flags.LastKey, (KeyEvent{false, 13}));
    ASSERT_EQ(g.channel->begun, 1);
    EXPECT_EQ(g.channel->ended, 1);
    const Bytes& job = g.channel->jobs.front();
    // The literal is split after the first escape because E is a hexadecimal digit and would
    // otherwise be read as part of \x1b. The left margin 12 goes out as the column, the top margin
    // 7 as the row, and a row has 640 / 8 = 80 bytes.
    const std::string head =
        "\x1b"
        "E\x1b*t100R\x1b&a12C\x1b&a7R\x1b*r1A\x1b*b80W";
    ASSERT_GT(job.size(), head.size() + 2);
    EXPECT_EQ(std::string(job.begin(), job.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(job[head.size()], 0x00);
    EXPECT_EQ(job[head.size() + 1], 0x80);
    EXPECT_EQ(job, PrintStream(g.frame(), 4, '3', 12, 7));
}

TEST(PrintGraphTest, EpsonJobUsesDensityAndLineSpacing) {
    GraphRun g("<Enter>");
    g.p.run.PrintMode = '2';
    g.p.print.LeftMargin = 2;
    g.p.print.TopMargin = 11;
    g.p.print.DensityCode = 0;
    g.p.print.LineSpacing = 8;
    PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);
    ASSERT_EQ(g.channel->jobs.size(), 1u);
    const Bytes& job = g.channel->jobs.front();
    // Mode 2 prints turned, so the top margin 11 becomes the printer's left margin and the left
    // margin 2 becomes the two line feeds after the spacing command. The count 94, 1 is low byte
    // first: 94 + 256 = 350 dots in a band.
    const Bytes head = {27, 64, 27, 'l', 11, 13, 10, 27, 'A', 8, 10, 10, 27, '*', 0, 94, 1};
    ASSERT_GT(job.size(), head.size());
    EXPECT_EQ(Bytes(job.begin(), job.begin() + static_cast<long>(head.size())), head);
    // Ten bytes of set-up, two line feeds, then 80 bands of 358 bytes each: 5 for the command, 350
    // of data and 3 to end the line.
    EXPECT_EQ(job.size(), 10u + 2 + 80 * 358);
}

TEST(PrintGraphTest, AFailingPrinterEndsTheJobQuietly) {
    GraphRun g("<Enter>");
    g.channel->failWrites = true;
    g.p.run.PrintMode = '4';
    PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);
    EXPECT_EQ(g.channel->begun, 1);
    // The job must be closed even after a failed write, and exactly once; LastKey still shows the
    // Enter.
    EXPECT_EQ(g.channel->ended, 1);
    EXPECT_EQ(g.p.flags.LastKey, (KeyEvent{false, 13}));
}

TEST(PrintGraphTest, NoChannelSendsNothingAndDoesNotFail) {
    GraphRun g("<Enter>");
    // Destroys the recording channel, so g.channel is invalid from here on and the only thing left
    // to check is LastKey.
    g.p.printer.reset();
    g.p.run.PrintMode = '1';
    PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);
    EXPECT_EQ(g.p.flags.LastKey, (KeyEvent{false, 13}));
}

TEST(PrintGraphTest, ProgressMarkFlickersFromTheTwelfthRow) {
    struct Case {
        int count;
        ProgressMark mark;
    };
    // 350 and 640 are the row counts of the two laser modes. Both must give Erase, or the mark
    // would be left on the screen after the last row.
    const Case cases[] = {
        {1, ProgressMark::None},    {10, ProgressMark::None},  {11, ProgressMark::None},
        {12, ProgressMark::None},   {13, ProgressMark::Draw},  {14, ProgressMark::None},
        {20, ProgressMark::Erase},  {21, ProgressMark::Draw},  {349, ProgressMark::Draw},
        {350, ProgressMark::Erase}, {640, ProgressMark::Erase}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressMarkAfterRow(c.count), c.mark) << c.count;
}

// Whether the indicator's corner of the screen holds any drawing, looked at
// each time a row goes to the printer.
class WatchingChannel : public RecordingChannel {
  public:
    explicit WatchingChannel(const GraphicsFrame& screen) : screen_(screen) {}
    // Looks at the screen before passing the bytes on, so entry i shows what was visible when
    // write i began. The corner is 81 by 81 pixels, and any nonzero entry counts as drawing.
    bool Write(std::span<const std::uint8_t> bytes) override {
        bool drawn = false;
        for (int y = 0; y <= 80; ++y)
            for (int x = 0; x <= 80; ++x)
                drawn = drawn || screen_.At(x, y) != 0;
        cornerDrawn.push_back(drawn);
        return RecordingChannel::Write(bytes);
    }
    std::vector<bool> cornerDrawn;  // before write i

  private:
    const GraphicsFrame& screen_;
};

TEST(PrintGraphTest, LaserProgressFlickersOnTheScreenButNeverOnPaper) {
    for (char mode : {'3', '4'}) {
        GraphRun g("<Enter>");
        auto owned = std::make_unique<WatchingChannel>(g.frame());
        WatchingChannel* watch = owned.get();
        // This destroys the channel made by GraphRun, so the test works through watch and leaves
        // g.channel alone.
        g.p.printer = std::move(owned);
        g.p.run.PrintMode = mode;
        g.p.graphics.setcolor(15);
        // One dot of ink at (300, 200), well outside the watched corner: it must reach the paper
        // but cannot be mistaken for the mark.
        g.frame().pixels[200 * 640 + 300] = 2;
        // Copied before printing, while the frame holds only the chart, as PrintGraph draws the
        // mark into that same frame. It lives on the heap because the pixels alone take 640 * 350
        // entries.
        const auto drawn = std::make_unique<GraphicsFrame>(g.frame());
        PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);

        const std::vector<bool>& seen = watch->cornerDrawn;
        const std::size_t rows = mode == '3' ? 350 : 640;
        ASSERT_EQ(seen.size(), rows + 1) << mode;  // every row, then the end of the page
        // Write i sends row i + 1; the word first shows once row 13 was sent.
        EXPECT_FALSE(seen[12]) << mode;
        EXPECT_TRUE(seen[13]) << mode;
        // Counts each change between shown and hidden. The final erase is included because the
        // write that ends the page still follows it, which lets the count be compared with the
        // number of times the screen was presented.
        int flickers = 0;
        for (std::size_t i = 1; i < seen.size(); ++i)
            flickers += seen[i] != seen[i - 1];
        EXPECT_GT(flickers, 20) << mode;
        // The printout is the chart as drawn, and the word is erased at the end.
        EXPECT_EQ(watch->jobs.front(), PrintStream(*drawn, 0, mode, 0, 0)) << mode;
        int left = 0;
        for (int y = 0; y <= 80; ++y)
            for (int x = 0; x <= 80; ++x)
                left += g.frame().At(x, y) != 0;
        EXPECT_EQ(left, 0) << mode;
        // The screen was shown each time the word came or went, last without it.
        EXPECT_EQ(g.display.GraphicsPresentCount(), flickers) << mode;
        EXPECT_EQ(g.display.PresentedFrame(), g.frame()) << mode;
    }
}

TEST(PrintGraphTest, EpsonJobsLeaveTheScreenAlone) {
    GraphRun g("<Enter>");
    g.p.run.PrintMode = '1';
    g.p.graphics.setcolor(15);
    // This dot at (5, 5) lies in the corner where the laser modes show their mark, so drawing or
    // erasing there would change the frame.
    g.frame().pixels[5 * 640 + 5] = 2;
    const auto drawn = std::make_unique<GraphicsFrame>(g.frame());
    PrintGraph(g.p, g.p.graphics, g.p.chart.BackgroundColor);
    EXPECT_EQ(g.frame(), *drawn);
    EXPECT_EQ(g.display.GraphicsPresentCount(), 0);
}

}  // namespace
}  // namespace charvo
