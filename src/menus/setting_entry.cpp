/*
 * Carries one setting between the chart document and a small entry window beside the menu.
 * ShowInputArea must come first: it fixes the window's position, reads the current value through
 * ApplySetting and, for numbers, turns NumLock on. RunInputArea then collects keys at that
 * position and on Enter hands the text to CommitEntry, which parses it and calls ApplySetting
 * again to check and store it. FindTarget picks the slot and its rule from the menu state, so the
 * level, top menu and highlighted items must not change between showing and committing.
 */
#include "menus/setting_entry.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "document/chart_document.h"
#include "document/document_slots.h"
#include "document/readings.h"
#include "menus/help.h"
#include "menus/key_legends.h"
#include "menus/menu_context.h"
#include "menus/menu_navigation.h"
#include "menus/menu_tree.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

constexpr int kSlotTextWidth = 9;

// What the field of the area being edited looks like on the screen.
struct Field {
    int top;
    int left;
    int column;  // f: the first column of the entry field
    int width;   // w: the area's maximum length
};

// Copies the position out of the record, so it must be called after PlaceInputArea has set topRow
// and leftColumn. With leftColumn 20 and fieldOffset 15 the field starts at column 35.
Field FieldOf(const InputAreaRecord& a) {
    return {a.topRow, a.leftColumn, a.leftColumn + a.fieldOffset, a.maxLength};
}

// Filters single keys only. Where a sign, point or exponent stands is left to the parsing in
// CommitEntry, so "1-2" can be typed. A plus sign is taken for reals but not for whole numbers.
bool Accepted(std::uint8_t type, std::uint8_t c) {
    if (c == Key::Backspace) return true;
    switch (type) {
        case ValueWhole:
            return c == '-' || (c >= '0' && c <= '9');
        case ValueReal:
            return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'E' ||
                   c == 'e';
        case ValueText:
            // Esc passes as a text key and may even join the entry, but the same key ends the loop
            // in RunInputArea without a commit, so it is never stored.
            return c == Key::Esc || (c >= 32 && c <= 254);
        default:
            return false;
    }
}

bool IsNumberType(std::uint8_t type) {
    return type == ValueWhole || type == ValueReal;
}

