/*
 * Drives the Save, Get and Reset dialogs with scripted keys and checks the screen, the last key,
 * the document and the folder. A DialogRun feeds its key string to one dialog function; Run
 * returns true when the dialog ends and false when the keys run out first, which is how the layout
 * tests stop in the middle and look at the screen. The last key is the dialog's answer to its
 * caller: 'Y' for a finished Save or Get, 27 for Esc or a reported error. Dialogs share the
 * program state behind p(), so names and documents are set there before Run.
 */
#include "files/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/chart_document.h"
#include "files/dialog_run.h"
#include "files/document_file.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"
#include "support/same_document.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::DialogRun;
using test::Doc;
using test::DocumentBytes;
using test::FilesIn;
using test::ReadBytes;
using test::SameDocument;
using test::TempDir;

// Interior (x, y) of each dialog's window on the screen.
int SaveColumn(int x) {
    return 10 + x;
}
// The Save window's corner is at column 10, row 4, so the name field at interior (32, 5) starts at
// screen column 42, row 9.
int SaveRow(int y) {
    return 4 + y;
}
// The Get window sits one row higher than the Save window, so its name field is on screen row 8.
int GetRow(int y) {
    return 3 + y;
}
// The Reset window's top edge is on row 6; its answer line, interior row 7, is screen row 13.
int ResetRow(int y) {
    return 6 + y;
}

// Strips trailing blanks only. Leading blanks stay, so comparisons still pin down where a text
// begins in its window.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A document that uses every slot, with code page 437 bytes above 127 and
// bytes that are ordinary inside a line (LF alone, NUL).
ChartDocument FullDocument() {
    ChartDocument doc;
    for (int k = 1; k <= kStoreLines; ++k) {
        std::string text;
        // Each text fills its slot to the full width and depends on both k and i, so a cut or a
        // shift to a neighbouring line shows up. Slot 1 starts with 'B' and slot 5 with byte 0x85.
        for (int i = 0; i < StoreSlot(k).Width(); ++i)
            text += static_cast<char>(k % 5 == 0 ? 0x80 + (k + i) % 128 : 'A' + (k + i) % 26);
        // Every eleventh slot stays empty, to put empty lines between full ones.
        SetStoreText(doc, k, k % 11 == 0 ? std::string() : text);
    }
    // The explicit length of 6 keeps the NUL and what follows it; without it the text would end
    // after "a\nb".
    doc[slots::TitleText(Title::Third)] = std::string_view("a\nb\0c\xFF", 6);
    return doc;
}

// --- The name field ---------------------------------------------------------

TEST(EnterFileNameTest, BuildsTheNameFromTheKeys) {
    // The expected name is a std::string rather than a C string because the F1 case starts with a
    // NUL.
    struct Case {
        const char* keys;
        const char* current;
        std::string name;
        std::uint8_t lastKey;
    };
    // ".CVO" is added to whatever was typed, and an empty field yields the current file instead.
    // With neither, the name stays empty and gets no extension. Esc builds the name just as Enter
    // does, so callers must look at the last key. Validity is not judged here: "a.b" becomes
    // "a.b.CVO".
    const Case cases[] = {
        {"abc<Enter>", "", "abc.CVO", 13},
        {"SaLeS<Enter>", "", "SaLeS.CVO", 13},
        {"abcdefgh<Enter>", "", "abcdefgh.CVO", 13},
        {"abcdefghi<Enter>", "", "abcdefgh.CVO", 13},
        {"ab<BS>c<Enter>", "", "ac.CVO", 13},
        {"<BS><BS>x<Enter>", "", "x.CVO", 13},
        {"abcdefgh<BS>z<Enter>", "", "abcdefgz.CVO", 13},
        {"<Enter>", "SALES.CVO", "SALES.CVO", 13},
        {"a<BS><Enter>", "SALES.CVO", "SALES.CVO", 13},
        {"<Enter>", "", "", 13},
        {"abc<Esc>", "SALES.CVO", "abc.CVO", 27},
        {"<Esc>", "SALES.CVO", "SALES.CVO", 27},
        // An extended key is two characters: 0 and its scan code (F1 is 59, ';').
        {"<F1>x<Enter>", "", std::string("\0;x.CVO", 7), 13},
        {"a.b<Enter>", "", "a.b.CVO", 13},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DialogRun d(c.keys, dir.path());
        d.p().run.CurrentFileName = c.current;
        ASSERT_TRUE(d.Run(EnterFileName)) << c.keys;
        EXPECT_EQ(d.p().files.WorkFileName.str(), c.name) << c.keys;
        EXPECT_EQ(d.LastKey(), c.lastKey) << c.keys;
    }
}

