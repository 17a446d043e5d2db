#include "menus/menu_tree.h"

#include <algorithm>
#include <initializer_list>

#include "document/chart_type.h"
#include "document/document_slots.h"
#include "document/readings.h"
#include "shell/program.h"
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
};

constexpr Item C(std::string_view text) {
    return {text, ItemCommand, 0};
}
constexpr Item L(std::string_view text) {
    return {text, ItemLabel, 0};
}
constexpr Item I(std::string_view text, std::uint8_t area) {
    return {text, ItemInputArea, area};
}
constexpr Item S(std::string_view text, std::uint8_t sub) {
    return {text, ItemSubMenu, sub};
}

void Fill(MenuRecord& m, std::string_view title, int helpTopic, int legend,
          std::initializer_list<Item> items) {
    m.title = title;
    m.helpTopic = helpTopic;
    m.legend = legend;
    m.defaultItem = 1;
    int i = 0;
    for (const Item& item : items) {
        ++i;
        m.items[i] = item.text;
        m.kinds[i] = item.kind;
        m.links[i] = item.link;
    }
    m.itemCount = i;
}

void FillTopMenus(MenuState& t, bool pie) {
    MenuRecord& chartType = t.TopMenus[1];
    chartType.title = "ChartType";
    chartType.helpTopic = 3;
    chartType.legend = 3;
    for (int i = 1; i <= kChartTypeCount; ++i) {
        chartType.items[i] = TraitsOf(ChartTypeOfMenuItem(i)).menuItem;
        chartType.kinds[i] = ItemCommand;
    }
    chartType.itemCount = kChartTypeCount;
    chartType.selectionType = DirectSelection;

    Fill(t.TopMenus[2], "Data", 4, 3, {S("Values", 2), S("Names", 3)});
    Fill(t.TopMenus[3], "Titles", 4, 3,
         {S("First", 4), S("Second", 4), S("Third", 4), S("Xaxis", 4), S("Yaxis", 4)});
    Fill(t.TopMenus[4], "Notes", 4, 3,
         {S("1.Note #1", 5), S("2.Note #2", 5), S("3.Note #3", 5), S("4.Note #4", 5),
          S("5.Note #5", 5), S("6.Note #6", 5), S("7.Note #7", 5), S("8.Note #8", 5),
          S("9.Note #9", 5)});
    if (pie) {
        Fill(t.TopMenus[5], "Enhancements", 5, 3,
             {I("BackGround", 2), S("Outline", 6), S("Values Attr", 6), S("Pecent Attr", 6),
              S("Labels Attr", 6), S("InBox  Attr", 6), S("Annotation", 7), I("Size", 6),
              I("Relationship", 3), S("Center(s)", 1)});
    } else {
        Fill(t.TopMenus[5], "Enhancements", 5, 3,
             {I("BackGround", 2), S("Outline", 6), S("X Axis Line", 6), S("Y Axis Line", 6),
              S("Horizontal Grid", 6), S("Vertical Grid", 6), S("Annotation", 7),
              S("Chart Limits", 12)});
    }
    Fill(t.TopMenus[6], "View", 6, 3, {C("Graph"), C("Data"), C("Print")});
    Fill(t.TopMenus[7], "Files", 6, 3, {C("Get"), C("Save"), C("Directory"), C("Reset")});
    Fill(t.TopMenus[8], "Quit", 6, 3, {C("Stay"), C("Quit")});
    t.TopMenus[8].resetHighlight = 1;
}

void FillAnnotationModes(MenuRecord& m, bool inputAreas) {
    if (inputAreas) {
        Fill(m, "", 3, 4, {C("Do Not Display"), C("Internal"), I("External", 4), I("Both", 4)});
    } else {
        Fill(m, "", 3, 4, {C("Do Not Display"), C("Internal"), C("External"), C("Both")});
    }
    m.selectionType = DirectSelection;
}

