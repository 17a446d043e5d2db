/*
 * Checks the document's text store: 885 elements numbered in save order and spread over five
 * tables of fixed-width strings. One fixture overwrites the store and the run state, resets them,
 * and compares the result with the defaults, once by store number and once through the named
 * slots. The store order tests set table elements directly and read them by number, or the other
 * way round, to pin down the table boundaries and widths. The last tests cover PString, the string
 * with a fixed capacity that the slots are made of.
 */
#include "document/chart_document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace charvo {
namespace {

// The reset is run on a document full of other text, since on a fresh one a default that happens
// to match the initial state could be missed.
class ResetDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Dirty every slot and the run state first, so each default must be written.
        for (int k = 1; k <= kStoreLines; ++k)
            SetStoreText(doc, k, "#########################");
        // Each of these differs from the start value expected after the reset, so a field that is
        // skipped fails the test.
        run.CurrentFileName = "SALES.CVO";
        run.ScrollOffset = 17;
        run.FormItem = 9;
        run.FormColumn = 4;
        run.FormRow = 12;
        run.PrintMode = '3';
        ResetDocument(doc, run);
    }
    ChartDocument doc;
    DocumentRunState run;
};

// Single digits are padded with a blank to two characters. The sequence restarts after 15, so item
// 46 has 45 % 15 + 1 = 1 and item 60 has 59 % 15 + 1 = 15.
TEST_F(ResetDocumentTest, ItemColoursRepeatOneToFifteenRightAligned) {
    EXPECT_EQ(doc[slots::ItemColor(1)].view(), " 1");
    EXPECT_EQ(doc[slots::ItemColor(9)].view(), " 9");
    EXPECT_EQ(doc[slots::ItemColor(10)].view(), "10");
    EXPECT_EQ(doc[slots::ItemColor(15)].view(), "15");
    EXPECT_EQ(doc[slots::ItemColor(16)].view(), " 1");
    EXPECT_EQ(doc[slots::ItemColor(46)].view(), " 1");
    EXPECT_EQ(doc[slots::ItemColor(60)].view(), "15");
}

TEST_F(ResetDocumentTest, EverySlotHasItsDefault) {
    // The whole store, table by table, against the defaults as documented:
    // by store number on purpose, as the save file lists them.
    auto expected = [](int k) -> std::string {
        // The bounds are inclusive and tested in rising order; each line relies on the ones before
        // it having returned, so they cannot be reordered.
        if (k <= 134) return "0";
        if (k <= 138) return "3";
        if (k == 139) return "N";
        if (k == 140) return "S";
        if (k <= 154) return "1";
        if (k <= 169) {
            // Elements 155 to 169 are five chart lines of three fields each. Field 0 is the "Y" or
            // "N" flag: 155, 158 and 161 are "Y", 164 and 167 are "N".
            const int field = (k - 155) % 3;
            if (field == 0) return k < 164 ? "Y" : "N";
            return field == 1 ? "1" : "0";
        }
        if (k == 170) return "A";
        if (k <= 230) {  // Slot2[1..60]
            // Element 171 gives colour 1, 185 gives 15 and 186 starts again at 1.
            const int colour = (k - 171) % 15 + 1;
            return colour < 10 ? " " + std::to_string(colour) : std::to_string(colour);
        }
        if (k <= 290) return "1";
        if (k <= 369) return "15";
        if (k == 370) return "0";
        if (k <= 400) return "";  // note positions, pie centres
        if (k <= 406) {
            static const char* const kRooms[] = {"45", "45", "60", "70", "60", "100"};
            return kRooms[k - 401];
        }
        if (k <= 442) return "";  // note lines
        // 443 to 862 are 420 elements: 6 sets of 60 values, then 60 item names.
        if (k <= 862) return "";  // values and item names
        // 863 to 868 become "Label #1" to "Label #6", eight characters in a slot that holds nine.
        if (k <= 868) return "Label #" + std::to_string(k - 862);
        if (k <= 871) return "0";
        // 872 to 885 are 14 elements, 5 titles and 9 notes.
        return "";  // titles and notes
    };
    for (int k = 1; k <= kStoreLines; ++k)
        EXPECT_EQ(StoreText(doc, k), expected(k)) << "k=" << k;
}

// Ties the named slots to the numbered defaults: a name that points to the wrong element usually
// meets a different default here.
TEST_F(ResetDocumentTest, NamedSlotsHoldTheirDefaults) {
    EXPECT_EQ(doc[slots::LineExists(ChartLine::Outline)].view(), "Y");
    EXPECT_EQ(doc[slots::LineExists(ChartLine::YAxis)].view(), "Y");
    EXPECT_EQ(doc[slots::LineExists(ChartLine::HorizontalGrid)].view(), "N");
    EXPECT_EQ(doc[slots::LineStyle(ChartLine::VerticalGrid)].view(), "0");
    EXPECT_EQ(doc[slots::ChartTypeLetter].view(), "A");
    EXPECT_EQ(doc[slots::RoomSize(Room::Top)].view(), "45");
    EXPECT_EQ(doc[slots::PieSize].view(), "100");
    EXPECT_EQ(doc[slots::SetLabel(1)].view(), "Label #1");
    EXPECT_EQ(doc[slots::SetLabel(6)].view(), "Label #6");
    EXPECT_TRUE(doc[slots::Value(1, 1)].empty());
    EXPECT_TRUE(doc[slots::ItemName(60)].empty());
    EXPECT_TRUE(doc[slots::NoteText(9)].empty());
}

