// Every element of the chart document by what it means. This is the one
// place that knows in which of the five tables, and at which index, each
// element is stored; the rest of the program names slots through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace charvo {

struct ChartDocument;

enum class SlotTable : std::uint8_t { Slot1, Slot2, Slot3, Slot9, Slot40 };

// An element of any table: its table and its 1-based index there. Its width
// is known only when the program runs, as the Multiple Entry forms, the input
// areas and the save order need it.
struct SlotRef {
    SlotTable table = SlotTable::Slot1;
    int index = 1;

    constexpr int Width() const {
        switch (table) {
            case SlotTable::Slot1:
                return 1;
            case SlotTable::Slot2:
                return 2;
            case SlotTable::Slot3:
                return 3;
            case SlotTable::Slot9:
                return 9;
            case SlotTable::Slot40:
                return 40;
        }
        return 0;
    }
    // The element `offset` places further along the same table, as a form's
    // lines run over consecutive slots.
    constexpr SlotRef Plus(int offset) const { return {table, index + offset}; }
    constexpr bool operator==(const SlotRef&) const = default;
};

// An element whose width the code knows when it is written: reading it gives
// the table's own text type (see ChartDocument::operator[]).
template <std::size_t Width>
struct Slot {
    int index = 1;

    static constexpr SlotTable Table() {
        static_assert(Width == 1 || Width == 2 || Width == 3 || Width == 9 || Width == 40);
        if constexpr (Width == 1) return SlotTable::Slot1;
        if constexpr (Width == 2) return SlotTable::Slot2;
        if constexpr (Width == 3) return SlotTable::Slot3;
        if constexpr (Width == 9) return SlotTable::Slot9;
        return SlotTable::Slot40;
    }
    constexpr operator SlotRef() const { return {Table(), index}; }  // NOLINT: every slot is one
};

// Titles 1 First, 2 Second, 3 Third, 4 Xaxis, 5 Yaxis.
enum class Title { First = 1, Second, Third, XAxis, YAxis };
inline constexpr int kTitleCount = 5;
inline constexpr int kNoteCount = 9;
inline constexpr int kSetCount = 6;
inline constexpr int kItemCount = 60;
inline constexpr int kPieCount = 6;

// The five chart lines, the second to sixth items of the Enhancements menu.
// Pies use the same slots for the attributes of their texts and label boxes.
enum class ChartLine { Outline = 1, XAxis, YAxis, HorizontalGrid, VerticalGrid };
namespace PieLine {
inline constexpr ChartLine ValuesAttr = ChartLine::XAxis;
inline constexpr ChartLine PercentAttr = ChartLine::YAxis;
inline constexpr ChartLine LabelsAttr = ChartLine::HorizontalGrid;
inline constexpr ChartLine InBoxAttr = ChartLine::VerticalGrid;
}  // namespace PieLine

// What the four annotation modes annotate: values; set labels (item names
// in a pie); a pie's percentages; a pie's set labels.
enum class Annotation { Values = 1, Labels, Percentages, PieLabels };
inline constexpr int kAnnotationCount = 4;

// The four margins of the plot.
enum class Room { Top = 1, Bottom, Left, Right };

// The four numbers of a note's line.
enum class NoteLinePoint { X1 = 1, Y1, X2, Y2 };

