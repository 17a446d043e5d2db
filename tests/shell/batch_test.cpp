// The batch jobs of the real binary: --export-png and --print-to.
#include "shell/batch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "charts/graphics_screen.h"
#include "document/chart_data.h"
#include "platform/png/png_reader.h"
#include "print/print_graph.h"
#include "print/print_settings.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::Doc;
using test::ReadBytes;
using test::RunCharvo;
using test::TempDir;

// Bars().Bytes() is what the tests write as BARS.CVO, the name Drawn starts the program with.
Doc Bars() {
    Doc doc = test::ThreeMonthBars();
    doc.Set(slots::BackgroundColor, " 0");
    return doc;
}

// The same chart drawn in this process, as a confirmed print of `mode` draws it.
struct Drawn {
    // BARS.CVO must already be in `dir`. A `mode` of 0 is the null character, not the digit '0',
    // and leaves the chart unprinted; '1' to '4' ask for a print.
    explicit Drawn(const TempDir& dir, char mode) : run("xxxx", dir.path()) {
        Program& p = *run.program;
        ConsoleStart(p.console);
        StartUp(p, std::string("BARS"));
        // Both print fields are set after StartUp and before the chart screen is entered, so the
        // drawing already runs as a print.
        if (mode != 0) {
            p.run.PrintMode = mode;
            p.flags.PrintRequested = true;
        }
        EnterChartScreen(p);
        // No printer is attached: the tests read the finished frame and make the expected print
        // bytes from it with PrintStream.
        p.printer = nullptr;
        DrawAndFinishChart(p);
    }
    // Owns the program, so the frame a test reads stays valid only while its Drawn lives.
    test::HeadlessRun run;
};

TEST(BatchTest, ExportWritesTheChartAsPng) {
    TempDir dir;
    dir.Write("BARS.CVO", Bars().Bytes());
    ASSERT_EQ(RunCharvo(dir, "--export-png=out.png BARS"), 0);
    GraphicsFrame read;
    std::string error;
    ASSERT_TRUE(ReadPng((dir.path() / "out.png").string(), &read, &error)) << error;
    Drawn drawn(dir, 0);
    // Decoded pixels are compared, not PNG bytes, so the file's compression has no part in the
    // result.
    EXPECT_EQ(read.pixels, drawn.run.program->graphics.frame().pixels);
}

TEST(BatchTest, PrintToWritesExactlyThePrintStream) {
    for (char mode : {'1', '2', '3', '4'}) {
        // A new folder for each mode, so a job.prn left by the mode before cannot pass for this
        // one's.
        TempDir dir;
        dir.Write("BARS.CVO", Bars().Bytes());
        ASSERT_EQ(RunCharvo(dir, std::string("--print-to=job.prn --print-mode=") + mode + " BARS"),
                  0);
        Drawn drawn(dir, mode);
        // The command line names no margins, so the expected stream takes the defaults of the
        // mode.
        const PrintModeDefaults d = DefaultsForMode(mode);
        const auto bytes =
            PrintStream(drawn.run.program->graphics.frame(),
                        drawn.run.program->chart.BackgroundColor, mode, d.LeftMargin, d.TopMargin);
        // Building the string from a range keeps zero bytes, which a print stream may hold.
        EXPECT_EQ(ReadBytes(dir.path() / "job.prn"), std::string(bytes.begin(), bytes.end()))
            << mode;
    }
    TempDir dir;
    dir.Write("BARS.CVO", Bars().Bytes());
    ASSERT_EQ(
        RunCharvo(dir, "--print-to=job.prn --print-mode=3 --left-margin=12 --top-margin=-3 BARS"),
        0);
    // The margins arrive as cursor moves: 12 as the column (C) and -3 as the row (R), minus sign
    // kept.
    EXPECT_NE(ReadBytes(dir.path() / "job.prn").find("\x1b&a12C\x1b&a-3R"), std::string::npos);
}

TEST(BatchTest, FailuresSayWhyAndExitTwo) {
    TempDir dir;
    EXPECT_EQ(RunCharvo(dir, "--export-png=out.png NOSUCH"), 2);
    EXPECT_NE(
        ReadBytes(dir.path() / "stderr.txt").find("cannot open NOSUCH.CVO: there is no such file"),
        std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.png"));
    dir.Write("BARS.CVO", Bars().Bytes());
    // BARS can be read here, so the failure comes from the output's folder, which does not exist.
    EXPECT_EQ(RunCharvo(dir, "--export-png=nodir/out.png BARS"), 2);
    EXPECT_NE(ReadBytes(dir.path() / "stderr.txt").find("cannot write"), std::string::npos);
    EXPECT_EQ(RunCharvo(dir, "--print-to=job.prn BARS"), 2);  // no mode
    EXPECT_EQ(RunCharvo(dir, "--export-png=a.png --print-to=b --print-mode=1 BARS"), 2);
    EXPECT_EQ(RunCharvo(dir, "--export-png=out.png"), 2);  // no document
}

TEST(BatchTest, MessagesFromDocumentsReachStderrEscaped) {
    TempDir dir;
    // Room Top 300 + Bottom 301: the room warning.
    Doc room = Bars();
    room.Set(slots::RoomSize(Room::Top), "300").Set(slots::RoomSize(Room::Bottom), "301");
    dir.Write("ROOM.CVO", room.Bytes());
    // A room warning is no failure: 300 + 301 = 601 brings the message, yet the exit code stays 0.
    EXPECT_EQ(RunCharvo(dir, "--export-png=out.png ROOM"), 0);
    const std::string err = ReadBytes(dir.path() / "stderr.txt");
    EXPECT_EQ(err.find('\x1b'), std::string::npos);
    EXPECT_NE(err.find("charvo: "), std::string::npos) << "the room message reaches stderr";
    // A name with an escape in it is shown escaped in the failure message.
    EXPECT_EQ(RunCharvo(dir, "--export-png=out.png \"$(printf 'A\\033[2J')\""), 2);
    const std::string failed = ReadBytes(dir.path() / "stderr.txt");
    EXPECT_EQ(failed.find('\x1b'), std::string::npos);
    // The shell's printf made \033 one ESC byte; the message must spell it as the four characters
    // \x1B, so a terminal does not obey the clear-screen sequence.
    EXPECT_NE(failed.find("\\x1B"), std::string::npos) << failed;
}

}  // namespace
}  // namespace charvo
