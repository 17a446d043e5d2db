#include "menus/menu_tree.h"

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace charvo {
namespace {

struct Geometry {
    int top, left, height, width;
    std::uint8_t side;
};

Geometry Of(const MenuRecord& m) {
    return {m.topRow, m.leftColumn, m.height, m.width, m.childSide};
}

bool operator==(const Geometry& a, const Geometry& b) {
    return a.top == b.top && a.left == b.left && a.height == b.height && a.width == b.width &&
           a.side == b.side;
}

// The side is spelled out because a std::uint8_t would stream as a character; a value other than
// OpensLeft prints as right.
std::ostream& operator<<(std::ostream& os, const Geometry& g) {
    return os << g.top << "," << g.left << "," << g.height << "," << g.width << ","
              << (g.side == OpensLeft ? "left" : "right");
}

// The letter is stored after the reset, so it lands in a fresh document, and the build comes last
// since it reads that letter. The returned reference points at run's own program, so run must
// outlive it.
Program& Built(test::HeadlessRun& run, const char* type) {
    Program& p = *run.program;
    ResetDocument(p.doc, p.run);
    p.doc[slots::ChartTypeLetter] = type;
    BuildMenuTree(p, p.doc);
    return p;
}

constexpr std::uint8_t R = OpensRight;
constexpr std::uint8_t Lt = OpensLeft;

TEST(MenuTreeTest, GeometryForEightyColumns) {
    // A height of 0 marks a menu that the variant does not reach: sub-menu 12 is compared with
    // 10,21,9,21 for A and skipped for I.
    struct Row {
        bool top;
        int number;
        Geometry bar, pie;
    };
    // Sub-menus 4, 5, 6 move with their item; their build-time rows are the last linking item's.
    const Row rows[] = {
        {true, 1, {2, 4, 15, 34, R}, {2, 4, 15, 34, R}},
        {true, 2, {2, 16, 4, 12, R}, {2, 16, 4, 12, R}},
        {true, 3, {2, 23, 7, 12, R}, {2, 23, 7, 12, R}},
        {true, 4, {2, 32, 11, 15, R}, {2, 32, 11, 15, R}},
        {true, 5, {2, 40, 10, 21, Lt}, {2, 40, 12, 18, Lt}},
        {true, 6, {2, 55, 5, 11, R}, {2, 55, 5, 11, R}},
        {true, 7, {2, 62, 6, 15, R}, {2, 62, 6, 15, R}},
        {true, 8, {2, 69, 4, 10, R}, {2, 69, 4, 10, R}},
        {false, 1, {0, 0, 0, 0, 0}, {12, 27, 8, 15, R}},
        {false, 2, {3, 26, 10, 15, R}, {3, 26, 10, 15, R}},
        {false, 3, {4, 26, 6, 11, R}, {4, 26, 6, 11, R}},
        {false, 7, {9, 30, 4, 12, Lt}, {9, 25, 6, 17, Lt}},
        {false, 8, {10, 12, 6, 20, R}, {10, 7, 6, 20, R}},
        {false, 9, {11, 12, 6, 20, R}, {11, 7, 6, 20, R}},
        {false, 10, {0, 0, 0, 0, 0}, {12, 7, 6, 20, R}},
        {false, 11, {0, 0, 0, 0, 0}, {13, 7, 6, 20, R}},
        {false, 12, {10, 21, 9, 21, R}, {0, 0, 0, 0, 0}},
        {false, 13, {14, 40, 6, 12, R}, {0, 0, 0, 0, 0}},
    };
    for (const char* type : {"A", "I"}) {
        test::HeadlessRun run("");
        Program& p = Built(run, type);
        const bool pie = type[0] == 'I';
        for (const Row& r : rows) {
            const Geometry expected = pie ? r.pie : r.bar;
            if (expected.height == 0) continue;  // not reachable in this variant
            const MenuRecord& m = r.top ? p.menus.TopMenus[r.number] : p.menus.SubMenus[r.number];
            EXPECT_EQ(Of(m), expected) << type << (r.top ? " top " : " sub ") << r.number;
        }
        for (int s : {4, 5, 6}) {
            EXPECT_EQ(p.menus.SubMenus[s].leftColumn, s == 4 ? 33 : s == 5 ? 45 : 26) << s;
        }
        // In the bar text below, C is at offset 3 and Q at offset 69, so a title's column is its
        // offset plus 2: 5 and 71.
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].barColumn, 5);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::Quit].barColumn, 71);
        EXPECT_EQ(p.menus.MenuBarKeys, "CDTNEVFQ");
        // Three blanks before each title, padded to 76 characters.
        EXPECT_EQ(p.menus.MenuBarText,
                  "   ChartType   Data   Titles   Notes   Enhancements   View   Files   Quit   ");
        // Input areas count from 1 and this array from 0, so area 5 is matched with widths[4],
        // which is 57.
        const int widths[] = {20, 18, 17, 23, 57, 19, 25, 19, 33};
        for (int a = 1; a <= 9; ++a)
            EXPECT_EQ(p.menus.InputAreas[a].width, widths[a - 1]) << a;
        EXPECT_EQ(p.menus.InputAreas[5].presetTop, 19);
        EXPECT_EQ(p.menus.InputAreas[5].presetLeft, 12);
        for (int h = 1; h <= 9; ++h) {
            const HelpTopicRecord& t = p.menus.HelpTopics[h];
            EXPECT_EQ(t.leftColumn, 14);
            EXPECT_EQ(t.width, 54);
            EXPECT_EQ(t.topRow + t.height - 1, 21) << h;  // bottom frame on row 21
        }
    }
}