TEST(EnterFileNameTest, NinthCharacterBeepsAndIsNotShown) {
    TempDir dir;
    DialogRun eight("abcdefgh", dir.path());
    // The script has no closing key, so this run stops inside the field and its result is not
    // looked at; the beeps and the screen are.
    eight.Run(EnterFileName);
    DialogRun nine("abcdefghi", dir.path());
    nine.Run(EnterFileName);
    EXPECT_EQ(eight.Beeps(), 0);
    EXPECT_EQ(nine.Beeps(), 1);
    // The field is at interior (32, 5); here the window is the whole screen.
    EXPECT_EQ(nine.Shown(32, 5, 9), "abcdefgh ");
    // The field starts at column 32 and holds eight characters, so the cursor rests just behind it
    // at 32 + 8 = 40.
    EXPECT_EQ(nine.display.PresentedCursor().column, 40);
    // With the field full, Backspace beeps and still deletes; Enter beeps and ends.
    struct Case {
        const char* keys;
        const char* name;
        int beeps;
    };
    // Each script presses one key after the eighth character. That key beeps whatever it is, but
    // is still obeyed.
    for (const Case& c :
         {Case{"abcdefgh<BS><Enter>", "abcdefg.CVO", 1}, Case{"abcdefgh<Enter>", "abcdefgh.CVO", 1},
          Case{"abcdefgh<Esc>", "abcdefgh.CVO", 1}}) {
        DialogRun full(c.keys, dir.path());
        ASSERT_TRUE(full.Run(EnterFileName)) << c.keys;
        EXPECT_EQ(full.Beeps(), c.beeps) << c.keys;
        EXPECT_EQ(full.p().files.WorkFileName, c.name) << c.keys;
    }
}

TEST(SaveDialogTest, DrawsItsWindowAndField) {
    TempDir dir;
    DialogRun d("ab", dir.path());
    // Without Enter or Esc the dialog is still waiting when the keys run out, so its window is
    // open for the checks below.
    ASSERT_FALSE(d.Run(SaveDialog));
    EXPECT_EQ(d.Shown(12, 4, 6), " SAVE ");
    EXPECT_EQ(d.ShownAttr(10, 4), 0x30);
    // 0xC9 is the upper left corner of a double-line frame in code page 437.
    EXPECT_EQ(static_cast<int>(d.display.PresentedScreen().Char(10, 4)), 0xC9);
    EXPECT_EQ(d.Shown(12, 11, 49), " ENTER with no filename assumes the current file ");
    // A text attribute holds the background in its high digit and the foreground in its low one:
    // the legend has the window's background but another foreground.
    EXPECT_EQ(d.ShownAttr(12, 11), 0x31);
    EXPECT_EQ(d.Shown(11, SaveRow(1), 47), " Since Charvo has a special format requirement,");
    EXPECT_EQ(d.Shown(11, SaveRow(2), 47), " all SAVES and GETS will be completed with the ");
    EXPECT_EQ(d.Shown(11, SaveRow(3), 53),
              " extension \".CVO\" - Do not input an extension below. ");
    // The literal is split after \xAF because a hex escape takes every hex digit that follows; the
    // "ab" would become part of it.
    EXPECT_EQ(d.Shown(11, SaveRow(5), 44),
              " Enter file name to save to : \xAF"
              "ab      \xAE.CVO");
    EXPECT_EQ(d.ShownAttr(SaveColumn(32), SaveRow(5)), 0x30);
    const CursorState cursor = d.display.PresentedCursor();
    // The field starts at interior column 32 and two characters are typed, so the cursor is at 34.
    EXPECT_EQ(cursor.column, SaveColumn(34));
    EXPECT_EQ(cursor.row, SaveRow(5));
    EXPECT_TRUE(cursor.Visible());
}

// --- Save ---------------------------------------------------------------------