// Pads but never cuts: 7 in width 3 gives two blanks and "7", while 1234 in width 3 comes back as
// all four digits. Callers that need a fixed width must check it first.
std::string RightAligned(std::int32_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// The current value as "Currently:" shows it.
std::string CurrentValueText(const InputAreaRecord& a, const ValueBuffer& b) {
    const int w = a.maxLength;
    if (b.valueType == ValueWhole) return RightAligned(b.whole, w);
    if (b.valueType == ValueReal) {
        char text[64];
        // Fixed notation is used only while it fits the field. A longer number, or an area with
        // negative decimals, falls through to the exponent form.
        if (a.decimals >= 0) {
            std::snprintf(text, sizeof text, "%*.*f", w, a.decimals, b.real);
            if (static_cast<int>(std::string_view(text).size()) <= w) return text;
        }
        // Sign, leading digit, point and a two-digit exponent take seven characters, so w - 8
        // decimals leave one spare. With w = 10, 123456 shows as "1.23E+05" padded to ten columns.
        std::snprintf(text, sizeof text, "%*.*E", w, w > 8 ? w - 8 : 1, b.real);
        return text;
    }
    // The quotes make an empty text visible. ShowInputArea starts texts one column further left,
    // so that the first character lines up with the entry field.
    return "\"" + b.text.str() + "\"";
}

// The error text of a platform depth of four digits or more.
constexpr int kDepthTooLarge = 10;

// One row of the settings table: where the value lives and how it is checked.
struct Setting {
    enum Kind { None, Whole, Real, Letters, Text } kind = None;
    int tableWidth = 0;            // the width the slot is written in (1, 2 or 3), whole numbers
    int maximum = -1;              // whole numbers: the largest value allowed, -1 for none
    int error = 0;                 // the row's error number
    int tooLargeError = 0;         // whole numbers above the maximum, when not `error`
    bool negativeAllowed = false;  // reals: Low and High
    std::string_view letters;      // letter rows: the letters allowed
};

// The slot a menu position edits and the rules it is checked by.
struct Target {
    Setting rule;
    SlotRef slot;
};

// The error number is an index into ErrorTexts and serves for negative values as well as for those
// above the maximum, unless the caller sets tooLargeError. WholeRule(2, 15, 1) stores 7 as " 7"
// and refuses 16 with error 1.
Setting WholeRule(int width, int maximum, int error) {
    Setting s;
    s.kind = Setting::Whole;
    s.tableWidth = width;
    s.maximum = maximum;
    s.error = error;
    return s;
}

// Upper and lower case must both be listed, since the comparison is exact and the letter is stored
// as it was typed.
Setting LetterRule(std::string_view letters, int error) {
    Setting s;
    s.kind = Setting::Letters;
    s.letters = letters;
    s.error = error;
    return s;
}

Setting RealRule(bool negativeAllowed) {
    Setting s;
    s.kind = Setting::Real;
    s.negativeAllowed = negativeAllowed;
    s.error = 5;
    return s;
}

Setting TextRule() {
    Setting s;
    s.kind = Setting::Text;
    return s;
}

// The case numbers are the positions of the items in the sub-menu, so reordering that menu means
// reordering these cases too. The same holds for the other target functions.
std::optional<Target> TitleTarget(Title title, int item) {
    switch (item) {
        case 1:
            return Target{TextRule(), slots::TitleText(title)};
        case 2:
            return Target{WholeRule(2, 15, 1), slots::TitleColor(title)};
        case 3:
            return Target{WholeRule(1, 9, 2), slots::TitleFont(title)};
        case 4:
            return Target{WholeRule(1, 4, 2), slots::TitleSize(title)};
        default:
            return std::nullopt;
    }
}

std::optional<Target> NoteTarget(int note, int item) {
    switch (item) {
        case 1:
            return Target{TextRule(), slots::NoteText(note)};
        case 2:
            return Target{WholeRule(2, 15, 1), slots::NoteColor(note)};
        case 3:
            return Target{WholeRule(1, 9, 2), slots::NoteFont(note)};
        case 4:
            return Target{WholeRule(1, 4, 2), slots::NoteSize(note)};
        default:
            return std::nullopt;
    }
}

std::optional<Target> ChartLineTarget(ChartLine line, int item) {
    switch (item) {
        case 1:
            return Target{LetterRule("yYnN", 3), slots::LineExists(line)};
        case 2:
            return Target{WholeRule(2, 16, 1), slots::LineColor(line)};
        case 3:
            return Target{WholeRule(1, 4, 2), slots::LineThickness(line)};
        case 4:
            return Target{WholeRule(1, 9, 2), slots::LineStyle(line)};
        default:
            return std::nullopt;
    }
}

std::optional<Target> ChartLimitsTarget(int item) {
    switch (item) {
        case 1:
            return Target{RealRule(true), slots::LowLimit};
        case 2:
            return Target{RealRule(true), slots::HighLimit};
        case 3:
            return Target{RealRule(false), slots::StepSize};
        case 5: {
            // Three characters hold it: 999 at most, and saying so.
            Setting depth = WholeRule(3, 999, 5);
            depth.tooLargeError = kDepthTooLarge;
            return Target{depth, slots::PlatformDepth};
        }
        default:
            return std::nullopt;
    }
}

// The setting of the menu position and item; nothing for positions without one.
std::optional<Target> FindTarget(const MenuState& m, int item) {
    switch (m.CurrentLevel) {
        case 0:  // Enhancements: BackGround, and for pies Size and Relationship
            if (m.CurrentTopMenu != TopMenu::Enhancements) return std::nullopt;
            if (item == 1) return Target{WholeRule(2, 15, 1), slots::BackgroundColor};
            if (item == 8) return Target{WholeRule(3, 150, 6), slots::PieSize};
            if (item == 9) return Target{LetterRule("yYnN", 3), slots::PieRelationship};
            return std::nullopt;
        case SubMenu::TitleItems: {
            const int title = m.TopMenus[TopMenu::Titles].highlightedItem;
            // The range is checked before the cast, because a highlightedItem of 0 or one past the
            // last title would otherwise make a Title that names no slot.
            if (title < 1 || title > kTitleCount) return std::nullopt;
            return TitleTarget(Title(title), item);
        }
        case SubMenu::NoteItems: {
            const int note = m.TopMenus[TopMenu::Notes].highlightedItem;
            if (note < 1 || note > kNoteCount) return std::nullopt;
            return NoteTarget(note, item);
        }
        case SubMenu::ChartLine: {
            // The Enhancements item that opened the sub-menu names its chart line.
            const MenuItem* opener = ItemAt(m, TopMenu::Enhancements, 0,
                                            m.TopMenus[TopMenu::Enhancements].highlightedItem);
            constexpr int kLastLine = static_cast<int>(ChartLine::VerticalGrid);
            // A param of 0 is the default of an item that names no chart line, so it has to be
            // turned away before the cast.
            if (opener == nullptr || opener->param < 1 || opener->param > kLastLine)
                return std::nullopt;
            return ChartLineTarget(ChartLine(opener->param), item);
        }
        case SubMenu::LabelsMode:  // External and Both ask where a pie's names go
            if (item != 3 && item != 4) return std::nullopt;
            return Target{LetterRule("sSbB", 7), slots::PieNamePlacement};
        case SubMenu::ChartLimits:
            return ChartLimitsTarget(item);
        case SubMenu::Rooms:
            if (item < 1 || item > 4) return std::nullopt;
            // Without a maximum, the width of the slot is the only upper bound, and ApplyWhole
            // enforces it.
            return Target{WholeRule(3, -1, 5), slots::RoomSize(Room(item))};
        default:
            return std::nullopt;
    }
}

// Whole-number and real texts that would not fit their slot are refused: the
// cut text would silently mean another number.
constexpr int kDoesNotFit = -1;

// Direction 0 reads the slot into the buffer; otherwise the buffer's value is checked and becomes
// current only if it passes. The result is 0, an error number, or kDoesNotFit, which the caller
// must translate.
int ApplyWhole(ChartDocument& doc, const Target& t, ValueBuffer& b) {
    std::int32_t current = IntegerReading(doc.Text(t.slot));
    int result = 0;
    if (b.direction == 0) {
        b.whole = current;
    } else if (b.whole < 0) {
        result = t.rule.error;
    } else if (t.rule.maximum >= 0 && b.whole > t.rule.maximum) {
        result = t.rule.tooLargeError != 0 ? t.rule.tooLargeError : t.rule.error;
    } else if (static_cast<int>(std::to_string(b.whole).size()) > t.slot.Width()) {
        result = kDoesNotFit;
    } else {
        current = b.whole;
    }
    // Runs on reads and refusals too, writing the old value back in its standard form. Merely
    // showing an area can therefore change the spacing of a slot's text.
    doc.Store(t.slot, t.rule.tableWidth == 1 ? std::to_string(current).substr(0, 1)
                                             : RightAligned(current, t.rule.tableWidth));
    return result;
}

int ApplyReal(ChartDocument& doc, const Target& t, ValueBuffer& b) {
    double current = RealReading(doc.Text(t.slot));
    int result = 0;
    if (b.direction == 0) {
        b.real = current;
    } else if (!t.rule.negativeAllowed && b.real < 0) {
        result = t.rule.error;
    } else if (RealSlotText(b.real).empty()) {
        result = kDoesNotFit;
    } else {
        current = b.real;
    }
    const std::string text = RealSlotText(current);
    // A slot from elsewhere may hold a number too large for the form: leave it be.
    if (!text.empty()) doc.Store(t.slot, text);
    return result;
}

int ApplyText(ChartDocument& doc, const Target& t, ValueBuffer& b) {
    if (b.direction == 0) {
        b.text = doc.Text(t.slot);
        return 0;
    }
    if (t.rule.kind == Setting::Letters) {
        // An empty entry fails here as well, so a letter setting cannot be blanked with Del and
        // Enter, while a plain text setting can.
        if (b.text.size() != 1 || t.rule.letters.find(b.text[0]) == std::string_view::npos)
            return t.rule.error;
    }
    doc.Store(t.slot, b.text);
    return 0;
}

// The conversion error of an area; the percentage area has none of its own.
int ConversionError(const InputAreaRecord& a, int area) {
    if (a.errorText != 0) return a.errorText;
    // A result of 0 means there is no message to show; CommitEntry then drops the entry silently
    // and the old value stays.
    return area == 6 ? 6 : 0;
}

void CommitEntry(MenuContext p, int area, const MenuRecord& m, const std::string& entry) {
    const InputAreaRecord& a = p.menus.InputAreas[area];
    ValueBuffer b;
    b.valueType = a.valueType;
    bool read = true;
    if (a.valueType == ValueWhole) {
        // An empty text counts as unreadable, not as zero.
        const auto value = entry.empty() ? std::nullopt : ParseInteger(entry);
        read = value.has_value();
        b.whole = value.value_or(0);
    } else if (a.valueType == ValueReal) {
        const auto value = ParseReal(entry);
        read = value.has_value();
        b.real = value.value_or(0.0);
    } else {
        b.text = entry;
    }
    if (!read) {
        if (const int error = ConversionError(a, area); error != 0) ShowError(p, error, a.legend);
        return;
    }
    b.direction = 1;
    int result = ApplySetting(p, b, m.highlightedItem);
    // kDoesNotFit is -1 and must not reach ShowError, which uses the number as an index into
    // ErrorTexts.
    if (result == kDoesNotFit) result = ConversionError(a, area);
    if (result != 0) ShowError(p, result, a.legend);
}

}  // namespace