TEST_F(ResetDocumentTest, RunStateBackToStartValues) {
    EXPECT_TRUE(run.CurrentFileName.empty());
    EXPECT_EQ(run.ScrollOffset, 0);
    EXPECT_EQ(run.FormItem, 1);
    EXPECT_EQ(run.FormColumn, 1);
    EXPECT_EQ(run.FormRow, 6);
    EXPECT_EQ(run.PrintMode, '1');
}

// The store order's own tests: table indices and store numbers side by
// side, as they are what is checked here.
TEST(StoreOrderTest, ElementsMapOntoTablesInSaveOrder) {
    // Only the first and last element of each table are filled, as an error in a table's offset or
    // size shows at its edges. The sizes 170, 200, 72, 429 and 14 add up to the last store numbers
    // 170, 370, 442, 871 and 885.
    ChartDocument doc;
    doc.Slot1[1] = "a";
    doc.Slot1[170] = "b";
    doc.Slot2[1] = "c";
    doc.Slot2[200] = "d";
    doc.Slot3[1] = "e";
    doc.Slot3[72] = "f";
    doc.Slot9[1] = "g";
    doc.Slot9[429] = "h";
    doc.Slot40[1] = "i";
    doc.Slot40[14] = "j";
    const std::pair<int, const char*> cases[] = {{1, "a"},   {170, "b"}, {171, "c"}, {370, "d"},
                                                 {371, "e"}, {442, "f"}, {443, "g"}, {871, "h"},
                                                 {872, "i"}, {885, "j"}};
    for (const auto& [k, text] : cases)
        EXPECT_EQ(StoreText(doc, k), text) << "k=" << k;
}

TEST(StoreOrderTest, WidthsFollowTheTables) {
    const std::pair<int, int> cases[] = {{1, 1},   {170, 1}, {171, 2}, {370, 2},  {371, 3},
                                         {442, 3}, {443, 9}, {871, 9}, {872, 40}, {885, 40}};
    for (const auto& [k, width] : cases)
        EXPECT_EQ(StoreSlot(k).Width(), width) << "k=" << k;
}

TEST(StoreOrderTest, SetStoreTextWritesTheRightSlotCutToItsWidth) {
    ChartDocument doc;
    // Element 170 is the last one before 171, in another table. It is filled so that a write
    // running backwards or to the wrong table would be seen.
    doc.Slot1[170] = "A";
    SetStoreText(doc, 171, "12345");
    SetStoreText(doc, 443, "123456789012");
    SetStoreText(doc, 885, "note fourteen");
    EXPECT_EQ(doc.Slot2[1].view(), "12");
    EXPECT_EQ(doc.Slot9[1].view(), "123456789");
    EXPECT_EQ(doc.Slot40[14].view(), "note fourteen");
    // Nothing spills into the neighbours.
    EXPECT_EQ(doc.Slot1[170].view(), "A");
    EXPECT_TRUE(doc.Slot2[2].empty());
    EXPECT_TRUE(doc.Slot9[2].empty());
    // An empty text is a real write that clears the slot, not a request to leave it alone.
    SetStoreText(doc, 171, "");
    EXPECT_TRUE(doc.Slot2[1].empty());
}

TEST(StoreOrderTest, OutOfRangeElementThrows) {
    ChartDocument doc;
    for (int k : {0, -1, 886, 100000}) {
        // The exception may come from StoreSlot or from Width; the test accepts either.
        EXPECT_THROW(StoreSlot(k).Width(), std::out_of_range) << "k=" << k;
        EXPECT_THROW(StoreText(doc, k), std::out_of_range) << "k=" << k;
        EXPECT_THROW(SetStoreText(doc, k, "x"), std::out_of_range) << "k=" << k;
    }
    // The tables check their own index too: 430 is one past the end, and 0 is refused because they
    // count from 1.
    EXPECT_THROW(doc.Slot9[430], std::out_of_range);
    EXPECT_THROW(doc.Slot1[0], std::out_of_range);
}

TEST(PStringTest, CutsToCapacityAndAssignsFromItself) {
    PString<9> s("123456789012");
    EXPECT_EQ(s.view(), "123456789");
    // The source view points into the string being written, so the ranges overlap and the
    // assignment must cope with that while shifting the text.
    s.Assign(s.view().substr(3));
    EXPECT_EQ(s.view(), "456789");
    s = s.view();
    EXPECT_EQ(s.view(), "456789");
    EXPECT_TRUE(s.Append('0'));
    EXPECT_TRUE(s.Append('1'));
    EXPECT_TRUE(s.Append('2'));
    // Six characters plus three fill the capacity of nine. A further Append reports false and
    // leaves the text unchanged.
    EXPECT_FALSE(s.Append('3'));
    EXPECT_EQ(s.view(), "456789012");
    PString<2> narrow;
    narrow = s;  // a wider text is cut on the way in
    EXPECT_EQ(narrow.view(), "45");
}

TEST(PStringTest, HoldsAnyByteIncludingNul) {
    // The length 3 is needed: built from the literal alone, the string would end at the leading
    // NUL and be empty.
    const std::string bytes("\0\x1A\xFF", 3);
    PString<3> s(bytes);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.view(), bytes);
}

}  // namespace
}  // namespace charvo
