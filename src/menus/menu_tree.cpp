/*
 * Builds the menu tree in memory from tables in the code: texts, links between menus, hot letters,
 * sizes and screen positions. BuildMenuTree clears the records, fills them for a pie or another
 * chart, takes the marked choices from the document, and then lays everything out. The order
 * matters: sizes need the items, the side a child opens to needs the sizes, and a child's place
 * needs its parent's place and side. Records are numbered from 1, and an item's link numbers a
 * sub-menu or an input area according to its kind. ItemAt finds an item from the numbers a choice
 * is dispatched with.
 */
#include "menus/menu_tree.h"

#include <algorithm>
#include <initializer_list>

#include "document/chart_document.h"
#include "document/chart_type.h"
#include "document/document_slots.h"
#include "document/readings.h"
#include "menus/menu_context.h"
#include "textui/text_roles.h"
#include "textui/text_screen.h"
#include "textui/window_stack.h"

namespace charvo {

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

constexpr int kPullDownTopRow = 2;
constexpr int kHelpBottomGap = 4;
constexpr int kHelpWidth = 54;

struct Item {
    std::string_view text;
    std::uint8_t kind;
    std::uint8_t link;
    MenuAction action = MenuAction::None;
    std::uint8_t param = 0;
};

using A = MenuAction;

constexpr Item C(std::string_view text, MenuAction action = A::None, std::uint8_t param = 0) {
    return {text, ItemCommand, 0, action, param};
}
constexpr Item L(std::string_view text) {
    return {text, ItemLabel, 0};
}
constexpr Item I(std::string_view text, std::uint8_t area, MenuAction action = A::None,
                 std::uint8_t param = 0) {
    return {text, ItemInputArea, area, action, param};
}
constexpr Item S(std::string_view text, std::uint8_t sub, std::uint8_t param = 0) {
    return {text, ItemSubMenu, sub, A::None, param};
}

// Numbers the items from 1 in table order, leaving slot 0 alone, and that number is what Dispatch
// later receives; a new item in the middle renumbers those after it. It sets neither markers nor
// selectionType, so it relies on the records having been cleared.
void Fill(MenuRecord& m, std::string_view title, int helpTopic, Legend legend,
          std::initializer_list<Item> items) {
    m.title = title;
    m.helpTopic = helpTopic;
    m.legend = legend;
    m.defaultItem = 1;
    int i = 0;
    for (const Item& item : items) {
        ++i;
        m.items[i] = MenuItem{item.text, item.kind, item.link, item.action, item.param};
    }
    m.itemCount = i;
}

void FillTopMenus(MenuState& t, bool pie) {
    MenuRecord& chartType = t.TopMenus[TopMenu::ChartType];
    chartType.title = "ChartType";
    chartType.helpTopic = 3;
    chartType.legend = Legend::PullDown;
    // Each item carries its own number as param. Fill is not used for this menu, so defaultItem
    // gets its value later, in MarkChoice.
    for (int i = 1; i <= kChartTypeCount; ++i) {
        chartType.items[i] = MenuItem{TraitsOf(ChartTypeOfMenuItem(i)).menuItem, ItemCommand, 0,
                                      A::ChartType, static_cast<std::uint8_t>(i)};
    }
    chartType.itemCount = kChartTypeCount;
    chartType.selectionType = DirectSelection;

    Fill(t.TopMenus[TopMenu::Data], "Data", 4, Legend::PullDown,
         {S("Values", SubMenu::Values), S("Names", SubMenu::Names)});
    Fill(t.TopMenus[TopMenu::Titles], "Titles", 4, Legend::PullDown,
         {S("First", SubMenu::TitleItems), S("Second", SubMenu::TitleItems),
          S("Third", SubMenu::TitleItems), S("Xaxis", SubMenu::TitleItems),
          S("Yaxis", SubMenu::TitleItems)});
    Fill(t.TopMenus[TopMenu::Notes], "Notes", 4, Legend::PullDown,
         {S("1.Note #1", SubMenu::NoteItems), S("2.Note #2", SubMenu::NoteItems),
          S("3.Note #3", SubMenu::NoteItems), S("4.Note #4", SubMenu::NoteItems),
          S("5.Note #5", SubMenu::NoteItems), S("6.Note #6", SubMenu::NoteItems),
          S("7.Note #7", SubMenu::NoteItems), S("8.Note #8", SubMenu::NoteItems),
          S("9.Note #9", SubMenu::NoteItems)});
    // Five items share the ChartLine sub-menu and differ in param, 1 to 5; the two versions of the
    // menu use the same numbers for different parts of the chart.
    if (pie) {
        Fill(t.TopMenus[TopMenu::Enhancements], "Enhancements", 5, Legend::PullDown,
             {I("BackGround", 2), S("Outline", SubMenu::ChartLine, 1),
              S("Values Attr", SubMenu::ChartLine, 2), S("Pecent Attr", SubMenu::ChartLine, 3),
              S("Labels Attr", SubMenu::ChartLine, 4), S("InBox  Attr", SubMenu::ChartLine, 5),
              S("Annotation", SubMenu::Annotation), I("Size", 6), I("Relationship", 3),
              S("Center(s)", SubMenu::PieCentres)});
    } else {
        Fill(
            t.TopMenus[TopMenu::Enhancements], "Enhancements", 5, Legend::PullDown,
            {I("BackGround", 2), S("Outline", SubMenu::ChartLine, 1),
             S("X Axis Line", SubMenu::ChartLine, 2), S("Y Axis Line", SubMenu::ChartLine, 3),
             S("Horizontal Grid", SubMenu::ChartLine, 4), S("Vertical Grid", SubMenu::ChartLine, 5),
             S("Annotation", SubMenu::Annotation), S("Chart Limits", SubMenu::ChartLimits)});
    }
    Fill(t.TopMenus[TopMenu::View], "View", 6, Legend::PullDown,
         {C("Graph", A::Graph), C("Data", A::ViewData), C("Print", A::Print)});
    Fill(
        t.TopMenus[TopMenu::Files], "Files", 6, Legend::PullDown,
        {C("Get", A::Get), C("Save", A::Save), C("Directory", A::Directory), C("Reset", A::Reset)});
    Fill(t.TopMenus[TopMenu::Quit], "Quit", 6, Legend::PullDown, {C("Stay"), C("Quit", A::Quit)});
    // The Quit menu opens on Stay each time, since DrawMenu then resets the highlight to
    // defaultItem, which Fill set to 1.
    t.TopMenus[TopMenu::Quit].resetHighlight = 1;
}

// param repeats the item's position, 1 to 4, and MarkChoice takes the document's mode as an item
// number, so the order of the items must match the stored modes. With inputAreas, External and
// Both also ask for side or bottom through area 4.
void FillAnnotationModes(MenuRecord& m, bool inputAreas) {
    if (inputAreas) {
        Fill(m, "", 3, Legend::SubMenu,
             {C("Do Not Display", A::AnnotationMode, 1), C("Internal", A::AnnotationMode, 2),
              I("External", 4, A::AnnotationMode, 3), I("Both", 4, A::AnnotationMode, 4)});
    } else {
        Fill(m, "", 3, Legend::SubMenu,
             {C("Do Not Display", A::AnnotationMode, 1), C("Internal", A::AnnotationMode, 2),
              C("External", A::AnnotationMode, 3), C("Both", A::AnnotationMode, 4)});
    }
    m.selectionType = DirectSelection;
}

void FillSubMenus(MenuState& t, bool pie) {
    Fill(
        t.SubMenus[SubMenu::PieCentres], "", 8, Legend::SubMenu,
        {C("1. Pie #1", A::PieCentre), C("2. Pie #2", A::PieCentre), C("3. Pie #3", A::PieCentre),
         C("4. Pie #4", A::PieCentre), C("5. Pie #5", A::PieCentre), C("6. Pie #6", A::PieCentre)});
    Fill(t.SubMenus[SubMenu::Values], "", 8, Legend::SubMenu,
         {C("1. Set #1", A::SetValues, 1), C("2. Set #2", A::SetValues, 2),
          C("3. Set #3", A::SetValues, 3), C("4. Set #4", A::SetValues, 4),
          C("5. Set #5", A::SetValues, 5), C("6. Set #6", A::SetValues, 6),
          C("Colors", A::ItemColors), C("Patterns", A::ItemPatterns)});
    Fill(t.SubMenus[SubMenu::Names], "", 8, Legend::SubMenu,
         {C("Text", A::NameText), C("Color", A::NameColor), C("Font", A::NameFont),
          C("Size", A::NameSize)});
    Fill(t.SubMenus[SubMenu::TitleItems], "", 8, Legend::SubMenu,
         {I("Text", 5), I("Color", 2), I("Font", 1), I("Size", 1)});
    Fill(t.SubMenus[SubMenu::NoteItems], "", 8, Legend::SubMenu,
         {I("Text", 5), I("Color", 2), I("Font", 1), I("Size", 1), C("Position", A::NotePosition),
          C("Line", A::NoteLine)});
    Fill(t.SubMenus[SubMenu::ChartLine], "", 8, Legend::SubMenu,
         {I("Exist", 3), I("Color", 2), I("Size/Thick", 1), I("Font/Style", 1)});
    if (pie) {
        Fill(t.SubMenus[SubMenu::Annotation], "", 4, Legend::SubMenu,
             {S("Values", SubMenu::ValuesMode), S("Names", SubMenu::LabelsMode),
              S("Percentages", SubMenu::PercentagesMode), S("Labels", SubMenu::PieLabelsMode)});
    } else {
        Fill(t.SubMenus[SubMenu::Annotation], "", 4, Legend::SubMenu,
             {S("Values", SubMenu::ValuesMode), S("Labels", SubMenu::LabelsMode)});
    }
    FillAnnotationModes(t.SubMenus[SubMenu::ValuesMode], false);
    FillAnnotationModes(t.SubMenus[SubMenu::LabelsMode], pie);
    FillAnnotationModes(t.SubMenus[SubMenu::PercentagesMode], false);
    FillAnnotationModes(t.SubMenus[SubMenu::PieLabelsMode], false);
    Fill(t.SubMenus[SubMenu::ChartLimits], "", 8, Legend::SubMenu,
         {I("Low", 9), I("High", 9), I("Step Size", 9), S("Room", SubMenu::Rooms),
          I("Platform Depth", 7), L(" (Platform used"), L("  on 3D only)")});
    Fill(t.SubMenus[SubMenu::Rooms], "", 8, Legend::SubMenu,
         {I("Top", 8), I("Bottom", 8), I("Left", 8), I("Right", 8)});
    t.SubMenus[14].legend = Legend::SubMenu;
}

void FillInputAreas(MenuState& t) {
    struct Area {
        std::string_view prompt;
        std::uint8_t type;
        int maxLength;
        int decimals;
        Legend legend;
        int errorText;
    };
    // The position in this table is the area number that the items link to, so rows must not be
    // reordered: the third row is area 3, the one for Y/N. The last column is an index into
    // ErrorTexts.
    const Area areas[kInputAreaCount] = {
        {"Enter number:", 1, 1, 0, Legend::InputArea, 1},
        {"Color #  :", 1, 2, 0, Legend::InputArea, 1},
        {"Enter Y/N:", 4, 1, 0, Legend::InputArea, 1},
        {"(S)ide or (B)ot:", 4, 1, 0, Legend::TextInputArea, 1},
        {"Enter text:", 4, 40, 0, Legend::TextInputArea, 0},
        {"Enter %:", 1, 3, 0, Legend::TextInputArea, 0},
        {"Number:", 1, 9, 0, Legend::InputArea, 5},
        {"Room:", 1, 3, 0, Legend::InputArea, 5},
        {"Number:", 2, 17, 7, Legend::InputArea, 9},
    };
    for (int a = 1; a <= kInputAreaCount; ++a) {
        InputAreaRecord& r = t.InputAreas[a];
        const Area& d = areas[a - 1];
        r.label = "Currently:";
        r.prompt = d.prompt;
        r.valueType = d.type;
        r.maxLength = d.maxLength;
        r.decimals = d.decimals;
        r.legend = d.legend;
        r.helpTopic = 7;
        r.errorText = d.errorText;
    }
}

void FillHelpTopics(MenuState& t) {
    const int ranges[kHelpTopicCount][2] = {{1, 4},   {5, 6},   {7, 9},   {10, 11}, {12, 15},
                                            {16, 18}, {19, 21}, {22, 24}, {25, 27}};
    for (int h = 1; h <= kHelpTopicCount; ++h) {
        HelpTopicRecord& r = t.HelpTopics[h];
        r.firstLine = ranges[h - 1][0];
        r.lastLine = ranges[h - 1][1];
        r.lineCount = r.lastLine - r.firstLine + 1;
        r.legend = Legend::Help;
    }
}

void FillErrorTexts(MenuState& t) {
    t.ErrorTexts = {
        "",
        " 0 - 15 (or 16) only. ESC to return..",
        " 0 - 4 or 9 only.     ESC to return..",
        " Y or N only.         ESC to return..",
        " 1 or 2 only.         ESC to return..",
        " Cannot be negative.  ESC to return..",
        " 0 - 150 only.        ESC to return..",
        " S or B only.         ESC to return..",
        " 120 maximum.         ESC to return..",
        " Invalid Value.       ESC to return..",
        " 999 maximum.         ESC to return..",
    };
}

// A Direct Selection menu marks the item the document names; anything the
// menu does not hold (a document from elsewhere) marks nothing.
void MarkChoice(MenuRecord& m, int choice) {
    if (choice >= 1 && choice <= m.itemCount) {
        m.defaultItem = choice;
        m.markedItem = choice;
    } else {
        m.defaultItem = 1;
        m.markedItem = 0;
    }
}

// Runs after the fills, which set itemCount and put defaultItem to 1, and before SizeMenu, which
// turns the choice into a highlight and a marker.
void TakeChoicesFromDocument(MenuState& t, const ChartDocument& doc) {
    MarkChoice(t.TopMenus[TopMenu::ChartType], MenuItemOfLetter(ChartTypeLetterOf(doc)));
    // Sub-menus 8 to 11 choose the modes of the four annotations in order.
    for (int a = 1; a <= kAnnotationCount; ++a)
        MarkChoice(t.SubMenus[SubMenu::Annotation + a],
                   IntegerReading(doc[slots::AnnotationMode(Annotation(a))]));
}

int LongestItem(const MenuRecord& m) {
    int longest = 0;
    for (int i = 1; i <= m.itemCount; ++i)
        longest = std::max(longest, static_cast<int>(m.items[i].label.size()));
    return longest;
}

void SizeMenu(MenuRecord& m, bool top) {
    m.height = m.itemCount + 2;
    // The 6 extra columns are the two frame lines, a column for the open mark, one for the marker,
    // and two after the label. With "Values" as the longest item the menu is 12 wide: the label
    // starts 3 columns in and ends 3 before the frame's last column.
    m.width = 6 + LongestItem(m);
    m.hotKeys.Clear();
    for (int i = 1; i <= m.itemCount; ++i) {
        const char first = m.items[i].label.empty() ? '\0' : m.items[i].label[0];
        const char key = Upper(first);
        // A label adds a zero byte rather than nothing, so that position i - 1 in hotKeys stays
        // item i.
        m.hotKeys.Append(m.items[i].kind == ItemLabel ? '\0' : key);
    }
    m.normalAttr = AttrOf(top ? TextRole::TopMenu : TextRole::SubMenu);
    m.highlightAttr = AttrOf(top ? TextRole::TopMenuHighlight : TextRole::SubMenuHighlight);
    m.frameAttr = m.normalAttr;
    m.frameKind = top ? 4 : 2;
    m.highlightedItem = m.defaultItem;
    if (m.selectionType == DirectSelection && m.markedItem >= 1) m.markers[m.markedItem] = 1;
}

int ChildWidth(const MenuState& t, const MenuRecord& m, int i) {
    if (m.items[i].kind == ItemSubMenu) return t.SubMenus[m.items[i].link].width;
    if (m.items[i].kind == ItemInputArea) return t.InputAreas[m.items[i].link].width;
    return -1;
}

// Counts how many children fit on each side and takes the side with more, right on a tie; a child
// too wide for both sides is not counted. On an 80-column screen the Data menu, at column 16 and
// 12 wide, has 53 columns on its right and 16 on its left; its children are 15 and 11 wide, fit on
// both sides, and so open right.
void ChooseChildSide(const MenuState& t, MenuRecord& m) {
    const int leftRoom = m.leftColumn;
    const int rightRoom = t.columns - (m.leftColumn + m.width - 1);
    const int largerRoom = rightRoom >= leftRoom ? rightRoom : leftRoom;
    int rightCount = 0;
    int leftCount = 0;
    for (int i = 1; i <= m.itemCount; ++i) {
        const int childWidth = ChildWidth(t, m, i);
        if (childWidth < 0 || childWidth > largerRoom) continue;
        if (childWidth <= rightRoom) ++rightCount;
        if (childWidth <= leftRoom) ++leftCount;
    }
    m.childSide = rightCount >= leftCount ? OpensRight : OpensLeft;
}

// Called twice: before PlaceChildren, which needs the sides set here, and after it, because
// centring may have overwritten presetTop of area 5. The colours replace those from SizeMenu, so
// the first call must come after that too.
void ApplyOverrides(MenuState& t) {
    t.InputAreas[5].presetTop = 19;
    t.TopMenus[TopMenu::Enhancements].childSide = OpensLeft;
    t.SubMenus[SubMenu::Annotation].childSide = OpensLeft;
    for (int s : {SubMenu::ValuesMode, SubMenu::LabelsMode, SubMenu::PercentagesMode,
                  SubMenu::PieLabelsMode, SubMenu::Rooms}) {
        t.SubMenus[s].normalAttr = AttrOf(TextRole::AnnotationMenu);
        t.SubMenus[s].frameAttr = AttrOf(TextRole::AnnotationMenu);
        t.SubMenus[s].highlightAttr = AttrOf(TextRole::AnnotationHighlight);
    }
}

void PlaceChildren(MenuState& t, const MenuRecord& m) {
    for (int i = 1; i <= m.itemCount; ++i) {
        if (m.items[i].kind == ItemSubMenu) {
            MenuRecord& s = t.SubMenus[m.items[i].link];
            // The child covers the parent's last two columns, or the first two when it opens left.
            // For a parent at column 16, 12 wide, a child opening right starts at 16 + 12 - 2 =
            // 26.
            s.leftColumn = m.childSide == OpensRight ? m.leftColumn + m.width - 2
                                                     : m.leftColumn - (s.width - 2);
            s.topRow = m.topRow + i;
            if (s.topRow + s.height > t.rows - 2) s.topRow = t.rows - s.height - 1;
            // For a shared sub-menu the last item linking to it leaves its label here.
            s.title = m.items[i].label;
        } else if (m.items[i].kind == ItemInputArea) {
            InputAreaRecord& a = t.InputAreas[m.items[i].link];
            const int room =
                m.childSide == OpensRight ? t.columns - (m.leftColumn + m.width - 1) : m.leftColumn;
            // An area too wide for the space beside its menu is centred. The text area is 11 + 6 +
            // 40 = 57 wide, so on 80 columns its left preset is (80 - 57) / 2 + 1 = 12. Menus
            // share areas, so one narrow side sets the preset for all of them.
            if (a.width > room) {
                a.presetTop = (t.rows - a.height) / 2 + 1;
                a.presetLeft = (t.columns - a.width) / 2 + 1;
            }
        }
    }
}

void LayOutMenuBar(MenuState& t) {
    t.MenuBarText.clear();
    t.MenuBarKeys.clear();
    for (int m = 1; m <= kTopMenuCount; ++m) {
        MenuRecord& r = t.TopMenus[m];
        r.topRow = kPullDownTopRow;
        // Each title takes 3 blanks plus its length, so the first menu begins at column 4 and the
        // second, after the 12 characters of ChartType and its blanks, at 12 + 4 = 16.
        r.leftColumn = static_cast<int>(t.MenuBarText.size()) + 4;
        r.barColumn = r.leftColumn + 1;
        t.MenuBarText += "   " + r.title.str();
        t.MenuBarKeys += Upper(r.title[0]);
        // Moves a pull-down that would come too near the right edge, after barColumn was taken, so
        // the title stays put. With 80 columns Quit starts at 70 and is 10 wide; 80 > 79, so it
        // moves to 69.
        if (r.leftColumn + r.width > t.columns - 1) r.leftColumn = t.columns - 1 - r.width;
    }
    t.MenuBarText.resize(static_cast<std::size_t>(t.columns - 4), ' ');
}

}  // namespace