TEST(SaveDialogTest, SavesTypedNameAsCvoFileAndClosesCleanly) {
    TempDir dir;
    DialogRun d("abc<Enter>", dir.path());
    d.p().doc = FullDocument();
    // Taken before the dialog opens, to show afterwards that closing the window puts back what it
    // covered.
    const TextScreen before = d.p().console.screen;
    ASSERT_TRUE(d.Run(SaveDialog));
    // 'Y' reports success to the caller. No question was asked and no such key typed, since the
    // file is new.
    EXPECT_EQ(d.LastKey(), 'Y');
    EXPECT_EQ(d.p().run.CurrentFileName, "abc.CVO");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"abc.CVO"});
    EXPECT_EQ(ReadBytes(dir.path() / "abc.CVO"), DocumentText(FullDocument()));
    EXPECT_EQ(d.p().windows.FrameLevel, 1);
    EXPECT_TRUE(d.p().console.screen == before);
    EXPECT_TRUE(d.p().console.cursorStart & 0x20);  // hidden again
    EXPECT_FALSE(d.p().documentFile.IsOpen());
}

TEST(SaveDialogTest, SavedDocumentComesBackThroughGetSlotForSlot) {
    TempDir dir;
    DialogRun save("chart<Enter>", dir.path());
    save.p().doc = FullDocument();
    ASSERT_TRUE(save.Run(SaveDialog));
    ASSERT_EQ(save.LastKey(), 'Y');

    // Typed in capitals although the file is chart.CVO: Get finds a document whatever the case of
    // its letters. The "y" answers the question about replacing the current work.
    DialogRun get("CHART<Enter>y", dir.path());
    ASSERT_TRUE(get.Run([](Program& p) { GetDialog(p, 1); }));
    EXPECT_EQ(get.LastKey(), 'Y');
    EXPECT_TRUE(SameDocument(get.p().doc, FullDocument()));
}

TEST(SaveDialogTest, EmptyDocumentIs885EmptyLines) {
    TempDir dir;
    DialogRun d("EMPTY<Enter>", dir.path());
    // The program starts with default texts such as "Label #1", so the document has to be emptied
    // first.
    d.p().doc = ChartDocument{};
    ASSERT_TRUE(d.Run(SaveDialog));
    std::string expected;
    for (int k = 0; k < kStoreLines; ++k)
        expected += "\r\n";
    const std::string bytes = ReadBytes(dir.path() / "EMPTY.CVO");
    EXPECT_EQ(bytes.size(), 1770u);
    EXPECT_EQ(bytes, expected);
}

TEST(SaveDialogTest, EnterOnEmptyFieldSavesToCurrentFileAfterAsking) {
    struct Case {
        const char* answer;
        std::uint8_t lastKey;
        bool written;
    };
    // Only y and Y overwrite. Any other key is turned into 'N', so the caller never sees what was
    // really pressed. F1 is here because it arrives as two characters, and its second must not be
    // left waiting.
    const Case cases[] = {
        {"y", 'Y', true},  {"Y", 'Y', true},        {"n", 'N', false},
        {"x", 'N', false}, {"<Enter>", 'N', false}, {"<F1>", 'N', false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("SALES.CVO", "old contents");
        DialogRun d(std::string("<Enter>") + c.answer, dir.path());
        d.p().run.CurrentFileName = "SALES.CVO";
        d.p().doc[slots::ItemName(1)] = "North";
        ASSERT_TRUE(d.Run(SaveDialog)) << c.answer;
        EXPECT_EQ(d.LastKey(), c.lastKey) << c.answer;
        // The file must still hold the old text exactly when the save was declined, so the
        // comparison is matched against the opposite of written.
        EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO") == "old contents", !c.written) << c.answer;
        EXPECT_EQ(d.p().run.CurrentFileName, "SALES.CVO");
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"SALES.CVO"}) << c.answer;
        // The whole answer key is taken: nothing is left over for the menus.
        EXPECT_EQ(d.p().console.pendingScan, -1) << c.answer;
        EXPECT_FALSE(d.p().documentFile.IsOpen());
    }
}

