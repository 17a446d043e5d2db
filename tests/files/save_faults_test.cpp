// Saves and deletes that fail for real reasons: a file size limit, a
// directory that may not be written. Each runs in a child process, which
// takes the limit or the lesser rights, and reports through its exit code;
// the parent then checks the disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/dialog_run.h"
#include "files/directory_browser.h"
#include "files/document_file.h"
#include "files/file_dialogs.h"
#include "support/child_process.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::DialogRun;
using test::Doc;
using test::ReadBytes;
using test::TempDir;

using test::BecomePlainUser;
using test::InChild;
constexpr int kSkipped = test::kChildSkipped;

// Makes `dir` read-only for the child: a root child becomes the plain user
// "nobody", for whom a folder of root's with mode 0755 is read-only; anyone
// else gets mode 0555.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const fs::path& dir) : dir_(dir) {
        fs::permissions(dir_, fs::perms(asRoot_ ? 0755 : 0555));
    }
    ~ReadOnlyFolder() { fs::permissions(dir_, fs::perms(0755)); }
    // In the child, before the test body.
    bool Enter() const { return BecomePlainUser(); }

  private:
    fs::path dir_;
    bool asRoot_ = ::geteuid() == 0;
};

// The saved document: more than the 1770 bytes of empty lines.
void FillDocument(Program& p) {
    for (int i = 1; i <= 60; ++i)
        p.doc[slots::Value(1, i)] = "123456.78";
}

// Save over SALES.CVO; exit code 0 when the dialog reported a failure as it
// should, else the number of the check that failed.
// A write that failed after the file was opened, and a name under which
// nothing could be opened for writing.
constexpr std::string_view kNotWritten = "That file could not be written!";
constexpr std::string_view kInvalidName = "That is an invalid filename!";

int FailedSaveChecks(const fs::path& dir, std::string_view message) {
    DialogRun d("sales<Enter>yk", dir);
    FillDocument(d.p());
    d.p().run.CurrentFileName = "OTHER.CVO";
    if (!d.Run(SaveDialog)) return 1;
    if (d.LastKey() != 27) return 2;
    if (d.Shown(11, 7, 54).find(message) == std::string::npos) return 3;
    if (d.p().run.CurrentFileName != "OTHER.CVO") return 4;
    if (d.p().windows.FrameLevel != 1) return 5;
    return 0;
}

const std::string kOldFile = Doc::Empty().Name(1, "Old").Bytes();

TEST(SaveFaultTest, FileSizeLimitLeavesOldFileWhole) {
    struct Case {
        rlim_t limit;
        bool fails;
    };
    // The second case shows that it is the limit that makes the first fail.
    for (const Case& c : {Case{1800, true}, Case{1 << 20, false}}) {
        TempDir dir;
        dir.Write("SALES.CVO", kOldFile);
        ASSERT_LT(kOldFile.size(), c.limit);
        const int code = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{c.limit, c.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSkipped;
            if (!c.fails) {
                DialogRun d("sales<Enter>y", dir.path());
                FillDocument(d.p());
                return d.Run(SaveDialog) && d.LastKey() == 'Y' ? 0 : 10;
            }
            return FailedSaveChecks(dir.path(), kNotWritten);
        });
        if (code == kSkipped) GTEST_SKIP() << "setrlimit refused";
        EXPECT_EQ(code, 0) << c.limit;
        EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO") == kOldFile, c.fails) << c.limit;
        EXPECT_EQ(fs::file_size(dir.path() / "SALES.CVO") > 1800, !c.fails) << c.limit;
        // No temporary file is left behind, hidden or not.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << c.limit;
    }
}

TEST(SaveFaultTest, ReadOnlyFolderLeavesOldFileWhole) {
    TempDir dir;
    dir.Write("SALES.CVO", kOldFile);
    fs::permissions(dir.path() / "SALES.CVO", fs::perms(0644));
    ReadOnlyFolder readOnly(dir.path());
    const int code = InChild([&] {
        if (!readOnly.Enter()) return kSkipped;
        return FailedSaveChecks(dir.path(), kInvalidName);
    });
    if (code == kSkipped) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO"), kOldFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SaveFaultTest, FileThatMayNotBeWrittenIsNotReplaced) {
    // The folder may be written, so only the file's own rights stop the save
    // (a rename alone would replace it).
    TempDir dir;
    dir.Write("SALES.CVO", kOldFile);
    const bool asRoot = ::geteuid() == 0;
    fs::permissions(dir.path(), fs::perms(0777));
    fs::permissions(dir.path() / "SALES.CVO", fs::perms(asRoot ? 0644 : 0444));
    const int code = InChild([&] {
        if (!BecomePlainUser()) return kSkipped;
        return FailedSaveChecks(dir.path(), kInvalidName);
    });
    fs::permissions(dir.path(), fs::perms(0755));
    if (code == kSkipped) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO"), kOldFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(DeleteFaultTest, FileInReadOnlyFolderStaysListed) {
    TempDir dir;
    dir.Write("SALES.CVO", kOldFile);
    dir.Write("A.CVO", kOldFile);
    fs::permissions(dir.path() / "SALES.CVO", fs::perms(0644));
    fs::permissions(dir.path() / "A.CVO", fs::perms(0644));
    ReadOnlyFolder readOnly(dir.path());
    const int code = InChild([&] {
        if (!readOnly.Enter()) return kSkipped;
        // A.CVO is entry 1; SALES.CVO, entry 2, is deleted.
        DialogRun d("<Right>dy", dir.path());
        FileListing list;
        d.Run([&](Program& p) { DirectoryBrowser(p, list); });
        if (list.ListCount != 2) return 1;
        if (list.FileList[2] != "SALES   .CVO") return 2;
        if (list.HighlightIndex != 2) return 3;
        // The delete window's question line (row 11) tells the user.
        if (!d.EverShown(11, "SALES.CVO - NOT DELETED")) return 4;
        if (d.EverShown(11, " - DELETED")) return 5;
        return 0;
    });
    if (code == kSkipped) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO"), kOldFile);
}

}  // namespace
}  // namespace charvo