TEST(MenuTreeTest, VariantsAndChoicesFromTheDocument) {
    {
        test::HeadlessRun run("");
        Program& p = Built(run, "A");
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].highlightedItem, 1);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].markers[1], 1);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::Enhancements].itemCount, 8);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::Annotation].itemCount, 2);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::LabelsMode].items[3].kind, ItemCommand);
        // Chart Limits: two label lines that no letter selects.
        EXPECT_EQ(p.menus.SubMenus[SubMenu::ChartLimits].hotKeys.view(),
                  std::string_view("LHSRP\0\0", 7));
    }
    {
        test::HeadlessRun run("");
        Program& p = Built(run, "I");
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].highlightedItem, 9);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].markedItem, 9);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::Enhancements].itemCount, 10);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::Enhancements].items[10].label, "Center(s)");
        EXPECT_EQ(p.menus.SubMenus[SubMenu::Annotation].itemCount, 4);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::LabelsMode].items[3].kind, ItemInputArea);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::LabelsMode].items[4].link, 4);
    }
    {
        test::HeadlessRun run("");
        Program& p = *run.program;
        // Built does not fit here, because the annotation modes have to be set between the reset
        // and the build.
        ResetDocument(p.doc, p.run);
        p.doc[slots::AnnotationMode(Annotation::Values)] = "2";
        p.doc[slots::AnnotationMode(Annotation::Labels)] = "7";  // from elsewhere: no such item
        p.doc[slots::ChartTypeLetter] = "Z";
        BuildMenuTree(p, p.doc);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::ValuesMode].highlightedItem, 2);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::ValuesMode].markers[2], 1);
        // Mode 7 matches no item, so the highlight falls back to item 1, while markedItem 0 and
        // the clear markers show that nothing is chosen.
        EXPECT_EQ(p.menus.SubMenus[SubMenu::LabelsMode].highlightedItem, 1);
        EXPECT_EQ(p.menus.SubMenus[SubMenu::LabelsMode].markedItem, 0);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(p.menus.SubMenus[SubMenu::LabelsMode].markers[i], 0);
        // The unknown letter Z ends the same way: item 1 is highlighted but no chart type is
        // marked.
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].highlightedItem, 1);
        EXPECT_EQ(p.menus.TopMenus[TopMenu::ChartType].markedItem, 0);
    }
}

// Every item a letter can choose runs something, opens something, or is the
// one item that only closes its menu (Stay); the triple finds its row.
TEST(MenuTreeTest, EveryItemRowSaysWhatItDoes) {
    for (const char* type : {"A", "I"}) {
        test::HeadlessRun run("");
        Program& p = Built(run, type);
        // Level 0 stands for the top menu itself; a higher level is a sub-menu number.
        auto check = [&](const MenuRecord& m, int top, int level) {
            for (int i = 1; i <= m.itemCount; ++i) {
                const MenuItem& item = m.items[i];
                // Addresses are compared, so ItemAt must return the row inside the tree and not a
                // copy with equal contents.
                EXPECT_EQ(ItemAt(p.menus, top, level, i), &item);
                const bool opens = item.kind == ItemSubMenu || item.kind == ItemInputArea;
                const bool stay = top == TopMenu::Quit && i == 1;
                if (item.kind == ItemCommand && !stay) {
                    EXPECT_NE(item.action, MenuAction::None)
                        << type << " " << top << "/" << level << "/" << i;
                }
                if (opens) {
                    EXPECT_NE(item.link, 0) << type << " " << top << "/" << level;
                }
            }
            EXPECT_EQ(ItemAt(p.menus, top, level, m.itemCount + 1), nullptr);
        };
        for (int t = 1; t <= kTopMenuCount; ++t)
            check(p.menus.TopMenus[t], t, 0);
        // Top menu 1 is passed for each sub-menu, so the exception for Quit does not apply here.
        // This bound is exclusive, unlike the one for the top menus.
        for (int s = 1; s < kSubMenuCount; ++s)
            check(p.menus.SubMenus[s], 1, s);
        // The chart-line openers name their lines in order.
        for (int i = 2; i <= 6; ++i)
            EXPECT_EQ(p.menus.TopMenus[TopMenu::Enhancements].items[i].param, i - 1) << type;
    }
}

}  // namespace
}  // namespace charvo
