// The menu tree: eight pull-downs on the menu bar, fourteen sub-menus, nine
// Data Input Areas, nine help topics, the key legends and the error texts.
// All fixed tables, built anew from the document after every return to the
// Data Screen's outer loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/pstring.h"
#include "menus/key_legends.h"

namespace charvo {

struct ChartDocument;
struct MenuUi;

constexpr int kTopMenuCount = 8;
constexpr int kSubMenuCount = 14;
constexpr int kInputAreaCount = 9;
constexpr int kHelpTopicCount = 9;
constexpr int kErrorTextCount = 10;  // the tenth: a platform depth beyond three digits
constexpr int kMaxMenuItems = 15;

// The menus of the bar, in their order.
namespace TopMenu {
constexpr int ChartType = 1, Data = 2, Titles = 3, Notes = 4, Enhancements = 5, View = 6, Files = 7,
              Quit = 8;
}  // namespace TopMenu

// The sub-menus; a sub-menu's number is also the level it runs at.
namespace SubMenu {
constexpr int PieCentres = 1;  // Enhancements, Center(s)
constexpr int Values = 2;      // Data, Values
constexpr int Names = 3;       // Data, Names
constexpr int TitleItems = 4;  // Titles, any title
constexpr int NoteItems = 5;   // Notes, any note
constexpr int ChartLine = 6;   // Enhancements, any of the five chart lines
constexpr int Annotation = 7;  // Enhancements, Annotation
constexpr int ValuesMode = 8;  // the four modes of Annotation's items, in order
constexpr int LabelsMode = 9;
constexpr int PercentagesMode = 10;
constexpr int PieLabelsMode = 11;
constexpr int ChartLimits = 12;
constexpr int Rooms = 13;
}  // namespace SubMenu

enum ItemKind : std::uint8_t { ItemCommand = 0, ItemLabel = 1, ItemInputArea = 2, ItemSubMenu = 3 };
constexpr std::uint8_t OpensLeft = 8;
constexpr std::uint8_t OpensRight = 9;
constexpr std::uint8_t PlainMenu = 0;
constexpr std::uint8_t DirectSelection = 1;

// What choosing an item runs, beside opening what its kind opens; the
// program above the menus decides how (MenuCommands).
enum class MenuAction : std::uint8_t {
    None,
    ChartType,  // the chart type of the item's number
    Graph,
    ViewData,
    Print,
    Get,
    Save,
    Directory,
    Reset,
    Quit,
    PieCentre,  // the Multiple Entry form of the pie the sub-menu's item names
    SetValues,  // the values of set `param`
    ItemColors,
    ItemPatterns,
    NameText,
    NameColor,
    NameFont,
    NameSize,
    NotePosition,
    NoteLine,
    AnnotationMode,  // mode `param` of the annotation the parent names
};

// One item of a menu: its label, its kind, the sub-menu or input area it
// opens (link), what it runs and the number that says what on (`param`:
// the set, the mode, the chart line of the sub-menu it opens).
struct MenuItem {
    PString<30> label;
    std::uint8_t kind = 0;
    std::uint8_t link = 0;
    MenuAction action = MenuAction::None;
    std::uint8_t param = 0;
};

struct MenuRecord {
    PString<30> title;
    PString<15> hotKeys;
    std::array<MenuItem, kMaxMenuItems + 1> items{};  // 1..15
    std::array<std::uint8_t, kMaxMenuItems + 1> markers{};
    std::uint8_t childSide = 0;
    std::uint8_t selectionType = PlainMenu;
    int itemCount = 0;
    int barColumn = 0;
    int topRow = 0;
    int leftColumn = 0;
    int height = 0;
    int width = 0;
    int defaultItem = 0;
    int highlightedItem = 0;
    int markedItem = 0;
    std::uint8_t normalAttr = 0;
    std::uint8_t highlightAttr = 0;
    std::uint8_t frameAttr = 0;
    std::uint8_t frameKind = 0;
    std::uint8_t resetHighlight = 0;
    Legend legend = Legend::None;
    int helpTopic = 0;
};

struct InputAreaRecord {
    PString<30> label;
    PString<30> prompt;
    std::uint8_t valueType = 0;  // 0 byte, 1 whole number, 2 real, 3 character, 4 text
    int topRow = 0;
    int leftColumn = 0;
    int height = 0;
    int width = 0;
    int presetTop = 0;
    int presetLeft = 0;
    int fieldOffset = 0;
    int maxLength = 0;
    int decimals = 0;
    std::uint8_t attr = 0;
    std::uint8_t frameAttr = 0;
    std::uint8_t frameKind = 0;
    Legend legend = Legend::None;
    int helpTopic = 0;
    int errorText = 0;
};

struct HelpTopicRecord {
    int firstLine = 0;
    int lastLine = 0;
    int lineCount = 0;
    int topRow = 0;
    int leftColumn = 0;
    int height = 0;
    int width = 0;
    std::uint8_t attr = 0;
    std::uint8_t frameAttr = 0;
    std::uint8_t frameKind = 0;
    std::uint8_t explode = 0;
    std::uint8_t shadow = 0;
    Legend legend = Legend::None;
};

// The tree and the state of the engine that walks it.
struct MenuState {
    std::array<MenuRecord, kTopMenuCount + 1> TopMenus{};           // 1..8
    std::array<MenuRecord, kSubMenuCount + 1> SubMenus{};           // 1..14
    std::array<InputAreaRecord, kInputAreaCount + 1> InputAreas{};  // 1..9
    std::array<HelpTopicRecord, kHelpTopicCount + 1> HelpTopics{};  // 1..9
    std::array<std::string, kErrorTextCount + 1> ErrorTexts{};      // 1..10
    std::string MenuBarText;
    std::string MenuBarKeys;
    int columns = 80;
    int rows = 25;

    int CurrentTopMenu = 1;
    int CurrentLevel = 0;
    // The pull-down and sub-menus open now, the innermost last: where a
    // click lands among them.
    std::vector<const MenuRecord*> OpenMenus;
    PString<6> ContextPath;
    PString<6> ReplayPath;
    std::uint8_t keyboardFlags = 0;  // the NumLock state the indicator stands for
    std::uint8_t savedKeyboardFlags = 0;
};

// Fills every table from the document, resets the window stack, shows the
// cursor, clears LeaveMainLoop and sets ReplayActive.
void BuildMenuTree(MenuUi p, const ChartDocument& doc);

// The item a (top menu, level, item) triple names: level 0 for an item of
// the top menu, else one of that sub-menu; none outside the tree.
const MenuItem* ItemAt(const MenuState& menus, int topMenu, int level, int item);

}  // namespace charvo
