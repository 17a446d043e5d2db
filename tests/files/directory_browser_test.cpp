/*
 * Checks the folder browser from the listing up to the keys and clicks a user gives it. The first
 * tests call the search, formatting and sorting functions directly on a FileListing, whose entries
 * count from 1. The others fill a temporary folder, run DirectoryCommand on a key script through
 * DialogRun and read the presented screen back with Highlighted and ListRow. Run gives false when
 * the script ends with the browser still open, which is how a test looks at the list in mid-use,
 * and true when the browser has returned.
 */
#include "files/directory_browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/dialog_run.h"
#include "support/doc_builder.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

namespace fs = std::filesystem;
using test::DialogRun;
using test::Doc;
using test::TempDir;

// First column of each entry in a list row. Entries are 12 cells wide, so 5 blank cells lie
// between neighbors: the first entry covers columns 13 to 24 and the next begins at 30.
constexpr int kSlotColumns[3] = {13, 30, 47};

// Files "F01.CVO" ... in the folder, each with its number as item 1's name.
void MakeFiles(const TempDir& dir, int count, const char* format = "F%02d.CVO") {
    for (int k = 1; k <= count; ++k) {
        char name[32];
        // The format must take exactly one int and give a name of at most 31 characters, or
        // snprintf cuts it off.
        std::snprintf(name, sizeof name, format, k);
        dir.Write(name, Doc::Empty().Name(1, "Item " + std::to_string(k)).Bytes());
    }
}

// A name in the 12-character form of the list: "F01" becomes "F01     .CVO". The base may have at
// most 8 characters, as the number of blanks is an unsigned difference.
std::string Entry(const std::string& base) {
    return base + std::string(8 - base.size(), ' ') + ".CVO";
}

// Where an entry stands on the screen: its text, the screen row from 6 to 14 and the slot from 0
// to 2. The default row and slot lie outside these ranges, so a Place made from a text alone
// equals no real position.
struct Place {
    std::string entry;
    int row = 0;
    int slot = -1;
    bool operator==(const Place&) const = default;
};

// Lets a failed EXPECT_EQ print the place in readable form instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << "'" << place.entry << "' row " << place.row << " slot " << place.slot;
}

// The highlighted entry as last presented; the list shows exactly one.
Place Highlighted(const DialogRun& d) {
    // Looks at the first cell of each of the 9 x 3 entries for the highlight's attribute. Unless
    // exactly one has it, the result carries the number found, such as "(2 highlights)", so the
    // comparison fails with a message that tells why.
    Place found;
    int count = 0;
    for (int row = 6; row <= 14; ++row)
        for (int slot = 0; slot < 3; ++slot)
            if (d.ShownAttr(kSlotColumns[slot], row) == 0x0E) {
                found = {d.Shown(kSlotColumns[slot], row, 12), row, slot};
                ++count;
            }
    return count == 1 ? found : Place{"(" + std::to_string(count) + " highlights)"};
}

// The three entries of a list row, as last presented.
std::string ListRow(const DialogRun& d, int row) {
    return d.Shown(13, row, 12) + "|" + d.Shown(30, row, 12) + "|" + d.Shown(47, row, 12);
}

// The expected counterpart of ListRow, built from names without their extension. An empty name
// stands for a slot without an entry, which shows as 12 blanks.
std::string Row(const std::string& a, const std::string& b, const std::string& c) {
    auto e = [](const std::string& s) { return s.empty() ? std::string(12, ' ') : Entry(s); };
    return e(a) + "|" + e(b) + "|" + e(c);
}

// --- The listing ----------------------------------------------------------

TEST(SearchDocumentsTest, ListsOnlyDocumentFilesInNameOrder) {
    // An entry needs the extension cvo in any case and a base of one to eight characters without a
    // blank or a further dot. A folder does not count whatever its name; a link counts only if it
    // leads to a file. "b.cvo" comes last because names are ordered by character code, with
    // capitals before small letters.
    TempDir dir;
    for (const char* name : {"b.cvo", "A.CVO", "C.Cvo", "D.TXT", "E.CVO.BAK", "G H.CVO", "I.J.CVO",
                             "NINECHARS.CVO", "EIGHTCHR.CVO", "CVO", ".HIDDEN.CVO", ".CVO"})
        dir.Write(name, "x");
    fs::create_directory(dir.path() / "FOLDER.CVO");
    // The link targets are relative, so they are looked up in the folder that holds the links.
    fs::create_symlink("A.CVO", dir.path() / "LINK.CVO");
    fs::create_symlink("MISSING.CVO", dir.path() / "DANGLING.CVO");
    FileListing list;
    ASSERT_EQ(SearchDocuments(dir.path(), list), SearchResult::Found);
    std::vector<std::string> names;
    for (int k = 1; k <= list.ListCount; ++k)
        names.push_back(list.FileList[k].str());
    EXPECT_EQ(names,
              (std::vector<std::string>{"A.CVO", "C.Cvo", "EIGHTCHR.CVO", "LINK.CVO", "b.cvo"}));
}