TEST(SaveDialogTest, OverwriteQuestionLayout) {
    TempDir dir;
    dir.Write("SALES.CVO", "old");
    DialogRun d("<Enter>", dir.path());
    d.p().run.CurrentFileName = "SALES.CVO";
    // The script ends at the overwrite question, so the question is what stays on the screen.
    ASSERT_FALSE(d.Run(SaveDialog));
    EXPECT_EQ(d.Shown(SaveColumn(16), SaveRow(1), 18), "Save of: SALES.CVO");
    EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(3), 54)), "     That file already exists. Overwrite it?");
    EXPECT_EQ(d.Shown(11, SaveRow(5), 29), "                  Y or N =>  ");
    // The prompt fills interior columns 1 to 29, and the cursor waits on the last of them, a
    // blank.
    EXPECT_EQ(d.display.PresentedCursor().column, SaveColumn(29));
    EXPECT_EQ(d.Beeps(), 1);
}

TEST(SaveDialogTest, AFileChangedSinceItWasReadIsAskedAbout) {
    // The document was read from SALES.CVO; then another program (another
    // instance) saves it, or nothing happens to it.
    const std::string read = Doc::Empty().Name(1, "Read").Bytes();
    const std::string theirs = Doc::Empty().Names({"Theirs", "More"}).Bytes();
    const struct {
        bool changed;
        const char* keys;
        const char* question;
        bool replaced;
    } cases[] = {
        {true, "sales<Enter>n", "   That file changed since it was read. Overwrite it?", false},
        {true, "sales<Enter>y", "   That file changed since it was read. Overwrite it?", true},
        {false, "sales<Enter>y", "     That file already exists. Overwrite it?", true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("SALES.CVO", read);
        DialogRun d(c.keys, dir.path());
        // The steps of a Get are done by hand here: find and open the file, read it, remember its
        // version, then close it. A later Save compares the file on disk with that remembered
        // version.
        ASSERT_TRUE(FileExists(d.p().documentFile, "SALES.CVO", dir.path()));
        ASSERT_TRUE(ReadDocument(d.p().documentFile, d.p().doc, /*strict=*/true));
        RememberReadVersion(d.p(), "SALES.CVO");
        d.p().documentFile.Close();
        d.p().run.CurrentFileName = "SALES.CVO";
        if (c.changed) {
            // A save beside ours: a new file renamed over the old one.
            dir.Write("NEW.tmp", theirs);
            // The rename puts a different file under the same name, which is the change Save has
            // to notice.
            fs::rename(dir.path() / "NEW.tmp", dir.path() / "SALES.CVO");
        }
        d.Run(SaveDialog);
        EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(3), 54)), c.question) << c.keys;
        // Replaced: the document as read; declined: their file.
        EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO"), c.replaced ? read : theirs) << c.keys;
    }
}

TEST(SaveDialogTest, OurOwnSaveIsNoChangeByAnother) {
    // Saved once, saved again: the second Save asks the usual question.
    TempDir dir;
    // One script serves both runs: the first Save takes "sales<Enter>" and the second goes on from
    // there. The first has to update the remembered version, or the second would report its result
    // as a change by someone else.
    DialogRun d("sales<Enter>sales<Enter>y", dir.path());
    ASSERT_TRUE(d.Run(SaveDialog));
    ASSERT_EQ(d.LastKey(), 'Y');
    d.Run(SaveDialog);
    EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(3), 54)), "     That file already exists. Overwrite it?");
}

TEST(SaveDialogTest, SavingOverAnotherSpellingKeepsTheFilesName) {
    TempDir dir;
    dir.Write("SALES.CVO", "old");
    DialogRun d("sales<Enter>y", dir.path());
    d.p().doc[slots::ItemName(1)] = "North";
    ASSERT_TRUE(d.Run(SaveDialog));
    EXPECT_EQ(d.LastKey(), 'Y');
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"SALES.CVO"});
    EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO"), DocumentText(d.p().doc));
    // The current name keeps the spelling that was typed, while the file on disk keeps its own.
    EXPECT_EQ(d.p().run.CurrentFileName, "sales.CVO");
}

TEST(SaveDialogTest, ReplacedFileKeepsItsPermissions) {
    TempDir dir;
    dir.Write("SALES.CVO", "old");
    // 0640 differs from the 0644 a new file gets under the common umask of 022, so a mode that was
    // not carried over shows.
    fs::permissions(dir.path() / "SALES.CVO", fs::perms(0640));
    DialogRun d("SALES<Enter>y", dir.path());
    ASSERT_TRUE(d.Run(SaveDialog));
    ASSERT_EQ(d.LastKey(), 'Y');
    EXPECT_EQ(fs::status(dir.path() / "SALES.CVO").permissions(), fs::perms(0640));
}

