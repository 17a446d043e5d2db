/*
 * Feeds literal argument lists to ParseCommandLine and checks the CommandLine it returns, or that
 * it throws UsageError. Tests of single options stand beside tests of how options combine: which
 * job takes several documents, and which option needs another one present. Refused lists are kept
 * as tables run through one loop, so a new rule is covered by adding a row. The later tests hold
 * the parser's own tables, OptionNames and OutputFormats, against the manual page and the usage
 * text, so that an option missing from the manual makes a test fail.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

namespace charvo {
namespace {

// A bare word counts as the name even between options, and after "--" a word that starts with
// dashes is a name too, where it would otherwise be an unknown option.
TEST(CommandLineTest, NameIsFirstNonOption) {
    const CommandLine cl = ParseCommandLine({"--headless", "SALES", "--keys=k.txt"});
    EXPECT_EQ(cl.name, "SALES");
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.keysPath, "k.txt");
    EXPECT_FALSE(cl.dumpPath);
    EXPECT_FALSE(ParseCommandLine({}).name);
    EXPECT_EQ(ParseCommandLine({"--", "--odd"}).name, "--odd");
}

TEST(CommandLineTest, BatchJobsTakeEveryDocument) {
    // The count after a separate "-j" must be consumed with it, or "3" would turn up in names as a
    // document. The name field repeats the first entry of names.
    const CommandLine cl = ParseCommandLine({"--export-png=out/", "A", "-j", "3", "docs/B.CVO"});
    EXPECT_EQ(cl.names, (std::vector<std::string>{"A", "docs/B.CVO"}));
    EXPECT_EQ(cl.name, "A");
    EXPECT_EQ(cl.jobs, 3);
    // A target holding %n takes two documents, where the plain one.png below is refused for them.
    // This row also covers the count joined to its option, as in -j2.
    EXPECT_EQ(ParseCommandLine({"--export-csv=%n.csv", "-j2", "A", "B"}).jobs, 2);
    EXPECT_EQ(ParseCommandLine({"--import-csv=a.csv", "A"}).importCsv, "a.csv");
    EXPECT_EQ(ParseCommandLine({"--export-png=a.png", "--scale=8", "A"}).scale, 8);
    // Only the exception type is checked, not the reason for it, so a row should break a single
    // rule; otherwise it can pass because of the wrong one. In the row with a bare "-j", the
    // document "A" stands where the count is expected.
    const std::vector<std::vector<std::string>> bad = {
        {"--export-png=one.png", "A", "B"},  // two documents, one file
        {"--print-to=x.prn", "--print-mode=1", "A", "B"},
        {"--import-csv=a.csv", "A", "B"},  // one document from one file
        {"--import-csv=a.csv", "--export-csv=b.csv", "A"},
        {"--export-png=a.png", "--export-svg=b.svg", "A"},  // one job a run
        {"--export-png=a.png", "--export-png=b.png", "A"},
        {"--headless", "--keys=k", "A", "B"},  // one document opens
        {"A", "B"},
        {"-j", "2", "A"},  // -j without a batch job
        {"--export-png=out/", "-j", "A"},
        {"--export-png=out/", "-j0", "A"},
        {"--export-png=a.png", "--scale=9", "A"},  // 1 to 8 for a picture
        {"--export-png=a.png", "--scale=0", "A"},
        {"--export-csv=a.csv", "--scale=2", "A"},
        {"--scale=2", "A"},
    };
    for (const auto& args : bad) {
        // The arguments are joined so that a failure shows the whole list that was wrongly
        // accepted.
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        EXPECT_THROW(ParseCommandLine(args), UsageError) << joined;
    }
}

// The second export is refused as the import beside an export is, naming
// every job, and wherever it stands among the arguments.
TEST(CommandLineTest, TwoJobsAreRefusedByName) {
    // Each row needs at least three arguments, because the failure text below indexes the first
    // three. In the first row the second job comes after the document, in the second row directly
    // after the first job.
    const std::vector<std::vector<std::string>> lines = {
        {"--export-pdf=a.pdf", "A", "--export-csv=b.csv"},
        {"--export-csv=b.csv", "--import-csv=a.csv", "A"},
    };
    for (const auto& args : lines) {
        // EXPECT_THROW would discard the exception, and its message is what this test is about.
        try {
            ParseCommandLine(args);
            ADD_FAILURE() << args[0] << " " << args[1] << " " << args[2] << " was taken";
        } catch (const UsageError& e) {
            const std::string message = e.what();
            // Neither row passes --export-png, so finding it shows that the message lists the
            // possible jobs and not just the two given.
            EXPECT_NE(message.find("--export-png, "), std::string::npos) << message;
            EXPECT_TRUE(message.ends_with("and --import-csv are separate jobs")) << message;
        }
    }
}

TEST(CommandLineTest, HeadlessOptions) {
    const CommandLine cl = ParseCommandLine({"--headless", "--keys=-", "--dump=out.txt"});
    EXPECT_EQ(cl.keysPath, "-");
    EXPECT_EQ(cl.dumpPath, "out.txt");
}

TEST(CommandLineTest, UsageErrors) {
    // The row with --keysx shows that an option name must match as a whole: accepting it for its
    // --keys prefix would be wrong.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},          {"--headless"}, {"--keys=k.txt"}, {"--headless", "--keys"},
        {"--headless", "--keys="}, {"--dump=x"},   {"-x"},           {"--keysx=1"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(ParseCommandLine(args), UsageError) << args[0];
}

TEST(CommandLineTest, PrintOptionsAndTheirUsageErrors) {
    const CommandLine cl = ParseCommandLine(
        {"--print-to=job.prn", "--print-mode=4", "--left-margin=-3", "--top-margin=12", "SALES"});
    // The mode is kept as a character, while the margins are numbers and may be negative.
    EXPECT_EQ(cl.printMode, '4');
    EXPECT_EQ(cl.leftMargin, -3);
    EXPECT_EQ(cl.topMargin, 12);
    // Mode 12 begins with a valid digit and 3.5 with a valid number, so these rows fail if the
    // parser stops at the first part it understands.
    const std::vector<std::vector<std::string>> bad = {
        {"--print-to=j", "--print-mode=5", "SALES"},
        {"--print-to=j", "--print-mode=12", "SALES"},
        {"--print-to=j", "--print-mode=1", "--left-margin=ten", "SALES"},
        {"--print-to=j", "--print-mode=1", "--top-margin=3.5", "SALES"},
        {"--print-to=j", "--print-mode=1", "--top-margin=", "SALES"},
        {"--print-mode=1", "SALES"},  // print options without --print-to
        {"--left-margin=4", "SALES"},
        {"--print-to=j", "SALES"},           // no mode
        {"--print-to=j", "--print-mode=1"},  // no document
    };
    for (const auto& args : bad) {
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        EXPECT_THROW(ParseCommandLine(args), UsageError) << joined;
    }
}

// The sheet of a printed page's picture, and the text screen's picture.
TEST(CommandLineTest, PaperAndTextPictureOptions) {
    // Paper names are accepted in either case, unlike the --graphics values, where SIXEL is
    // refused.
    EXPECT_EQ(ParseCommandLine({"--printer=page.pdf", "--paper=Letter"}).paper, PaperSize::Letter);
    EXPECT_EQ(ParseCommandLine({"--export-pdf=c.pdf", "--paper=letter", "A"}).paper,
              PaperSize::Letter);
    EXPECT_EQ(ParseCommandLine({"--print-to=p.png", "--print-mode=2", "--paper=a4", "A"}).paper,
              PaperSize::A4);
    // Without --paper the field stays empty, so later code can tell no choice from a chosen size.
    EXPECT_EQ(ParseCommandLine({"--printer=page.pdf"}).paper, std::nullopt);
    const CommandLine text =
        ParseCommandLine({"--headless", "--keys=-", "--dump-text-png=s.png", "--scale=2"});
    EXPECT_EQ(text.dumpTextPngPath, "s.png");
    EXPECT_EQ(text.scale, 2);
    // Paper goes with printed output and the PDF export, but not with PNG or SVG; scale is the
    // reverse for PDF. The text picture has the same upper limit of 8 as an exported one.
    const std::vector<std::vector<std::string>> refused = {
        {"--printer=p.pdf", "--paper=legal"},
        {"--printer=p.pdf", "--paper="},
        {"--paper=a4"},  // nothing is printed
        {"--export-png=a.png", "--paper=a4", "A"},
        {"--export-svg=a.svg", "--paper=a4", "A"},
        {"--export-pdf=a.pdf", "--scale=2", "A"},
        {"--dump-text-png=s.png"},  // without --headless
        {"--headless", "--keys=-", "--dump-text-png=s.png", "--scale=9"},
    };
    for (const auto& args : refused) {
        std::string joined;
        for (const std::string& a : args)
            joined += a + " ";
        EXPECT_THROW(ParseCommandLine(args), UsageError) << joined;
    }
}

TEST(CommandLineTest, GraphicsOption) {
    EXPECT_EQ(ParseCommandLine({}).graphics, GraphicsOption::Auto);
    const std::pair<const char*, GraphicsOption> good[] = {
        {"--graphics=auto", GraphicsOption::Auto},
        {"--graphics=sixel", GraphicsOption::Sixel},
        {"--graphics=kitty", GraphicsOption::Kitty},
        {"--graphics=symbols", GraphicsOption::Symbols},
    };
    for (const auto& [arg, expected] : good) {
        EXPECT_EQ(ParseCommandLine({arg, "SALES"}).graphics, expected) << arg;
    }
    for (const char* arg : {"--graphics=iterm", "--graphics=SIXEL", "--graphics=", "--graphics"}) {
        EXPECT_THROW(ParseCommandLine({arg}), UsageError) << arg;
    }
}

TEST(CommandLineTest, NoMouseOption) {
    EXPECT_TRUE(ParseCommandLine({"SALES"}).mouse);
    EXPECT_FALSE(ParseCommandLine({"--no-mouse", "SALES"}).mouse);
    // A plain switch refuses a value instead of ignoring it.
    EXPECT_THROW(ParseCommandLine({"--no-mouse=yes"}), UsageError);
    EXPECT_NE(UsageText().find("--no-mouse"), std::string::npos);
}

TEST(CommandLineTest, WindowOptions) {
    const CommandLine plain = ParseCommandLine({"--window", "SALES", "--printer=out.prn"});
    EXPECT_TRUE(plain.window);
    EXPECT_EQ(plain.name, "SALES");
    EXPECT_EQ(plain.printer, "out.prn");
    EXPECT_FALSE(plain.scale);
    EXPECT_EQ(plain.aspect, AspectOption::Native);
    // The options that depend on --window come before it here, so whether they are allowed can be
    // decided only once the whole list has been read.
    const CommandLine sized = ParseCommandLine({"--scale=3", "--aspect=4:3", "--window"});
    EXPECT_EQ(sized.scale, 3);
    EXPECT_EQ(sized.aspect, AspectOption::FourThree);
    EXPECT_EQ(ParseCommandLine({"--window", "--scale=1"}).scale, 1);
    // The upper limit depends on the job: 16 for a window, but 8 for a picture, where 9 is
    // refused.
    EXPECT_EQ(ParseCommandLine({"--window", "--scale=16"}).scale, 16);

    const std::vector<std::vector<std::string>> bad = {
        {"--scale=2"},  // no window and no picture to size
        {"--aspect=4:3"},
        {"--window", "--scale=0"},
        {"--window", "--scale=17"},
        {"--window", "--scale=2x"},
        {"--window", "--scale="},
        {"--window", "--aspect=16:9"},
        {"--window", "--headless", "--keys=k"},
        {"--window", "--export-png=a.png", "SALES"},
        {"--window", "--print-to=a.prn", "--print-mode=1", "SALES"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(ParseCommandLine(args), UsageError) << args.back();
}

TEST(CommandLineTest, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

// The options the manual page describes: the names in the first line of
// each paragraph of its OPTIONS section.
std::set<std::string> ManualOptions() {
    std::ifstream file(CHARVO_MANUAL);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    const std::size_t start = text.find(".SH OPTIONS");
    // Searching from start + 1 steps past the OPTIONS heading itself. If no section follows, end
    // is npos and substr runs to the end of the text.
    const std::size_t end = text.find(".SH", start + 1);
    std::istringstream section(text.substr(start, end - start));
    std::set<std::string> names;
    // The page writes each hyphen as a backslash and a hyphen. Group 1 keeps a match from starting
    // inside a word, and group 2 is the option itself: \-\-no\-mouse is matched whole and becomes
    // --no-mouse once the backslashes are dropped.
    const std::regex option(R"((^|[^\\a-z])((\\-)+[a-z][a-z\\-]*))");
    std::string line;
    while (std::getline(section, line)) {
        // The second getline moves on to the tag line after .TP, so options mentioned in the body
        // text are not collected. The macro must stand alone on its line: .TP with an argument is
        // skipped.
        if (line != ".TP" || !std::getline(section, line)) continue;
        for (std::sregex_iterator it(line.begin(), line.end(), option), last; it != last; ++it)
            names.insert(std::regex_replace((*it)[2].str(), std::regex(R"(\\-)"), "-"));
    }
    return names;
}

TEST(CommandLineTest, ManualDescribesEveryOptionAndNoOther) {
    const std::set<std::string> manual = ManualOptions();
    ASSERT_FALSE(manual.empty()) << "cannot read " << CHARVO_MANUAL;
    std::set<std::string> table;
    for (std::string_view name : OptionNames())
        table.insert(std::string(name));
    // Comparing whole sets catches both directions, an option the manual lacks and one it
    // describes that the parser does not have.
    EXPECT_EQ(manual, table);
}

TEST(CommandLineTest, EveryExportHasItsOption) {
    for (const OutputFormat& format : OutputFormats()) {
        const std::string option(format.option);
        std::vector<std::string> args = {option + "=out/", "A", "B"};  // every one takes many
        // Formats made by printing need a mode, just as --print-to is refused without one.
        if (format.asPrinted) args.emplace_back("--print-mode=1");
        const CommandLine cl = ParseCommandLine(args);
        // This must stop the test on failure, since the next lines dereference exported.
        ASSERT_TRUE(cl.exported) << option;
        // Addresses are compared, not contents, so OutputFormats must hand out the same lasting
        // entries on each call and the parser must point into them.
        EXPECT_EQ(cl.exported->format, &format) << option;
        EXPECT_EQ(cl.exported->target, "out/");
        EXPECT_NE(UsageText().find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace charvo