// Three digits with leading zeros make name order the same as number order, so D001 to D300 must
// stay and the last five go, in whatever order the file system lists them.
TEST(SearchDocumentsTest, KeepsTheFirst300) {
    TempDir dir;
    MakeFiles(dir, 305, "D%03d.CVO");
    FileListing list;
    ASSERT_EQ(SearchDocuments(dir.path(), list), SearchResult::Found);
    EXPECT_EQ(list.ListCount, 300);
    EXPECT_EQ(list.FileList[1], "D001.CVO");
    EXPECT_EQ(list.FileList[300], "D300.CVO");
}

// An existing folder without documents is told apart from a path that cannot be listed, be it
// missing or a plain file.
TEST(SearchDocumentsTest, NothingOrNoFolder) {
    TempDir dir;
    dir.Write("README", "x");
    FileListing list;
    EXPECT_EQ(SearchDocuments(dir.path(), list), SearchResult::NoneFound);
    EXPECT_EQ(list.ListCount, 0);
    EXPECT_EQ(SearchDocuments(dir.path() / "gone", list), SearchResult::Unreadable);
    EXPECT_EQ(SearchDocuments(dir.path() / "README", list), SearchResult::Unreadable);
}

// The base is filled up to 8 characters, the dot stands ninth and the extension is filled up to 3.
// A name without a dot gets none: "README" is followed by blanks only, while "X." keeps its dot in
// the ninth place.
TEST(FormatEntriesTest, TwelveCharacterForm) {
    FileListing list;
    const char* names[] = {"AB.CVO", "AB.C", "README", "ABCDEFGH.CVO", "X."};
    for (const char* name : names)
        list.FileList[++list.ListCount] = name;
    FormatEntries(list);
    EXPECT_EQ(list.FileList[1], "AB      .CVO");
    EXPECT_EQ(list.FileList[2], "AB      .C  ");
    EXPECT_EQ(list.FileList[3], "README      ");
    EXPECT_EQ(list.FileList[4], "ABCDEFGH.CVO");
    EXPECT_EQ(list.FileList[5], "X       .   ");
}

// --- Sorting ----------------------------------------------------------------

FileListing Listing(const std::vector<std::string>& names) {
    // The entries are put into the 12-character form before any sort, since the order depends on
    // the blanks: they make "AB" come before "ABC".
    FileListing list;
    for (const std::string& name : names)
        list.FileList[++list.ListCount] = name;
    FormatEntries(list);
    return list;
}

// Blanks are taken out again so that the expected lists can be written as plain file names.
std::vector<std::string> Names(const FileListing& list) {
    std::vector<std::string> names;
    for (int k = 1; k <= list.ListCount; ++k) {
        std::string name = list.FileList[k].str();
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        names.push_back(name);
    }
    return names;
}

TEST(SortTest, ByNameAndByExtension) {
    FileListing byName = Listing({"ABC.X", "B.AAA", "AB.X", "A.BBB", "README", "A1.CVO"});
    SortByName(byName);
    // A blank sorts before digits and letters: "A" before "A1", "AB" before "ABC".
    EXPECT_EQ(Names(byName),
              (std::vector<std::string>{"A.BBB", "A1.CVO", "AB.X", "ABC.X", "B.AAA", "README"}));

    // An entry without an extension comes first, as blanks sort before letters. Equal extensions
    // are ordered by name: AB.X ends up before ABC.X although it was listed after it.
    FileListing byExtension = Listing({"ABC.X", "B.AAA", "AB.X", "A.BBB", "README", "A1.CVO"});
    SortByExtension(byExtension);
    EXPECT_EQ(Names(byExtension),
              (std::vector<std::string>{"README", "B.AAA", "A.BBB", "A1.CVO", "AB.X", "ABC.X"}));
    // Every entry keeps its 12-character form.
    for (int k = 1; k <= byExtension.ListCount; ++k)
        EXPECT_EQ(byExtension.FileList[k].size(), 12u);
}