TEST(SaveDialogTest, InvalidNamesAreRefusedAndNothingIsWritten) {
    // Each typed name gets ".CVO" appended.
    const std::string names[] = {
        "a b",    "a.b", "abc.", "..",  "../abc", "x/y", "a\\b", "a:b",  "a*b",  "a?b",     "a\"b",
        "a<lt>b", "a>b", "a|b",  "a+b", "a,b",    "a;b", "a=b",  "[ab]", "<F1>", "a<Tab>b",
    };
    for (const std::string& name : names) {
        TempDir dir;
        // With this folder in place "x/y" would name an existing file, so it has to be refused for
        // its slash and not because nothing is there.
        fs::create_directory(dir.path() / "x");
        dir.Write("x/y.CVO", "kept");
        // The "k" answers "Press any key"; without it the dialog would still be waiting and Run
        // would return false.
        DialogRun d(name + "<Enter>k", dir.path());
        d.p().run.CurrentFileName = "OLD.CVO";
        ASSERT_TRUE(d.Run(SaveDialog)) << name;
        // A refused name ends like Esc: the caller sees 27 and not the "k" that closed the
        // message.
        EXPECT_EQ(d.LastKey(), 27) << name;
        EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(3), 54)), "             That is an invalid filename!")
            << name;
        EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(5), 54)), "                    Press any key....")
            << name;
        EXPECT_EQ(d.Beeps(), 1) << name;  // no overwrite question came first
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"x"}) << name;
        EXPECT_EQ(ReadBytes(dir.path() / "x/y.CVO"), "kept");
        EXPECT_EQ(d.p().run.CurrentFileName, "OLD.CVO") << name;
    }
}

TEST(SaveDialogTest, NoNameAndNoCurrentFileIsInvalid) {
    TempDir dir;
    DialogRun d("<Enter>k", dir.path());
    ASSERT_TRUE(d.Run(SaveDialog));
    EXPECT_EQ(d.LastKey(), 27);
    // No name follows the colon, and Trimmed has removed the blank after it.
    EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(1), 54)), "               Save of:");
    EXPECT_NE(d.Shown(11, SaveRow(3), 54).find("That is an invalid filename!"), std::string::npos);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(SaveDialogTest, NameHeldByAFolderIsInvalid) {
    TempDir dir;
    fs::create_directory(dir.path() / "DATA.CVO");
    DialogRun d("DATA<Enter>k", dir.path());
    ASSERT_TRUE(d.Run(SaveDialog));
    EXPECT_EQ(d.LastKey(), 27);
    // A folder cannot be replaced by a document, so its name gets the same message as a badly
    // formed one, and no overwrite question.
    EXPECT_NE(d.Shown(11, SaveRow(3), 54).find("That is an invalid filename!"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir.path() / "DATA.CVO"));
}

TEST(SaveDialogTest, EscInTheFieldWritesNothing) {
    TempDir dir;
    dir.Write("SALES.CVO", "old");
    DialogRun d("SALES<Esc>", dir.path());
    ASSERT_TRUE(d.Run(SaveDialog));
    EXPECT_EQ(d.LastKey(), 27);
    EXPECT_EQ(ReadBytes(dir.path() / "SALES.CVO"), "old");
    // The typed name exists, so a beep here would mean that the overwrite question had come up in
    // spite of Esc.
    EXPECT_EQ(d.Beeps(), 0);
    EXPECT_EQ(d.p().windows.FrameLevel, 1);
}

