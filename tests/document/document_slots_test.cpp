// The named slots against the documented layout of the five tables, and the
// chart types against what their letters imply.
#include "document/document_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "document/chart_document.h"
#include "document/chart_type.h"

namespace charvo {
namespace {

// The rows mostly take the first or last member of a group, which checks both its start and its
// spacing. ItemNameFont(60) at 60 and ItemNameSize(1) at 61, for instance, show that two blocks of
// sixty meet without a gap.
TEST(DocumentSlotsTest, NamesLandOnTheDocumentedTableAndIndex) {
    using T = SlotTable;
    // The named slot is what the helper computes and the stored one is the literal table and
    // index. Keep the literals as plain numbers: deriving them from the helpers would make the
    // comparison empty.
    struct Case {
        SlotRef named;
        SlotRef stored;
        const char* what;
    };
    // Groups are spaced differently. In Slot1 a chart line takes three slots from 155, so the Y
    // axis thickness is 155 + 2 * 3 + 1 = 162. In Slot3 a note position takes two slots, so note 9
    // x is 8 * 2 + 1 = 17, and a note line takes four from 37, so the last one ends at 36 + 9 * 4
    // = 72. A value lies at (set - 1) * 60 + item, so set 6 item 60 is 360 and the names follow at
    // 361.
    const Case cases[] = {
        {slots::ItemNameFont(60), {T::Slot1, 60}, "font of item 60"},
        {slots::ItemNameSize(1), {T::Slot1, 61}, "size of item 1"},
        {slots::TitleFont(Title::YAxis), {T::Slot1, 125}, "Yaxis title font"},
        {slots::NoteFont(9), {T::Slot1, 134}, "note 9 font"},
        {slots::AnnotationMode(Annotation::Values), {T::Slot1, 135}, "values annotation"},
        {slots::AnnotationMode(Annotation::PieLabels), {T::Slot1, 138}, "pie labels"},
        {slots::PieRelationship, {T::Slot1, 139}, "relationship"},
        {slots::PieNamePlacement, {T::Slot1, 140}, "side or bottom"},
        {slots::TitleSize(Title::First), {T::Slot1, 141}, "first title size"},
        {slots::NoteSize(9), {T::Slot1, 154}, "note 9 size"},
        {slots::LineExists(ChartLine::Outline), {T::Slot1, 155}, "outline exists"},
        {slots::LineThickness(ChartLine::YAxis), {T::Slot1, 162}, "Y axis thickness"},
        {slots::LineStyle(ChartLine::VerticalGrid), {T::Slot1, 169}, "vertical grid style"},
        {slots::ChartTypeLetter, {T::Slot1, 170}, "chart type"},
        {slots::ItemColor(60), {T::Slot2, 60}, "colour 60"},
        {slots::ItemPattern(1), {T::Slot2, 61}, "pattern 1"},
        {slots::ItemTextColor(60), {T::Slot2, 180}, "text colour 60"},
        {slots::TitleColor(Title::First), {T::Slot2, 181}, "first title colour"},
        {slots::NoteColor(9), {T::Slot2, 194}, "note 9 colour"},
        {slots::LineColor(ChartLine::Outline), {T::Slot2, 195}, "outline colour"},
        {slots::LineColor(ChartLine::VerticalGrid), {T::Slot2, 199}, "vertical grid colour"},
        {slots::BackgroundColor, {T::Slot2, 200}, "background"},
        {slots::NoteX(9), {T::Slot3, 17}, "note 9 x"},
        {slots::NoteY(1), {T::Slot3, 2}, "note 1 y"},
        {slots::PieCentreX(1), {T::Slot3, 19}, "pie 1 centre x"},
        {slots::PieCentreY(6), {T::Slot3, 30}, "pie 6 centre y"},
        {slots::RoomSize(Room::Top), {T::Slot3, 31}, "room top"},
        {slots::RoomSize(Room::Right), {T::Slot3, 34}, "room right"},
        {slots::PlatformDepth, {T::Slot3, 35}, "platform depth"},
        {slots::PieSize, {T::Slot3, 36}, "pie size"},
        {slots::NoteLine(1, NoteLinePoint::X1), {T::Slot3, 37}, "note 1 line x1"},
        {slots::NoteLine(9, NoteLinePoint::Y2), {T::Slot3, 72}, "note 9 line y2"},
        {slots::Value(1, 1), {T::Slot9, 1}, "set 1 item 1"},
        {slots::Value(6, 60), {T::Slot9, 360}, "set 6 item 60"},
        {slots::ItemName(1), {T::Slot9, 361}, "name 1"},
        {slots::SetLabel(6), {T::Slot9, 426}, "label 6"},
        {slots::StepSize, {T::Slot9, 427}, "step"},
        {slots::HighLimit, {T::Slot9, 429}, "high"},
        {slots::TitleText(Title::YAxis), {T::Slot40, 5}, "Yaxis title"},
        {slots::NoteText(9), {T::Slot40, 14}, "note 9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.named, c.stored) << c.what;
    // Item 60 is the critical one: set 4 item 60 is index 240, and 240 / 60 + 1 would give set 5.
    // The index has to be lowered by one before the division.
    EXPECT_EQ(slots::SetOfValue(slots::Value(4, 60)), 4);
    EXPECT_EQ(slots::SetOfValue(slots::Value(1, 1)), 1);
}

// Writes through a named slot and reads through the element number, so both ways of addressing
// must agree on the same text.
TEST(DocumentSlotsTest, StoreOrderAndAnySlotReachTheSameText) {
    ChartDocument doc;
    doc.Store(slots::NoteLine(2, NoteLinePoint::X2), "123");
    doc.Store(slots::TitleText(Title::First), std::string(50, 'x'));  // cut to 40
    // Slot3 starts at element 371, so 371 + 42 = 413 is Slot3[43]: note 1 takes 37 to 40, note 2
    // starts at 41, and X2 is its third point.
    EXPECT_EQ(StoreSlot(371 + 42), SlotRef(slots::NoteLine(2, NoteLinePoint::X2)));
    EXPECT_EQ(StoreText(doc, 371 + 42), "123");
    EXPECT_EQ(doc[slots::TitleText(Title::First)].size(), 40u);
    EXPECT_EQ(StoreSlot(885).Width(), 40);
    EXPECT_EQ(TableSize(SlotTable::Slot3), 72);
}

TEST(DocumentSlotsTest, ModeAndExistTextsAsTheMenusStoreThem) {
    EXPECT_EQ(ReadAnnotationMode("2"), AnnotationMode::Internal);
    EXPECT_EQ(ReadAnnotationMode("4"), AnnotationMode::Both);
    // An unknown digit and an empty slot both read as "do not display", so reading a mode yields a
    // usable value even from odd text.
    EXPECT_EQ(ReadAnnotationMode("7"), AnnotationMode::DoNotDisplay);
    EXPECT_EQ(ReadAnnotationMode(""), AnnotationMode::DoNotDisplay);
    EXPECT_TRUE(Inside(AnnotationMode::Both) && Outside(AnnotationMode::Both));
    EXPECT_FALSE(Inside(AnnotationMode::External));
    EXPECT_EQ(AnnotationModeText(AnnotationMode::External), "3");
    EXPECT_EQ(ReadExistFlag("y"), ExistFlag::Yes);
    EXPECT_EQ(ReadExistFlag("n"), ExistFlag::No);
    // Empty or unknown text is Unset, a state kept apart from an explicit No. Small letters count
    // as Yes and No.
    EXPECT_EQ(ReadExistFlag(""), ExistFlag::Unset);
    EXPECT_EQ(ReadExistFlag("x"), ExistFlag::Unset);
}

// Collects the letters that have each trait into strings, so a failure shows the whole set at
// once. The sets overlap: H is stacked, 3-D and horizontal, while M is stacked, a line chart and
// 3-D.
TEST(ChartTypeTest, LettersImplyTheirKind) {
    std::string stacked, lines, threeD, horizontal;
    for (char letter = 'A'; letter <= 'M'; ++letter) {
        // The optional is dereferenced without a check, which holds because A to M are all valid
        // letters. Widening the loop past M would dereference an empty optional.
        const ChartTypeTraits& t = TraitsOf(*ChartTypeFromLetter(letter));
        if (t.stacked) stacked += letter;
        if (t.line) lines += letter;
        if (t.threeD) threeD += letter;
        if (t.renderer == ChartRenderer::Horizontal) horizontal += letter;
        EXPECT_EQ(t.menuItem[0], letter);
        // The letter goes to its menu item and back, so the menu order and the type letters cannot
        // drift apart unnoticed.
        EXPECT_EQ(ChartTypeOfMenuItem(MenuItemOfLetter(letter)), ChartType(letter));
    }
    EXPECT_EQ(stacked, "BDFHLM");
    EXPECT_EQ(lines, "JKLM");
    EXPECT_EQ(threeD, "CDGHKM");
    EXPECT_EQ(horizontal, "EFGH");
    EXPECT_EQ(TraitsOf(ChartType::Pie).renderer, ChartRenderer::Pie);
    // N is the first letter past the last type, and small letters are not folded to capitals.
    EXPECT_FALSE(ChartTypeFromLetter('N'));
    EXPECT_FALSE(ChartTypeFromLetter('a'));
    // 0 stands for "no menu item" when the letter is no chart type.
    EXPECT_EQ(MenuItemOfLetter('Z'), 0);
}

}  // namespace
}  // namespace charvo