TEST(SortTest, ListSortAgreesWithAPlainSort) {
    // The fixed seed gives the same entries in each run, so a failure can be repeated.
    std::mt19937 random(8);
    auto randomEntry = [&] {
        std::string entry(12, ' ');
        // Seven characters to draw from, few enough to give entries that begin alike. 0xE0 is
        // there because std::string compares characters as unsigned: it must sort after "Z", which
        // a comparison of signed chars would get wrong.
        for (char& c : entry)
            c = "AB .Z9\xE0"[random() % 7];
        return entry;
    };
    // The sizes run from an empty list to a full one of 300. For size 0 the range given to
    // ListSort is 1 to 0, which must be taken as nothing to sort.
    for (int size : {0, 1, 2, 6, 7, 8, 13, 14, 50, 299, 300}) {
        for (const char* order : {"random", "sorted", "reversed", "few values"}) {
            std::vector<std::string> entries;
            entries.reserve(size);
            for (int i = 0; i < size; ++i)
                entries.push_back(randomEntry());
            // Only two different entries remain in this order, so the sort has to cope with long
            // runs of equal ones.
            if (std::string(order) == "few values")
                for (std::string& e : entries)
                    e = std::string(12, "AB"[random() % 2]);
            std::vector<std::string> expected = entries;
            std::sort(expected.begin(), expected.end());
            if (std::string(order) == "sorted") entries = expected;
            if (std::string(order) == "reversed")
                entries.assign(expected.rbegin(), expected.rend());

            FileTable table{};
            for (int i = 0; i < size; ++i)
                table[i + 1] = entries[static_cast<std::size_t>(i)];
            ListSort(table, 1, size);
            for (int i = 0; i < size; ++i)
                ASSERT_EQ(table[i + 1].str(), expected[static_cast<std::size_t>(i)])
                    << order << " size " << size << " at " << i + 1;
            // The entries on both sides of the sorted range must stay empty; a sort that runs over
            // either end would move text into them or lose an entry. A full list has no entry
            // after it to look at.
            EXPECT_TRUE(table[0].empty());
            if (size < kMaxListEntries) {
                EXPECT_TRUE(table[size + 1].empty());
            }
        }
    }
}

// --- The browser on the screen ------------------------------------------------

TEST(DirectoryBrowserTest, DrawsWindowListAndHighlight) {
    TempDir dir;
    MakeFiles(dir, 4);
    DialogRun d("", dir.path());
    ASSERT_FALSE(d.Run(DirectoryCommand));
    // The path of the temporary folder differs between machines, so the title is compared only if
    // it fits whole into columns 12 to 64, inside the frame.
    const std::string title = " DIRECTORY " + dir.path().string() + " ";
    if (title.size() <= 53) {
        EXPECT_EQ(d.Shown(12, 5, static_cast<int>(title.size())), title);
    }
    EXPECT_EQ(d.ShownAttr(10, 5), 0x60);
    EXPECT_EQ(d.Shown(11, 15, 53),
              " \x1B/\x1A/\x18/\x19/PgUp/PgDn \xCD\xCD\xCD\xCD F1 for Help \xCD\xCD\xCD\xCD ESC to "
              "Exit ");
    EXPECT_EQ(d.ShownAttr(11, 15), 0x60);
    EXPECT_EQ(ListRow(d, 6), Row("F01", "F02", "F03"));
    EXPECT_EQ(ListRow(d, 7), Row("F04", "", ""));
    EXPECT_EQ(Highlighted(d), (Place{Entry("F01"), 6, 0}));
    // An entry that is not highlighted and a blank part of the list share one attribute, so only
    // the highlighted entry stands out.
    EXPECT_EQ(d.ShownAttr(30, 6), 0x50);
    EXPECT_EQ(d.ShownAttr(20, 10), 0x50);
    EXPECT_FALSE(d.display.PresentedCursor().Visible());
}

