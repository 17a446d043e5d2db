#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace charvo {
namespace {

TEST(CommandLineTest, NameIsFirstNonOption) {
    const CommandLine cl = ParseCommandLine({"--headless", "SALES", "--keys=k.txt", "OTHER"});
    EXPECT_EQ(cl.name, "SALES");
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.keysPath, "k.txt");
    EXPECT_FALSE(cl.dumpPath);
    EXPECT_FALSE(ParseCommandLine({}).name);
    EXPECT_EQ(ParseCommandLine({"--", "--odd"}).name, "--odd");
}

TEST(CommandLineTest, HeadlessOptions) {
    const CommandLine cl = ParseCommandLine({"--headless", "--keys=-", "--dump=out.txt"});
    EXPECT_EQ(cl.keysPath, "-");
    EXPECT_EQ(cl.dumpPath, "out.txt");
}

TEST(CommandLineTest, UsageErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"}, {"--headless"},           {"--keys=k.txt"},
        {"--headless", "--keys"}, {"--headless", "--keys="}, {"--dump=x"},
        {"-x"},           {"--keysx=1"},
    };
    for (const auto& args : bad) EXPECT_THROW(ParseCommandLine(args), UsageError) << args[0];
}

TEST(CommandLineTest, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

}  // namespace
}  // namespace charvo