void FillSubMenus(MenuState& t, bool pie) {
    Fill(t.SubMenus[1], "", 8, 4,
         {C("1. Pie #1"), C("2. Pie #2"), C("3. Pie #3"), C("4. Pie #4"), C("5. Pie #5"),
          C("6. Pie #6")});
    Fill(t.SubMenus[2], "", 8, 4,
         {C("1. Set #1"), C("2. Set #2"), C("3. Set #3"), C("4. Set #4"), C("5. Set #5"),
          C("6. Set #6"), C("Colors"), C("Patterns")});
    Fill(t.SubMenus[3], "", 8, 4, {C("Text"), C("Color"), C("Font"), C("Size")});
    Fill(t.SubMenus[4], "", 8, 4, {I("Text", 5), I("Color", 2), I("Font", 1), I("Size", 1)});
    Fill(t.SubMenus[5], "", 8, 4,
         {I("Text", 5), I("Color", 2), I("Font", 1), I("Size", 1), C("Position"), C("Line")});
    Fill(t.SubMenus[6], "", 8, 4,
         {I("Exist", 3), I("Color", 2), I("Size/Thick", 1), I("Font/Style", 1)});
    if (pie) {
        Fill(t.SubMenus[7], "", 4, 4,
             {S("Values", 8), S("Names", 9), S("Percentages", 10), S("Labels", 11)});
    } else {
        Fill(t.SubMenus[7], "", 4, 4, {S("Values", 8), S("Labels", 9)});
    }
    FillAnnotationModes(t.SubMenus[8], false);
    FillAnnotationModes(t.SubMenus[9], pie);
    FillAnnotationModes(t.SubMenus[10], false);
    FillAnnotationModes(t.SubMenus[11], false);
    Fill(t.SubMenus[12], "", 8, 4,
         {I("Low", 9), I("High", 9), I("Step Size", 9), S("Room", 13), I("Platform Depth", 7),
          L(" (Platform used"), L("  on 3D only)")});
    Fill(t.SubMenus[13], "", 8, 4, {I("Top", 8), I("Bottom", 8), I("Left", 8), I("Right", 8)});
    t.SubMenus[14].legend = 4;
}