// The path is cut at its front, so the end of the folder name stays readable. The tail has 31
// characters and must end at column 64: it begins at 65 - 31 = 34, and the frame's corner at
// column 65 is left whole.
TEST(DirectoryBrowserTest, LongFolderNameIsCutToFitTheFrame) {
    TempDir dir;
    const fs::path deep = dir.path() / std::string(30, 'a') / std::string(30, 'b');
    fs::create_directories(deep);
    DialogRun d("", deep);
    ASSERT_FALSE(d.Run(DirectoryCommand));
    const std::string tail = std::string(30, 'b') + " ";
    EXPECT_EQ(d.Shown(65 - static_cast<int>(tail.size()), 5, static_cast<int>(tail.size())), tail);
    EXPECT_EQ(d.Shown(12, 5, 14), " DIRECTORY ...");
    EXPECT_EQ(static_cast<int>(d.display.PresentedScreen().Char(65, 5)), 0xBB);
}

TEST(DirectoryBrowserTest, MovesInAShortList) {
    struct Case {
        const char* keys;
        Place highlight;
    };
    // Four files make a full row and a second row with F04 alone. Left and Right run on from row
    // to row, so Left from F04 gives F03, and both stop at the ends of the list. Down does nothing
    // from the second slot, because there is no entry below it.
    const Case cases[] = {
        {"", {Entry("F01"), 6, 0}},
        {"<Right><Right><Right>", {Entry("F04"), 7, 0}},
        {"<Right><Right><Right><Right>", {Entry("F04"), 7, 0}},
        {"<Right><Down>", {Entry("F02"), 6, 1}},  // nothing below the second
        {"<Down>", {Entry("F04"), 7, 0}},
        {"<Down><Down>", {Entry("F04"), 7, 0}},
        {"<Down><Up>", {Entry("F01"), 6, 0}},
        {"<Down><Left>", {Entry("F03"), 6, 2}},
        {"<Left><Up>", {Entry("F01"), 6, 0}},
        {"<PgDn>", {Entry("F04"), 7, 0}},
        {"<PgDn><PgUp>", {Entry("F01"), 6, 0}},
        {"x<Home><F10>", {Entry("F01"), 6, 0}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeFiles(dir, 4);
        DialogRun d(c.keys, dir.path());
        ASSERT_FALSE(d.Run(DirectoryCommand)) << c.keys;
        EXPECT_EQ(Highlighted(d), c.highlight) << c.keys;
        EXPECT_EQ(ListRow(d, 6), Row("F01", "F02", "F03")) << c.keys;
    }
}

TEST(DirectoryBrowserTest, ScrollsALongList) {
    struct Case {
        int files;
        std::string keys;
        Place highlight;
        int row;  // a list row to check
        std::string shown;
    };
    // Eight steps lead from the bottom row 14 to the top row 6 without scrolling; a ninth Up
    // brings in the row above.
    const std::string up8 = "<Up><Up><Up><Up><Up><Up><Up><Up>";
    // Thirty files make ten rows, of which nine fit, so the list can scroll by one row. The first
    // PgDn only moves to the bottom row, F25; Down from there scrolls and gives F28. In the last
    // case row 14 receives F28 and F29 but no third entry, so the highlight stays on F27, which
    // has moved up to row 13.
    const Case cases[] = {
        {30, "<PgDn>", {Entry("F25"), 14, 0}, 6, Row("F01", "F02", "F03")},
        {30, "<PgDn><Down>", {Entry("F28"), 14, 0}, 14, Row("F28", "F29", "F30")},
        {30, "<PgDn><Down>", {Entry("F28"), 14, 0}, 6, Row("F04", "F05", "F06")},
        {30, "<PgDn><Down><Down><Down>", {Entry("F28"), 14, 0}, 13, Row("F25", "F26", "F27")},
        {30,
         "<PgDn><Down><Right><Right><Right>",
         {Entry("F30"), 14, 2},
         14,
         Row("F28", "F29", "F30")},
        {30, "<PgDn><Right><Right><Right>", {Entry("F28"), 14, 0}, 13, Row("F25", "F26", "F27")},
        {30, "<PgDn><Down>" + up8, {Entry("F04"), 6, 0}, 6, Row("F04", "F05", "F06")},
        {30, "<PgDn><Down>" + up8 + "<Up>", {Entry("F01"), 6, 0}, 14, Row("F25", "F26", "F27")},
        {30, "<PgDn><Down>" + up8 + "<Left>", {Entry("F03"), 6, 2}, 7, Row("F04", "F05", "F06")},
        {30, "<PgDn><PgDn><PgUp>", {Entry("F04"), 6, 0}, 6, Row("F04", "F05", "F06")},
        // The line that comes in is shorter: the highlight keeps its entry.
        {29, "<PgDn><Right><Right><Down>", {Entry("F27"), 13, 2}, 14, Row("F28", "F29", "")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeFiles(dir, c.files);
        DialogRun d(c.keys, dir.path());
        ASSERT_FALSE(d.Run(DirectoryCommand)) << c.keys;
        EXPECT_EQ(Highlighted(d), c.highlight) << c.keys;
        EXPECT_EQ(ListRow(d, c.row), c.shown) << c.keys << " row " << c.row;
    }
}

TEST(DirectoryBrowserTest, SortKeysRedrawFromTheTop) {
    struct Case {
        const char* keys;
        std::string first;
        std::string row;
    };
    // By extension "CVO" sorts before "cvo"; by name "A" before "C" before "b".
    const std::string byExtension = "C       .CVO|b       .CVO|A       .cvo";
    const std::string byName = "A       .cvo|C       .CVO|b       .CVO";
    // The list opens in name order, so the cases for F sort by extension first; otherwise they
    // would pass even if F did nothing. The Right before a sort shows that the highlight goes back
    // to the first entry.
    const Case cases[] = {
        {"<Right>e", "C", byExtension},
        {"<Right>E", "C", byExtension},
        {"e<Right>f", "A", byName},
        {"eF", "A", byName},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The content is no document, which does not matter here: the files are listed but not
        // opened.
        dir.Write("b.CVO", "x");
        dir.Write("A.cvo", "x");
        dir.Write("C.CVO", "x");
        DialogRun d(c.keys, dir.path());
        ASSERT_FALSE(d.Run(DirectoryCommand)) << c.keys;
        EXPECT_EQ(ListRow(d, 6), c.row) << c.keys;
        EXPECT_EQ(Highlighted(d).row, 6) << c.keys;
        EXPECT_EQ(Highlighted(d).slot, 0) << c.keys;
        EXPECT_EQ(Highlighted(d).entry.substr(0, 1), c.first) << c.keys;
    }
}

TEST(DirectoryBrowserTest, EnterOrGGetsTheHighlightedFile) {
    for (const char* key : {"<Enter>", "g", "G"}) {
        TempDir dir;
        MakeFiles(dir, 4);
        // Right moves to F02, the key under test hands it to Get, and "y" answers the question Get
        // asks before it loads. The item name then proves that this file was read and not the
        // first one.
        DialogRun d(std::string("<Right>") + key + "y", dir.path());
        ASSERT_TRUE(d.Run(DirectoryCommand)) << key;
        EXPECT_EQ(d.LastKey(), 'Y') << key;
        EXPECT_EQ(d.p().doc[slots::ItemName(1)], "Item 2") << key;
        EXPECT_EQ(d.p().run.CurrentFileName, "F02.CVO") << key;
        EXPECT_EQ(d.p().files.WorkFileName, "F02.CVO") << key;
        // The Get window asked first, without its name field.
        EXPECT_TRUE(d.EverShown(4, "  Get: F02.CVO")) << key;
        EXPECT_FALSE(d.EverShown(8, "Enter file name")) << key;
        EXPECT_EQ(d.p().windows.FrameLevel, 1);
    }
}

TEST(DirectoryBrowserTest, AClickHighlightsAnEntry) {
    struct Case {
        int files;
        std::string clicks;
        Place highlight;
    };
    // Clicks count columns and rows from 0, the screen from 1: "31,7" is column 32, row 8, in the
    // second slot (30 to 41) of the third list row, which is F08. After the list has scrolled by
    // one row, "47,5" is row 6, slot 2 and gives F06 instead of F03. A click on no entry leaves
    // the highlight where it was.
    const Case cases[] = {
        {29, "<Click 31,7>", {Entry("F08"), 8, 1}},
        {29, "<Click 47,13><Click 13,6>", {Entry("F04"), 7, 0}},
        {29, "<PgDn><Down><Click 47,5>", {Entry("F06"), 6, 2}},
        {29, "<PgDn><Down><Right><Click 12,9>", {Entry("F16"), 10, 0}},
        // Down to the short last row from a slot it does not have.
        {29, "<PgDn><Down><Up><Right><Right><Click 31,13>", {Entry("F29"), 14, 1}},
        // No entry there: past the last, between the slots, outside the rows.
        {29, "<PgDn><Down><Click 47,13>", {Entry("F28"), 14, 0}},
        {29, "<Click 27,6>", {Entry("F01"), 6, 0}},
        {29, "<Click 13,4><Click 13,14>", {Entry("F01"), 6, 0}},
        {5, "<Click 46,6>", {Entry("F01"), 6, 0}},
        {29, "<Wheel down><Wheel down><Wheel up><S-Wheel down>", {Entry("F28"), 14, 0}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeFiles(dir, c.files);
        DialogRun d(c.clicks, dir.path());
        ASSERT_FALSE(d.Run(DirectoryCommand)) << c.clicks;
        EXPECT_EQ(Highlighted(d), c.highlight) << c.clicks;
    }
}

TEST(DirectoryBrowserTest, ADoubleClickGetsTheEntry) {
    TempDir dir;
    MakeFiles(dir, 4);
    // The click falls on column 49, row 6, the third entry. It does the work of both highlighting
    // and Enter, so the next key already answers Get's question.
    DialogRun d("<DoubleClick 48,5>y", dir.path());
    ASSERT_TRUE(d.Run(DirectoryCommand));
    EXPECT_EQ(d.LastKey(), 'Y');
    EXPECT_EQ(d.p().run.CurrentFileName, "F03.CVO");
}

TEST(DirectoryBrowserTest, EscChoosesNothingAndLeavesLastKey) {
    TempDir dir;
    MakeFiles(dir, 4);
    DialogRun d("<Right><Esc>", dir.path());
    // LastKey is set to Enter's code beforehand: if the browser let its own Esc through, the 13
    // would be gone afterwards.
    d.p().flags.LastKey = KeyEvent{false, 13};
    const TextScreen before = d.p().console.screen;
    ASSERT_TRUE(d.Run(DirectoryCommand));
    EXPECT_EQ(d.p().flags.LastKey, (KeyEvent{false, 13}));
    EXPECT_EQ(d.p().doc[slots::ItemName(1)], "");
    EXPECT_TRUE(d.p().run.CurrentFileName.empty());
    EXPECT_EQ(d.p().windows.FrameLevel, 1);
    EXPECT_TRUE(d.p().console.screen == before);
}

TEST(DirectoryBrowserTest, DeclinedDeleteKeepsTheFile) {
    // Only Y deletes; the other answers tried here, Enter among them, count as no.
    for (const char* answer : {"n", "x", "<Enter>", "<F1>"}) {
        TempDir dir;
        MakeFiles(dir, 4);
        DialogRun d(std::string("<Right>d") + answer, dir.path());
        ASSERT_FALSE(d.Run(DirectoryCommand)) << answer;
        EXPECT_TRUE(d.EverShown(8, " FILE DELETE! ")) << answer;
        EXPECT_TRUE(d.EverShown(9, "You are about to delete the following file:")) << answer;
        EXPECT_TRUE(d.EverShown(10, "\"F02.CVO\"")) << answer;
        // The result is shown only during a pause before the list returns, so it is looked for in
        // all the screens presented, not in the last one. The clock check below makes sure that
        // the pause lasts at least a second.
        EXPECT_TRUE(d.EverShown(11, "Are you sure? (Y/N) => F02.CVO - KEPT")) << answer;
        EXPECT_TRUE(fs::exists(dir.path() / "F02.CVO")) << answer;
        EXPECT_EQ(ListRow(d, 6), Row("F01", "F02", "F03")) << answer;
        EXPECT_EQ(Highlighted(d), (Place{Entry("F02"), 6, 1})) << answer;
        EXPECT_EQ(d.display.ClockMs() >= 1000, true) << answer;
        EXPECT_EQ(d.p().windows.FrameLevel, 2) << answer;  // only the directory window
    }
}

TEST(DirectoryBrowserTest, ConfirmedDeleteRemovesFileAndEntry) {
    for (const char* answer : {"y", "Y"}) {
        TempDir dir;
        MakeFiles(dir, 4);
        DialogRun d(std::string("<Right><Right>d") + answer, dir.path());
        ASSERT_FALSE(d.Run(DirectoryCommand)) << answer;
        EXPECT_TRUE(d.EverShown(11, "Are you sure? (Y/N) => F03.CVO - DELETED")) << answer;
        EXPECT_FALSE(fs::exists(dir.path() / "F03.CVO")) << answer;
        // The entries behind the deleted one move up: F04 takes the place of F03 and the second
        // row becomes blank. The highlight goes back to the first entry, unlike after a declined
        // delete.
        EXPECT_EQ(ListRow(d, 6), Row("F01", "F02", "F04")) << answer;
        EXPECT_EQ(ListRow(d, 7), Row("", "", "")) << answer;
        EXPECT_EQ(Highlighted(d), (Place{Entry("F01"), 6, 0})) << answer;
        EXPECT_GE(d.display.ClockMs(), 1000);
    }
}

TEST(DirectoryBrowserTest, DeletingTheLastFileLeavesAnEmptyList) {
    TempDir dir;
    dir.Write("ONLY.CVO", "x");
    // With the list empty, the arrows and the second "d" must do nothing. If that "d" opened the
    // delete question, it would take the Enter as its answer and the Get window checked below
    // would not appear.
    DialogRun d("dy<Down><Right><Left><Up>d<Enter>k", dir.path());
    ASSERT_TRUE(d.Run(DirectoryCommand));
    EXPECT_FALSE(fs::exists(dir.path() / "ONLY.CVO"));
    EXPECT_TRUE(d.EverShown(11, "ONLY.CVO - DELETED"));
    // Enter on the empty list hands an empty name to Get.
    EXPECT_TRUE(d.EverShown(4, "  Get:       "));
    EXPECT_TRUE(d.EverShown(6, "That file does not exist!"));
    // The script has no Esc, so the 27 does not come from a key typed here; it is what LastKey
    // holds once Get has failed.
    EXPECT_EQ(d.LastKey(), 27);
    EXPECT_EQ(d.p().windows.FrameLevel, 1);
}

TEST(DirectoryBrowserTest, HelpWindowTakesOneKey) {
    TempDir dir;
    MakeFiles(dir, 4);
    DialogRun d("<F1><Esc><Right>", dir.path());
    ASSERT_FALSE(d.Run(DirectoryCommand));
    EXPECT_TRUE(d.EverShown(7, " Directory Help "));
    EXPECT_TRUE(d.EverShown(8, " Use \x1B/\x1A/\x18/\x19/PgUp/PgDn to HiLit file."));
    EXPECT_TRUE(d.EverShown(9, " F - sort directory by FileName."));
    EXPECT_TRUE(d.EverShown(10, " E - sort directory by Extension."));
    EXPECT_TRUE(d.EverShown(11, " G (or ENTER) -  \"GET\" HiLited file."));
    EXPECT_TRUE(d.EverShown(12, " D - Delete HiLited file."));
    EXPECT_TRUE(d.EverShown(13, " Hit any key to return to Directory."));
    // Esc closed only the help; the browser took the next key.
    EXPECT_EQ(Highlighted(d), (Place{Entry("F02"), 6, 1}));
    EXPECT_EQ(d.p().windows.FrameLevel, 2);
}

TEST(DirectoryBrowserTest, NothingToListWaitsForEsc) {
    struct Case {
        const char* what;
        bool folderExists;
        const char* message;
    };
    const Case cases[] = {
        {"no documents", true, "File '*.cvo' not found."},
        {"no folder", false, "This directory could not be read!"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("NOTES.TXT", "x");
        // Five keys are given and all must be read: the first four have no effect, and only Esc
        // closes the window. In the second case the folder does not exist at all.
        DialogRun d("x<Enter>g<F1><Esc>", c.folderExists ? dir.path() : dir.path() / "gone");
        d.p().flags.LastKey = KeyEvent{false, 13};
        ASSERT_TRUE(d.Run(DirectoryCommand)) << c.what;
        EXPECT_EQ(d.display.KeysRead(), 5u) << c.what;
        EXPECT_EQ(d.Shown(11, 6, 40).substr(0, std::string(c.message).size()), c.message) << c.what;
        EXPECT_EQ(d.Shown(11, 9, 22), "         Press ESC ...") << c.what;
        // Neither Enter nor "g" may open the Get window while there is nothing to get.
        EXPECT_FALSE(d.EverShown(3, " GET ")) << c.what;
        EXPECT_EQ(d.p().flags.LastKey, (KeyEvent{false, 13})) << c.what;
        EXPECT_EQ(d.p().windows.FrameLevel, 1) << c.what;
    }
}

}  // namespace
}  // namespace charvo
