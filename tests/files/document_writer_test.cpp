/*
 * Checks the saving side of a document: which file names are accepted, how the slots become text,
 * and how that text replaces a file on disk. DocumentText is checked against fixed line numbers,
 * and WriteDocumentFile tests then use it as the expected contents. Each of those tests works in
 * its own TempDir, and listing the folder afterwards exposes leftover temporary files. The tests
 * of file rights skip themselves where the current user cannot set them up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/chart_document.h"
#include "files/document_file.h"
#include "support/child_process.h"
#include "support/headless_run.h"
#include "support/save_under_way.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::FilesIn;
using test::ReadBytes;
using test::TempDir;

TEST(DocumentNameTest, EightDotThreeRule) {
    // The rule limits characters and dots, not length: a base of more than eight characters
    // passes, and so do a missing extension, an empty one as in "x.", and bytes above 127.
    const std::string valid[] = {"SALES.CVO",     "abc.CVO",   "A",
                                 "12345678.CVO",  "A-B_C.CVO", "a~b!.CVO",
                                 "\x82T\xE9.CVO", "x.",        "LONGERTHANEIGHT.CVO"};
    for (const std::string& name : valid)
        EXPECT_TRUE(IsValidDocumentName(name)) << name;
    // Refused are an empty base, a second dot, blanks, control characters and the listed
    // punctuation. The last entry needs its explicit length: built from the literal alone it would
    // end at the NUL and become "a", a valid name.
    const std::string invalid[] = {
        "",      ".CVO",    ".",
        "..",    "A B.CVO", "A.B.CVO",
        "a\"b",  "a*b",     "a+b",
        "a,b",   "a/b",     "a:b",
        "a;b",   "a<b",     "a=b",
        "a>b",   "a?b",     "a[b",
        "a\\b",  "a]b",     "a|b",
        "a\tb",  "a\x7F",   "a\x1B",
        "../up", "/etc/x",  std::string("a\0b", 3),
    };
    for (const std::string& name : invalid)
        EXPECT_FALSE(IsValidDocumentName(name)) << name;
}

TEST(DocumentTextTest, SlotsGoToTheirLines) {
    ChartDocument doc;
    doc[slots::ItemNameFont(1)] = "A";
    doc[slots::ItemColor(1)] = "BB";
    doc[slots::NoteX(1)] = "CCC";
    doc[slots::Value(1, 1)] = "DDDDDDDDD";
    doc[slots::ItemName(1)] = "North";
    doc[slots::TitleText(Title::First)] = std::string(40, 'E');
    doc[slots::NoteText(9)] = "\xB0\xDB last";
    const std::string text = DocumentText(doc);

    std::vector<std::string> lines;
    std::size_t start = 0;
    // Cuts at CR LF pairs only. When no pair is left, start is just past the last one, so the
    // check after the loop catches text without a line end.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size());  // nothing after the last line end
    // ASSERT, because the lookups below index up to 884 and would read past the end of a shorter
    // vector.
    ASSERT_EQ(lines.size(), 885u);
    EXPECT_EQ(lines[1 - 1], "A");
    EXPECT_EQ(lines[171 - 1], "BB");
    EXPECT_EQ(lines[371 - 1], "CCC");
    EXPECT_EQ(lines[443 - 1], "DDDDDDDDD");
    EXPECT_EQ(lines[803 - 1], "North");
    EXPECT_EQ(lines[872 - 1], std::string(40, 'E'));
    EXPECT_EQ(lines[885 - 1], "\xB0\xDB last");
    // 885 line ends of 2 bytes make 1770; the texts set above add 67, so the whole is 1837 bytes
    // and the other slots add nothing.
    EXPECT_EQ(text.size(), 1770u + 1 + 2 + 3 + 9 + 5 + 40 + 7);
}

TEST(WriteDocumentFileTest, WritesNewAndReplacesExistingLeavingNoTemporaryFile) {
    TempDir dir;
    ChartDocument doc;
    doc[slots::ItemName(1)] = "First";
    ASSERT_EQ(WriteDocumentFile(dir.path() / "A.CVO", doc), SaveResult::Saved);
    EXPECT_EQ(ReadBytes(dir.path() / "A.CVO"), DocumentText(doc));
    doc[slots::ItemName(1)] = "Second";
    ASSERT_EQ(WriteDocumentFile(dir.path() / "A.CVO", doc), SaveResult::Saved);
    EXPECT_EQ(ReadBytes(dir.path() / "A.CVO"), DocumentText(doc));
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"A.CVO"});
}

TEST(WriteDocumentFileTest, LinkIsFollowedAndKept) {
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    dir.Write("real/DOC.CVO", "old");
    fs::create_symlink("real/DOC.CVO", dir.path() / "LINK.CVO");
    ChartDocument doc;
    doc[slots::ItemName(1)] = "Linked";
    ASSERT_EQ(WriteDocumentFile(dir.path() / "LINK.CVO", doc), SaveResult::Saved);
    // Had the save put its new file in the link's place, the link would be gone and the real
    // document would still hold "old".
    EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.CVO"));
    EXPECT_EQ(ReadBytes(dir.path() / "real/DOC.CVO"), DocumentText(doc));
    EXPECT_EQ(FilesIn(dir.path() / "real"), std::vector<std::string>{"DOC.CVO"});
}

TEST(WriteDocumentFileTest, RefusesWhatIsNoRegularFileOrHasNoFolder) {
    TempDir dir;
    fs::create_directory(dir.path() / "FOLDER.CVO");
    EXPECT_EQ(WriteDocumentFile(dir.path() / "FOLDER.CVO", ChartDocument{}), SaveResult::NotOpened);
    EXPECT_TRUE(fs::is_empty(dir.path() / "FOLDER.CVO"));
    EXPECT_EQ(WriteDocumentFile(dir.path() / "missing" / "A.CVO", ChartDocument{}),
              SaveResult::NotOpened);
    EXPECT_EQ(WriteDocumentFile("/proc/version", ChartDocument{}), SaveResult::NotOpened);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"FOLDER.CVO"});
}

TEST(WriteDocumentFileTest, ReadOnlyFileIsNotReplaced) {
    // Root may write any file, so the save runs as a plain user; the folder
    // is open to everyone, so only the file's own rights stop it.
    TempDir dir;
    dir.Write("RO.CVO", "old");
    fs::permissions(dir.path(), fs::perms(0777));
    fs::permissions(dir.path() / "RO.CVO", fs::perms(0444));
    // A failed expectation inside the child would not reach this process, so the child reports by
    // a code: 0 for a refusal, 1 for any other result, kChildSkipped if it could not become a
    // plain user.
    const int code = test::InChild([&] {
        if (!test::BecomePlainUser()) return test::kChildSkipped;
        return WriteDocumentFile(dir.path() / "RO.CVO", ChartDocument{}) == SaveResult::NotOpened
                   ? 0
                   : 1;
    });
    fs::permissions(dir.path(), fs::perms(0755));
    if (code == test::kChildSkipped) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 0) << "the save did not refuse the read-only file";
    EXPECT_EQ(ReadBytes(dir.path() / "RO.CVO"), "old");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"RO.CVO"});
}

TEST(WriteDocumentFileTest, RootKeepsTheOwnerAndStopsAtAReadOnlyFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may save another user's document";
    TempDir dir;
    // Another user's document: saved again, it stays theirs, with its mode.
    dir.Write("THEIRS.CVO", "old");
    const fs::path theirs = dir.path() / "THEIRS.CVO";
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    fs::permissions(theirs, fs::perms(0640));
    ASSERT_EQ(WriteDocumentFile(theirs, ChartDocument{}), SaveResult::Saved);
    struct stat after {};
    ASSERT_EQ(::stat(theirs.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    // Owner and mode would also match if nothing had been written; this shows that the save took
    // place.
    EXPECT_NE(ReadBytes(theirs), "old");
    // A file no one may write stays as it is, even for root.
    dir.Write("RO.CVO", "old");
    fs::permissions(dir.path() / "RO.CVO", fs::perms(0444));
    // Root passes the system's permission checks, so a plain open for writing would succeed here.
    // The refusal has to come from looking at the mode.
    EXPECT_EQ(WriteDocumentFile(dir.path() / "RO.CVO", ChartDocument{}), SaveResult::NotOpened);
    EXPECT_EQ(ReadBytes(dir.path() / "RO.CVO"), "old");
}

TEST(WriteDocumentFileTest, SaveRemovesWhatAKilledSaveOfTheDocumentLeft) {
    // A child that has ended and been waited for leaves a process number that no longer runs
    // anything.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    TempDir dir;
    const std::string mine = ".A.CVO." + std::to_string(gone) + "-0.tmp";
    const std::string other = ".B.CVO." + std::to_string(gone) + "-0.tmp";
    const std::string live = ".A.CVO." + std::to_string(::getppid()) + "-1.tmp";
    // A save in another PID namespace: its number runs no process here.
    const std::string elsewhere = ".A.CVO." + std::to_string(gone) + "-2.tmp";
    // A number that runs a process here, but nothing saves any more.
    const std::string reused = ".A.CVO." + std::to_string(::getppid()) + "-3.tmp";
    for (const std::string& name : {mine, other, live, elsewhere, reused})
        dir.Write(name, "half");
    // Both locks must be held during the save below. The lock decides, not the number: "elsewhere"
    // stays with a dead number, while "reused" goes although its process runs. "other" stays
    // because it belongs to B.CVO.
    const test::SaveUnderWay liveSave(dir.path() / live);
    const test::SaveUnderWay elsewhereSave(dir.path() / elsewhere);
    ASSERT_TRUE(liveSave.locked() && elsewhereSave.locked());
    ASSERT_EQ(WriteDocumentFile(dir.path() / "A.CVO", ChartDocument{}), SaveResult::Saved);
    std::vector<std::string> kept = {live, elsewhere, other, "A.CVO"};
    std::sort(kept.begin(), kept.end());  // as FilesIn lists them, whatever the numbers
    EXPECT_EQ(FilesIn(dir.path()), kept);
}

}  // namespace
}  // namespace charvo