void FillInputAreas(MenuState& t) {
    struct Area {
        std::string_view prompt;
        std::uint8_t type;
        int maxLength;
        int decimals;
        int legend;
        int errorText;
    };
    const Area areas[kInputAreaCount] = {
        {"Enter number:", 1, 1, 0, 5, 1}, {"Color #  :", 1, 2, 0, 5, 1},
        {"Enter Y/N:", 4, 1, 0, 5, 1},    {"(S)ide or (B)ot:", 4, 1, 0, 6, 1},
        {"Enter text:", 4, 40, 0, 6, 0},  {"Enter %:", 1, 3, 0, 6, 0},
        {"Number:", 1, 9, 0, 5, 5},       {"Room:", 1, 3, 0, 5, 5},
        {"Number:", 2, 17, 7, 5, 9},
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
        r.legend = 7;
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

void TakeChoicesFromDocument(MenuState& t, const ChartDocument& doc) {
    MarkChoice(t.TopMenus[1], MenuItemOfLetter(ChartTypeLetterOf(doc)));
    // Sub-menus 8 to 11 choose the modes of the four annotations in order.
    for (int a = 1; a <= kAnnotationCount; ++a)
        MarkChoice(t.SubMenus[7 + a], IntegerReading(doc[slots::AnnotationMode(Annotation(a))]));
}

int LongestItem(const MenuRecord& m) {
    int longest = 0;
    for (int i = 1; i <= m.itemCount; ++i)
        longest = std::max(longest, static_cast<int>(m.items[i].size()));
    return longest;
}

void SizeMenu(MenuRecord& m, bool top) {
    m.height = m.itemCount + 2;
    m.width = 6 + LongestItem(m);
    m.hotKeys.Clear();
    for (int i = 1; i <= m.itemCount; ++i) {
        const char first = m.items[i].empty() ? '\0' : m.items[i][0];
        const char key = Upper(first);
        m.hotKeys.Append(m.kinds[i] == ItemLabel ? '\0' : key);
    }
    m.normalAttr = top ? 0x74 : 0x20;
    m.highlightAttr = top ? 0x4F : 0x02;
    m.frameAttr = top ? 0x74 : 0x20;
    m.frameKind = top ? 4 : 2;
    m.highlightedItem = m.defaultItem;
    if (m.selectionType == DirectSelection && m.markedItem >= 1) m.markers[m.markedItem] = 1;
}

int ChildWidth(const MenuState& t, const MenuRecord& m, int i) {
    if (m.kinds[i] == ItemSubMenu) return t.SubMenus[m.links[i]].width;
    if (m.kinds[i] == ItemInputArea) return t.InputAreas[m.links[i]].width;
    return -1;
}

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

void ApplyOverrides(MenuState& t) {
    t.InputAreas[5].presetTop = 19;
    t.TopMenus[5].childSide = OpensLeft;
    t.SubMenus[7].childSide = OpensLeft;
    for (int s : {8, 9, 10, 11, 13}) {
        t.SubMenus[s].normalAttr = 0x30;
        t.SubMenus[s].frameAttr = 0x30;
        t.SubMenus[s].highlightAttr = 0x03;
    }
}

void PlaceChildren(MenuState& t, const MenuRecord& m) {
    for (int i = 1; i <= m.itemCount; ++i) {
        if (m.kinds[i] == ItemSubMenu) {
            MenuRecord& s = t.SubMenus[m.links[i]];
            s.leftColumn = m.childSide == OpensRight ? m.leftColumn + m.width - 2
                                                     : m.leftColumn - (s.width - 2);
            s.topRow = m.topRow + i;
            if (s.topRow + s.height > t.rows - 2) s.topRow = t.rows - s.height - 1;
            s.title = m.items[i];
        } else if (m.kinds[i] == ItemInputArea) {
            InputAreaRecord& a = t.InputAreas[m.links[i]];
            const int room =
                m.childSide == OpensRight ? t.columns - (m.leftColumn + m.width - 1) : m.leftColumn;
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
        r.leftColumn = static_cast<int>(t.MenuBarText.size()) + 4;
        r.barColumn = r.leftColumn + 1;
        t.MenuBarText += "   " + r.title.str();
        t.MenuBarKeys += Upper(r.title[0]);
        if (r.leftColumn + r.width > t.columns - 1) r.leftColumn = t.columns - 1 - r.width;
    }
    t.MenuBarText.resize(static_cast<std::size_t>(t.columns - 4), ' ');
}

}  // namespace

void BuildMenuTree(Program& p) {
    InitWindows(p.console, p.windows, MakeAttr(14, 0));
    MenuState& t = p.menus;
    t.TopMenus = {};
    t.SubMenus = {};
    t.InputAreas = {};
    t.HelpTopics = {};
    t.columns = kScreenColumns;
    t.rows = kScreenRows;
    p.flags.LeaveMainLoop = false;
    ShowCursor(p.console);

    const bool pie = ChartTypeOf(p.doc) == ChartType::Pie;
    FillTopMenus(t, pie);
    FillSubMenus(t, pie);
    FillInputAreas(t);
    FillHelpTopics(t);
    FillErrorTexts(t);
    t.CurrentTopMenu = 1;
    p.flags.ReplayActive = true;

    TakeChoicesFromDocument(t, p.doc);
    for (int m = 1; m <= kTopMenuCount; ++m)
        SizeMenu(t.TopMenus[m], true);
    for (int s = 1; s <= kSubMenuCount; ++s)
        SizeMenu(t.SubMenus[s], false);
    for (int a = 1; a <= kInputAreaCount; ++a) {
        InputAreaRecord& r = t.InputAreas[a];
        const int w = static_cast<int>(std::max(r.label.size(), r.prompt.size()));
        r.height = 4;
        r.width = w + 6 + r.maxLength;
        r.fieldOffset = w + 4;
        r.attr = MakeAttr(0, 6);
        r.frameAttr = MakeAttr(0, 6);
        r.frameKind = 4;
    }
    for (int h = 1; h <= kHelpTopicCount; ++h) {
        HelpTopicRecord& r = t.HelpTopics[h];
        r.height = r.lastLine - r.firstLine + 3;
        r.width = kHelpWidth;
        r.attr = MakeAttr(0, 2);
        r.frameAttr = MakeAttr(0, 7);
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
    for (int m = 1; m <= kTopMenuCount; ++m)
        PlaceChildren(t, t.TopMenus[m]);
    for (int s = 1; s <= kSubMenuCount; ++s)
        PlaceChildren(t, t.SubMenus[s]);
    for (int h = 1; h <= kHelpTopicCount; ++h) {
        HelpTopicRecord& r = t.HelpTopics[h];
        r.topRow = t.rows - r.height - kHelpBottomGap + 1;
        r.leftColumn = (t.columns - r.width) / 2 + 1;
    }
    ApplyOverrides(t);
}

}  // namespace charvo