TEST(SaveDialogTest, MissingDirectoryIsReportedAsAnInvalidName) {
    // Nothing can be opened under the name, so it is no name to save under.
    TempDir dir;
    DialogRun d("SALES<Enter>k", dir.path() / "gone");
    ASSERT_TRUE(d.Run(SaveDialog));
    EXPECT_EQ(d.LastKey(), 27);
    EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(3), 54)), "             That is an invalid filename!");
    EXPECT_EQ(Trimmed(d.Shown(11, SaveRow(1), 54)), "               Save of: SALES.CVO");
    // The current name changes only after a successful save, so it is still empty, although the
    // heading has shown SALES.CVO.
    EXPECT_TRUE(d.p().run.CurrentFileName.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

// --- Get ----------------------------------------------------------------------

TEST(GetDialogTest, DrawsItsWindowAndAsks) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Bytes());
    DialogRun d("sales<Enter>", dir.path());
    // The lambda supplies GetDialog's second argument: 1 lets the user type a name in the field, 0
    // takes the name already in WorkFileName.
    ASSERT_FALSE(d.Run([](Program& p) { GetDialog(p, 1); }));
    EXPECT_EQ(d.Shown(12, 3, 5), " GET ");
    EXPECT_EQ(d.ShownAttr(30, 5), 0x50);
    EXPECT_EQ(d.Shown(12, 10, 49), " ENTER with no filename assumes the current file ");
    EXPECT_EQ(d.ShownAttr(12, 10), 0x51);
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(1), 54)), "       Get: sales.CVO");
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(3), 54)),
              "       This GET will replace your current work.");
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(4), 54)), "         Is it OK to get the file now?");
    EXPECT_EQ(d.Shown(11, GetRow(6), 30), "                   Y or N =>  ");
    // Unlike the overwrite question of Save, this one comes without a beep.
    EXPECT_EQ(d.Beeps(), 0);

    // A run without keys stops one stage earlier, at the name field.
    DialogRun field("", dir.path());
    ASSERT_FALSE(field.Run([](Program& p) { GetDialog(p, 1); }));
    EXPECT_EQ(field.Shown(11, GetRow(5), 44), " Enter file name to retrieve: \xAF        \xAE.CVO");
}

TEST(GetDialogTest, AnswersToTheQuestion) {
    struct Case {
        const char* answer;
        std::uint8_t lastKey;
        bool loaded;
    };
    // Yes is reported as 'Y' in either case, but any other key is passed on as typed: 'n' stays
    // 'n', where Save would report 'N'.
    const Case cases[] = {
        {"y", 'Y', true},  {"Y", 'Y', true},  {"n", 'n', false},
        {"N", 'N', false}, {"x", 'x', false}, {"<Esc>", 27, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("SALES.CVO",
                  Doc::Empty().Name(1, "North").Set(slots::ItemNameFont(1), "5").Bytes());
        DialogRun d(std::string("sales<Enter>") + c.answer, dir.path());
        d.p().run.CurrentFileName = "OTHER.CVO";
        // A copy made before the dialog runs, since a declined Get must leave every slot as it
        // was, defaults included.
        ChartDocument before = d.p().doc;
        ASSERT_TRUE(d.Run([](Program& p) { GetDialog(p, 1); })) << c.answer;
        EXPECT_EQ(d.LastKey(), c.lastKey) << c.answer;
        EXPECT_EQ(d.p().doc[slots::ItemName(1)] == "North", c.loaded) << c.answer;
        EXPECT_EQ(d.p().run.CurrentFileName, c.loaded ? "sales.CVO" : "OTHER.CVO") << c.answer;
        if (!c.loaded) {
            EXPECT_TRUE(SameDocument(d.p().doc, before));
        }
        EXPECT_FALSE(d.p().documentFile.IsOpen());
        EXPECT_EQ(d.p().windows.FrameLevel, 1);
    }
}

TEST(GetDialogTest, EnterOnEmptyFieldGetsCurrentFile) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Name(1, "North").Bytes());
    DialogRun d("<Enter>y", dir.path());
    d.p().run.CurrentFileName = "SALES.CVO";
    ASSERT_TRUE(d.Run([](Program& p) { GetDialog(p, 1); }));
    EXPECT_EQ(d.LastKey(), 'Y');
    EXPECT_EQ(d.p().doc[slots::ItemName(1)], "North");
}

TEST(GetDialogTest, MissingOrInvalidNameDoesNotExist) {
    // Both "../x" and "a b" have a file on disk that they would reach, so the message comes from
    // the name rule. "<Enter>" alone has no current file to fall back on.
    const char* scripts[] = {"nofile<Enter>k", "<Enter>k", "../x<Enter>k", "a b<Enter>k"};
    for (const char* keys : scripts) {
        // The documents are in "sub"; "../x" would be the file beside it.
        TempDir dir;
        fs::create_directory(dir.path() / "sub");
        dir.Write("sub/a b.CVO", Doc::Empty().Name(1, "Blank").Bytes());
        dir.Write("x.CVO", Doc::Empty().Name(1, "Outside").Bytes());
        DialogRun d(keys, dir.path() / "sub");
        ASSERT_TRUE(d.Run([](Program& p) { GetDialog(p, 1); })) << keys;
        EXPECT_EQ(d.LastKey(), 27) << keys;
        EXPECT_EQ(Trimmed(d.Shown(11, GetRow(3), 54)), "             That file does not exist!")
            << keys;
        EXPECT_EQ(Trimmed(d.Shown(11, GetRow(5), 54)), "                  Press any key....");
        EXPECT_EQ(d.Beeps(), 1);
        EXPECT_EQ(d.p().doc[slots::SetLabel(1)], "Label #1") << keys;  // still the defaults
        EXPECT_TRUE(d.p().run.CurrentFileName.empty());
    }
}