void BuildMenuTree(MenuUi p, const ChartDocument& doc) {
    InitWindows(p.console, p.windows, AttrOf(TextRole::MenuText));
    MenuState& t = p.menus;
    // Clearing removes old markers and presets, which the fill functions do not reset themselves.
    // ContextPath is not touched, so the place to return to survives a rebuild.
    t.TopMenus = {};
    t.SubMenus = {};
    t.InputAreas = {};
    t.HelpTopics = {};
    t.columns = kScreenColumns;
    t.rows = kScreenRows;
    p.flags.LeaveMainLoop = false;
    ShowCursor(p.console);

    const bool pie = ChartTypeOf(doc) == ChartType::Pie;
    FillTopMenus(t, pie);
    FillSubMenus(t, pie);
    FillInputAreas(t);
    FillHelpTopics(t);
    FillErrorTexts(t);
    t.CurrentTopMenu = 1;
    p.flags.ReplayActive = true;

    TakeChoicesFromDocument(t, doc);
    for (int m = 1; m <= kTopMenuCount; ++m)
        SizeMenu(t.TopMenus[m], true);
    for (int s = 1; s <= kSubMenuCount; ++s)
        SizeMenu(t.SubMenus[s], false);
    for (int a = 1; a <= kInputAreaCount; ++a) {
        InputAreaRecord& r = t.InputAreas[a];
        const int w = static_cast<int>(std::max(r.label.size(), r.prompt.size()));
        r.height = 4;
        // Area 1 has "Enter number:" with 13 characters and room for one digit, which gives a
        // width of 13 + 6 + 1 = 20 and a field offset of 17.
        r.width = w + 6 + r.maxLength;
        r.fieldOffset = w + 4;
        r.attr = AttrOf(TextRole::InputArea);
        r.frameAttr = AttrOf(TextRole::InputArea);
        r.frameKind = 4;
    }
    for (int h = 1; h <= kHelpTopicCount; ++h) {
        HelpTopicRecord& r = t.HelpTopics[h];
        r.height = r.lastLine - r.firstLine + 3;
        r.width = kHelpWidth;
        r.attr = AttrOf(TextRole::HelpWindow);
        r.frameAttr = AttrOf(TextRole::HelpFrame);
        r.frameKind = 4;
        r.explode = 1;
        r.shadow = 9;
    }
    LayOutMenuBar(t);
    for (int m = 1; m <= kTopMenuCount; ++m)
        ChooseChildSide(t, t.TopMenus[m]);
    for (int s = 1; s <= kSubMenuCount; ++s)
        ChooseChildSide(t, t.SubMenus[s]);
    ApplyOverrides(t);
    // Top menus come first, then sub-menus by number, so a sub-menu that opens another needs the
    // smaller number for its child to be placed from its final position.
    for (int m = 1; m <= kTopMenuCount; ++m)
        PlaceChildren(t, t.TopMenus[m]);
    for (int s = 1; s <= kSubMenuCount; ++s)
        PlaceChildren(t, t.SubMenus[s]);
    for (int h = 1; h <= kHelpTopicCount; ++h) {
        HelpTopicRecord& r = t.HelpTopics[h];
        // All topics end on the same row, rows - 4, whatever their height.
        r.topRow = t.rows - r.height - kHelpBottomGap + 1;
        r.leftColumn = (t.columns - r.width) / 2 + 1;
    }
    ApplyOverrides(t);
}

// Level 0 looks in the top menu; from 1 on, level alone picks the sub-menu and topMenu is ignored.
// Numbers outside the tree give null, so callers must test the result. The pointer leads into
// menus, and the item behind it changes with the next BuildMenuTree.
const MenuItem* ItemAt(const MenuState& menus, int topMenu, int level, int item) {
    const MenuRecord* m = nullptr;
    if (level == 0 && topMenu >= 1 && topMenu <= kTopMenuCount) m = &menus.TopMenus[topMenu];
    if (level >= 1 && level <= kSubMenuCount) m = &menus.SubMenus[level];
    if (m == nullptr || item < 1 || item > m->itemCount) return nullptr;
    return &m->items[item];
}

}  // namespace charvo