// Writes seven decimals, cuts to nine characters without further rounding and strips what carries
// no value. 12.5 goes from "12.5000000" to "12.500000" to "12.5"; 12.3456789 becomes "12.345678".
std::string RealSlotText(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%9.7f", value);
    std::string text(buffer);
    const std::size_t point = text.find('.');
    // More than nine characters before the point: the cut would change the number.
    if (point == std::string::npos || point > static_cast<std::size_t>(kSlotTextWidth)) return {};
    text.resize(std::min<std::size_t>(text.size(), kSlotTextWidth));
    // Zeros may be stripped only behind a point. 123456780 is cut just before its point, and its
    // last zero belongs to the number.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        // The cut can end on the point itself: 12345678.9 becomes "12345678." and then "12345678".
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

// The rule's kind decides which buffer member is used, so the area's valueType has to agree with
// it. A position without a setting leaves the buffer untouched and returns 0, the same as success.
int ApplySetting(MenuContext p, ValueBuffer& buffer, int item) {
    const std::optional<Target> t = FindTarget(p.menus, item);
    if (!t) return 0;
    switch (t->rule.kind) {
        case Setting::Whole:
            return ApplyWhole(p.doc, *t, buffer);
        case Setting::Real:
            return ApplyReal(p.doc, *t, buffer);
        default:
            return ApplyText(p.doc, *t, buffer);
    }
}

void PlaceInputArea(MenuContext p, int area, const MenuRecord& m) {
    InputAreaRecord& a = p.menus.InputAreas[area];
    // One nonzero preset coordinate is enough to fix the place; both are then taken as they are.
    if (a.presetTop != 0 || a.presetLeft != 0) {
        a.topRow = a.presetTop;
        a.leftColumn = a.presetLeft;
        return;
    }
    a.topRow = m.topRow + m.highlightedItem;
    // Moves the area up so that its last row is at most rows - 2, row 23 of 25.
    if (a.topRow + kInputAreaRows > p.menus.rows - 2) a.topRow = p.menus.rows - kInputAreaRows - 1;
    // Either side overlaps the menu by two columns. A menu at column 10, 20 wide, ends at 29 and
    // the area starts at 28; opening left from column 40, an area 30 wide covers 12 to 41.
    a.leftColumn =
        m.childSide == OpensRight ? m.leftColumn + m.width - 2 : m.leftColumn - (a.width - 2);
}

void ShowInputArea(MenuContext p, int area, const MenuRecord& m) {
    PlaceInputArea(p, area, m);
    const InputAreaRecord& a = p.menus.InputAreas[area];
    const Field f = FieldOf(a);
    Console& con = p.console;
    OpenWindow(con, p.windows,
               {.row = a.topRow,
                .column = a.leftColumn,
                .height = kInputAreaRows,
                .width = a.width,
                .attr = a.attr,
                .frameAttr = a.frameAttr,
                .frameKind = a.frameKind});
    WriteText(con, f.top + 1, f.left + 2, AttrCurrent, a.label);
    WriteText(con, f.top + 2, f.left + 2, AttrCurrent, a.prompt);
    ValueBuffer b;
    b.direction = 0;
    b.valueType = a.valueType;
    ApplySetting(p, b, m.highlightedItem);
    ShowLegend(con, a.legend);
    int valueColumn = f.column - 1;
    int cursorColumn = f.column;
    if (IsNumberType(a.valueType)) {
        valueColumn = f.column;
        // Numbers grow leftwards from the right edge, so the cursor waits on the field's last
        // column.
        cursorColumn = f.column + f.width - 1;
        // Paired with NumLockRestore at the end of RunInputArea, under the same type test.
        NumLockOn(p);
    }
    WriteText(con, f.top + 1, valueColumn, AttrCurrent, CurrentValueText(a, b));
    WriteText(con, f.top + 2, f.column - 1, AttrCurrent, "\xAF");
    WriteText(con, f.top + 2, f.column + f.width, AttrCurrent, "\xAE");
    GotoScreen(con, f.top + 2, cursorColumn);
    SetCursorVisible(con, 1);
}

void RunInputArea(MenuContext p, int area, const MenuRecord& m) {
    const InputAreaRecord& a = p.menus.InputAreas[area];
    const Field f = FieldOf(a);
    Console& con = p.console;
    std::string entry;
    std::string eraseMark;
    bool nulled = false;
    // hotKeys counts from 0 and items from 1. During a replay nothing is appended here.
    if (!p.flags.ReplayActive) p.menus.ContextPath.Append(m.hotKeys[m.highlightedItem - 1]);
    ReplayNextKey(p);
    // From here on the area always reads the keyboard: a replay ends here.
    p.flags.ReplayActive = false;
    for (;;) {
        p.flags.LastKey = ReadKeyEvent(con);
        const KeyEvent key = p.flags.LastKey;
        if (key.extended) {
            if (key.code == Scan::F1) {
                // The cursor position is relative to the console window, so both are saved before
                // the help opens. A window starting at column 10 with the cursor at 3 gives screen
                // column 12.
                const int x = ConsoleWhereX(con);
                const int y = ConsoleWhereY(con);
                const TextWindow w = con.window;
                ShowHelp(p, a.helpTopic, a.legend, m.items[m.highlightedItem].label);
                ShowCursor(con);
                GotoScreen(con, w.y1 + y - 1, w.x1 + x - 1);
            } else if (key.code == Scan::Del && a.valueType == ValueText) {
                FillBlock(con, f.top + 2, f.column, 1, f.width, AttrCurrent, ' ');
                entry.clear();
                // Lets Enter store an empty text. Without this mark, Enter on an empty entry keeps
                // the old value.
                nulled = true;
                GotoScreen(con, f.top + 2, f.column);
            } else if (key.code == Scan::F2) {
                p.flags.LeaveMenus = true;
            }
        } else if (Accepted(a.valueType, key.code)) {
            // EditField
            eraseMark.clear();
            // Any accepted key withdraws the Del, even a Backspace on an empty entry.
            nulled = false;
            if (key.code == Key::Backspace) {
                if (!entry.empty()) {
                    entry.pop_back();
                    eraseMark = " ";
                }
            } else if (static_cast<int>(entry.size()) < f.width) {
                entry += static_cast<char>(key.code);
            }
            if (IsNumberType(a.valueType)) {
                // The blank wipes the column a Backspace frees. In a field of 5, "123" fills the
                // last three columns; after Backspace, " 12" is drawn over the same three.
                const std::string shown = eraseMark + entry;
                WriteText(con, f.top + 2, f.column + f.width - static_cast<int>(shown.size()),
                          AttrCurrent, shown);
            } else {
                GotoScreen(con, f.top + 2, f.column + static_cast<int>(entry.size()));
                WriteText(con, f.top + 2, f.column, AttrCurrent, entry + eraseMark);
            }
        } else if (key.code == Key::Slash) {
            p.flags.ToMainMenu = true;
        }
        const bool enter = IsEnter(p.flags.LastKey);
        if (enter && (!entry.empty() || nulled)) CommitEntry(p, area, m, entry);
        // Read afresh because ShowError replaces LastKey with a blank. After an error the area
        // thus stays open with the entry kept for correction, while a successful commit still sees
        // Enter and closes.
        const KeyEvent last = p.flags.LastKey;
        const bool ends = IsEnter(last) || IsEsc(last);
        if (ends || p.flags.LeaveMenus || p.flags.ToMainMenu) break;
    }
    // Takes back the item's hot key on the way to the menu; when the menus are left altogether,
    // the path stays whole.
    if (!p.flags.LeaveMenus) p.menus.ContextPath.RemoveLast();
    if (IsNumberType(a.valueType)) NumLockRestore(p);
}

// Blocks until a plain Esc, sounding the tone again after every other key. The error must be a
// valid index into ErrorTexts.
void ShowError(MenuContext p, int error, Legend legend) {
    Console& con = p.console;
    WriteText(con, kLegendRow, 2, AttrOf(TextRole::ErrorLine),
              "ERROR: " + p.menus.ErrorTexts[error]);
    KeyEvent key;
    do {
        ConsoleTone(con, 400);
        ConsoleDelay(con, 50);
        ConsoleSilence(con);
        key = ReadKeyEvent(con);
    } while (key.extended || key.code != Key::Esc);
    // Keeps the Enter that caused the error from also closing the input area.
    p.flags.LastKey = KeyEvent{false, ' '};
    ShowLegend(con, legend);
}

}  // namespace charvo
