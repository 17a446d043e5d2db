// An output folder kept open: a new name is written whole and linked, by
// root and by a plain user alike; a name taken since the batch began, a
// link, a failed write and a folder gone all end as WriteOutputFile's would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "support/child_process.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::FilesIn;
using test::ReadBytes;
using test::TempDir;

// Longer than the 1024-byte limit set further down, so that write has to fail.
const std::vector<std::uint8_t> kBytes(5000, 'x');

TEST(OutputFolderTest, ANewNameIsWrittenWholeAndNothingElseIsLeft) {
    TempDir dir;
    // The trailing slash is deliberate input: other tests pass the folder without one, and both
    // forms must work.
    OutputFolder folder(dir.path().string() + "/");
    std::string error;
    ASSERT_TRUE(folder.WriteNew("a.png", kBytes, &error)) << error;
    ASSERT_TRUE(folder.WriteNew("b.png", kBytes, &error)) << error;  // the folder stays open
    EXPECT_EQ(ReadBytes(dir.path() / "a.png"), std::string(kBytes.begin(), kBytes.end()));
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.png", "b.png"}));
}

// Without the capability that linking a descriptor wants, the file is
// linked through its name in /proc.
TEST(OutputFolderTest, APlainUserLinksTheNewFileToo) {
    TempDir dir;
    // The folder belongs to whoever runs the tests, so it is opened to all before the child
    // changes user.
    fs::permissions(dir.path(), fs::perms::all);
    // The user change stays in the child process, and the outcome comes back as its return value.
    const int result = test::InChild([&] {
        if (!test::BecomePlainUser()) return test::kChildSkipped;
        OutputFolder folder(dir.path().string());
        for (const char* name : {"a.png", "b.png"}) {
            if (!folder.WriteNew(name, kBytes, nullptr)) return 1;
        }
        return 0;
    });
    if (result == test::kChildSkipped) GTEST_SKIP() << "cannot become a plain user here";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(dir.path() / "b.png").size(), kBytes.size());
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST(OutputFolderTest, ANameTakenMeanwhileIsReplacedAsAnyOutput) {
    TempDir dir;
    // The folder is opened before the names below exist, so they are taken only after the batch
    // began.
    OutputFolder folder(dir.path().string());
    dir.Write("a.png", "old");
    fs::create_directories(dir.path() / "elsewhere");
    dir.Write("elsewhere/target.png", "old");
    fs::create_symlink("elsewhere/target.png", dir.path() / "link.png");
    std::string error;
    ASSERT_TRUE(folder.WriteNew("a.png", kBytes, &error)) << error;
    ASSERT_TRUE(folder.WriteNew("link.png", kBytes, &error)) << error;
    EXPECT_EQ(ReadBytes(dir.path() / "a.png").size(), kBytes.size());
    // The link itself must survive, with the new bytes going to its target.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.png"));
    EXPECT_EQ(ReadBytes(dir.path() / "elsewhere/target.png").size(), kBytes.size());
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a.png", "elsewhere", "link.png"}));
}

TEST(OutputFolderTest, AFailedWriteLeavesNoFile) {
    TempDir dir;
    // The lowered limit and the ignored signal stay in the child. By default SIGXFSZ would end the
    // process; ignored, it lets the write fail with an error that can be checked.
    const int result = test::InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return test::kChildSkipped;
        OutputFolder folder(dir.path().string());
        std::string error;
        if (folder.WriteNew("a.png", kBytes, &error)) return 1;
        // Comparing with 0 demands that the message start with this text, while allowing more
        // after it. Result 1 means the write succeeded, 2 that the message was wrong.
        return error.find("cannot write " + dir.path().string() + "/a.png: File too large") == 0
                   ? 0
                   : 2;
    });
    if (result == test::kChildSkipped) GTEST_SKIP() << "no file size limit here";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(OutputFolderTest, AFolderGoneIsReported) {
    TempDir dir;
    fs::create_directories(dir.path() / "out");
    OutputFolder folder((dir.path() / "out/").string());
    // Removal comes after the folder was opened, so the failure has to surface in WriteNew.
    fs::remove(dir.path() / "out");
    std::string error;
    EXPECT_FALSE(folder.WriteNew("a.png", kBytes, &error));
    // The slash given at the end of the folder name must not be doubled in the message.
    EXPECT_EQ(error, "cannot write " + (dir.path() / "out/a.png").string() +
                         ": No such file or directory");
    // A failed write must not bring the folder back.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace charvo