namespace slots {

constexpr int Of(Title t) {
    return static_cast<int>(t);
}
constexpr int Of(ChartLine l) {
    return static_cast<int>(l);
}

// --- Slot1: one character each -----------------------------------------
constexpr Slot<1> ItemNameFont(int item) {
    return {item};
}
constexpr Slot<1> ItemNameSize(int item) {
    return {60 + item};
}
constexpr Slot<1> TitleFont(Title t) {
    return {120 + Of(t)};
}
constexpr Slot<1> NoteFont(int note) {
    return {125 + note};
}
// 1 Do Not Display, 2 Internal, 3 External, 4 Both.
constexpr Slot<1> AnnotationMode(Annotation a) {
    return {134 + static_cast<int>(a)};
}
// Y: the radii of several pies follow their totals.
inline constexpr Slot<1> PieRelationship{139};
// S at the side or B at the bottom: where a pie's outside item names go.
inline constexpr Slot<1> PieNamePlacement{140};
constexpr Slot<1> TitleSize(Title t) {
    return {140 + Of(t)};
}
constexpr Slot<1> NoteSize(int note) {
    return {145 + note};
}
constexpr Slot<1> LineExists(ChartLine l) {
    return {155 + 3 * (Of(l) - 1)};
}
constexpr Slot<1> LineThickness(ChartLine l) {
    return {156 + 3 * (Of(l) - 1)};
}
constexpr Slot<1> LineStyle(ChartLine l) {
    return {157 + 3 * (Of(l) - 1)};
}
inline constexpr Slot<1> ChartTypeLetter{170};

// --- Slot2: two characters each ------------------------------------------
// Of set x when a chart has several sets, of item x with one set, of pie slice x.
constexpr Slot<2> ItemColor(int x) {
    return {x};
}
// The fill pattern of set or item x (its line style in line charts).
constexpr Slot<2> ItemPattern(int x) {
    return {60 + x};
}
// The colour of the name or label of x; 16 means ItemColor(x).
constexpr Slot<2> ItemTextColor(int x) {
    return {120 + x};
}
constexpr Slot<2> TitleColor(Title t) {
    return {180 + Of(t)};
}
constexpr Slot<2> NoteColor(int note) {
    return {185 + note};
}
// For the X axis line, 16 means each item name in its own colour.
constexpr Slot<2> LineColor(ChartLine l) {
    return {194 + Of(l)};
}
inline constexpr Slot<2> BackgroundColor{200};

// --- Slot3: three characters each, pixel positions and sizes --------------
constexpr Slot<3> NoteX(int note) {
    return {2 * note - 1};
}
constexpr Slot<3> NoteY(int note) {
    return {2 * note};
}
// Empty: the automatic place.
constexpr Slot<3> PieCentreX(int pie) {
    return {2 * pie + 17};
}
constexpr Slot<3> PieCentreY(int pie) {
    return {2 * pie + 18};
}
constexpr Slot<3> RoomSize(Room r) {
    return {30 + static_cast<int>(r)};
}
inline constexpr Slot<3> PlatformDepth{35};
inline constexpr Slot<3> PieSize{36};  // percent
// Empty X1: the note has no line.
constexpr Slot<3> NoteLine(int note, NoteLinePoint point) {
    return {4 * note + 32 + static_cast<int>(point)};
}

// --- Slot9: nine characters each -------------------------------------------
constexpr Slot<9> Value(int set, int item) {
    return {kItemCount * (set - 1) + item};
}
constexpr Slot<9> ItemName(int item) {
    return {360 + item};
}
constexpr Slot<9> SetLabel(int set) {
    return {420 + set};
}
// The set whose values run from `valueSlot` (a slot of Value(set, i)).
constexpr int SetOfValue(SlotRef valueSlot) {
    return (valueSlot.index - 1) / kItemCount + 1;
}
inline constexpr Slot<9> StepSize{427};  // its decimals set the working precision
inline constexpr Slot<9> LowLimit{428};
inline constexpr Slot<9> HighLimit{429};

// --- Slot40: forty characters each ------------------------------------------
constexpr Slot<40> TitleText(Title t) {
    return {Of(t)};
}
constexpr Slot<40> NoteText(int note) {
    return {5 + note};
}

}  // namespace slots

// Element k (1..885) of the store order is line k of the save file.
inline constexpr int kStoreLines = 885;
SlotRef StoreSlot(int k);

// Whether a slot's text may hold the byte and still read back whole: a line
// end would split its line of the save file, and a Ctrl-Z (the glyph "→")
// ends the file when it is read, losing every slot after it.
constexpr bool StorableInSlot(std::uint8_t byte) {
    return byte != '\n' && byte != '\r' && byte != 0x1A;
}

// The annotation modes as the menus store them.
enum class AnnotationMode { DoNotDisplay = 1, Internal, External, Both };
// The mode a slot text holds; anything but "2", "3" or "4" annotates nothing.
AnnotationMode ReadAnnotationMode(std::string_view text);
constexpr bool Inside(AnnotationMode m) {
    return m == AnnotationMode::Internal || m == AnnotationMode::Both;
}
constexpr bool Outside(AnnotationMode m) {
    return m == AnnotationMode::External || m == AnnotationMode::Both;
}
// The text a menu choice of mode 1..4 stores.
std::string_view AnnotationModeText(AnnotationMode m);

// A chart line's Exist setting, read as the letter it holds: some lines are
// drawn unless it says No (the axis lines), others only when it says Yes
// (the outline, the grids).
enum class ExistFlag { Yes, No, Unset };
ExistFlag ReadExistFlag(std::string_view text);

}  // namespace charvo