TEST(GetDialogTest, EscInTheFieldReadsNothing) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Name(1, "North").Bytes());
    DialogRun d("SALES<Esc>", dir.path());
    ASSERT_TRUE(d.Run([](Program& p) { GetDialog(p, 1); }));
    EXPECT_EQ(d.LastKey(), 27);
    // The file exists and holds "North", so an empty slot shows that Esc stopped the Get before
    // any reading.
    EXPECT_TRUE(d.p().doc[slots::ItemName(1)].empty());
}

TEST(GetDialogTest, FromTheBrowserThereIsNoFieldAndNoLegend) {
    TempDir dir;
    dir.Write("SALES.CVO", Doc::Empty().Name(1, "North").Bytes());
    DialogRun d("", dir.path());
    // With 0 as its second argument the dialog asks for no name, so the caller has to set this one
    // beforehand.
    d.p().files.WorkFileName = "SALES.CVO";
    // Whatever key was last seen, the missing entry cannot have ended in Esc.
    d.p().flags.LastKey.code = 27;
    ASSERT_FALSE(d.Run([](Program& p) { GetDialog(p, 0); }));
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(1), 54)), "       Get: SALES.CVO");
    // Where the legend would stand, the double line of the window's bottom edge (0xCD) runs
    // through.
    EXPECT_EQ(d.Shown(12, 10, 10), std::string(10, '\xCD'));
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(3), 54)),
              "       This GET will replace your current work.");
}

TEST(GetDialogTest, FileContentsLoadAsTheyAre) {
    using Lines = std::vector<std::pair<int, std::string>>;
    std::string hundred;
    Lines hundredSlots;
    for (int k = 1; k <= 100; ++k) {
        hundred += "L" + std::to_string(k) + "\r\n";
        hundredSlots.emplace_back(k, "L" + std::to_string(k));
    }
    std::string lfOnly;
    for (int k = 1; k <= 885; ++k)
        lfOnly += "X" + std::to_string(k) + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        Lines expected;  // every other slot empty
    };
    // Files written line by line, some lines longer than their slots: what
    // each numbered line of a file becomes, so the store numbers stay.
    const Case cases[] = {
        {"100 lines", hundred, hundredSlots},
        {"LF only", lfOnly, {{1, "X"}}},
        {"twelve digits in Slot9",
         DocumentBytes({{443, "123456789012"}, {444, "next"}}),
         {{443, "123456789"}, {444, "next"}}},
        {"Ctrl-Z inside",
         DocumentBytes({{802, "West"}, {803, "No\x1Arth"}, {804, "South"}}),
         {{802, "West"}, {803, "No"}}},
        {"all empty", Doc::Empty().Bytes(), {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("DATA.CVO", c.bytes);
        DialogRun d("DATA<Enter>y", dir.path());
        ASSERT_TRUE(d.Run([](Program& p) { GetDialog(p, 1); })) << c.what;
        ASSERT_EQ(d.LastKey(), 'Y') << c.what;
        ChartDocument expected;
        // SetStoreText cuts to the slot as loading does, so "L1" for the one-character slot 1 is
        // expected as "L".
        for (const auto& [line, text] : c.expected)
            SetStoreText(expected, line, text);
        // Compares all 885 lines, not just the listed ones, so a default text that survived the
        // load is found too.
        for (int k = 1; k <= kStoreLines; ++k)
            ASSERT_EQ(StoreText(d.p().doc, k), StoreText(expected, k)) << c.what << " line " << k;
    }
}

TEST(GetDialogTest, ReadFailureKeepsTheDocumentAndSaysSo) {
    // Reading the first page of /proc/self/mem fails although it opens.
    TempDir dir;
    std::error_code ec;
    fs::create_symlink("/proc/self/mem", dir.path() / "MEM.CVO", ec);
    // is_regular_file looks through the link at its target. Where /proc/self/mem is missing, the
    // read failure cannot be produced.
    if (ec || !fs::is_regular_file(dir.path() / "MEM.CVO")) GTEST_SKIP() << "no /proc/self/mem";
    // After the name, "y" agrees to the Get and "k" closes the error message that follows it.
    DialogRun d("mem<Enter>yk", dir.path());
    d.p().doc[slots::ItemName(1)] = "Mine";
    d.p().run.CurrentFileName = "MINE.CVO";
    ASSERT_TRUE(d.Run([](Program& p) { GetDialog(p, 1); }));
    EXPECT_EQ(d.LastKey(), 27);
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(3), 54)), "             That file could not be read!");
    EXPECT_EQ(Trimmed(d.Shown(11, GetRow(1), 54)), "       Get: mem.CVO");
    // Neither the user's text nor a default label was touched, so a failed read leaves nothing
    // half loaded.
    EXPECT_EQ(d.p().doc[slots::ItemName(1)], "Mine");
    EXPECT_EQ(d.p().doc[slots::SetLabel(1)], "Label #1");
    EXPECT_EQ(d.p().run.CurrentFileName, "MINE.CVO");
    EXPECT_FALSE(d.p().documentFile.IsOpen());
}

// --- Reset --------------------------------------------------------------------

TEST(ResetDialogTest, LeavesTheKeyAsTypedAndItsWindowOpen) {
    struct Case {
        const char* key;
        std::uint8_t lastKey;
        char shown;
    };
    // The key comes back exactly as typed, while the screen shows it in upper case. Digits and Esc
    // have no upper case and appear unchanged.
    const Case cases[] = {{"y", 'y', 'Y'}, {"Y", 'Y', 'Y'}, {"n", 'n', 'N'},
                          {"x", 'x', 'X'}, {"7", '7', '7'}, {"<Esc>", 27, 27}};
    for (const Case& c : cases) {
        TempDir dir;
        DialogRun d(c.key, dir.path());
        d.p().doc[slots::ItemName(1)] = "North";
        ASSERT_TRUE(d.Run(ResetDialog)) << c.key;
        EXPECT_EQ(d.LastKey(), c.lastKey) << c.key;
        // Level 1 is the state after Save and Get have closed their windows; 2 means that this
        // window is still open, and closing it is left to the caller.
        EXPECT_EQ(d.p().windows.FrameLevel, 2) << c.key;
        EXPECT_EQ(static_cast<char>(d.p().console.screen.Char(40, ResetRow(7))), c.shown) << c.key;
        // The dialog only asks; the caller applies the defaults.
        EXPECT_EQ(d.p().doc[slots::ItemName(1)], "North");
        EXPECT_TRUE(d.p().console.cursorStart & 0x20) << c.key;
    }
}

TEST(ResetDialogTest, Layout) {
    TempDir dir;
    DialogRun d("", dir.path());
    // With no keys at all the dialog stops at its question, with the window fully drawn.
    ASSERT_FALSE(d.Run(ResetDialog));
    EXPECT_EQ(d.Shown(12, 6, 7), " RESET ");
    EXPECT_EQ(d.Shown(12, 15, 49), " Any key other than \"Y\" assumes \"N\" and returns. ");
    EXPECT_EQ(d.ShownAttr(12, 15), 0x20);
    EXPECT_EQ(d.Shown(11, ResetRow(1), 49), "      Are you sure?  Reset will discard anything ");
    EXPECT_EQ(d.Shown(11, ResetRow(2), 49), "      that you have done to this point.  You may ");
    EXPECT_EQ(d.Shown(11, ResetRow(3), 49), "      want to save your work before proceeding.  ");
    EXPECT_EQ(Trimmed(d.Shown(11, ResetRow(5), 54)), "                     Reset?");
    EXPECT_EQ(d.Shown(11, ResetRow(7), 29), "                   Y or N => ");
    // The prompt fills screen columns 11 to 39, so the cursor waits just behind it, in the cell
    // where the answer is echoed.
    EXPECT_EQ(d.display.PresentedCursor().column, 40);
    EXPECT_EQ(d.display.PresentedCursor().row, ResetRow(7));
    EXPECT_TRUE(d.display.PresentedCursor().Visible());
}

}  // namespace
}  // namespace charvo
