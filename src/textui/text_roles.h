// Every colour of the text screens by what it colours: one table, so a screen
// names its role and the attribute byte (foreground in bits 0-3, background
// in bits 4-6, blink in bit 7) is written down once, here.
#pragma once

#include <cstdint>

namespace charvo {

enum class TextRole : std::uint8_t {
    Console,              // the console as the program starts: light grey on black
    MainWindow,           // the Data Screen's window and table frame: white on blue
    MainFrame,            // its outer frame, the banner and the menu bar: white on red
    Data,                 // names, labels and values in the table: yellow on blue
    MenuBarHotKey,        // the hot letters of the menu bar: cyan on red
    BarTitle,             // the open menu's title in the bar: black on light grey
    BarTitleHotKey,       // its hot letter: blue on light grey
    TopMenu,              // a pull-down menu: black on light grey
    TopMenuHighlight,     // its highlighted item: white on red
    TopMenuHotLetter,     // the hot letter of that item: light cyan on red
    SubMenu,              // a sub-menu: black on green
    SubMenuHighlight,     // its highlighted item: green on black
    SubMenuHotLetter,     // the hot letter of a sub-menu's highlighted item: brown on black
    TypedHotLetter,       // the same when the item was reached by its letter: light red
    AnnotationMenu,       // the annotation and room sub-menus: black on cyan
    AnnotationHighlight,  // their highlighted item: cyan on black
    MenuText,             // the console's text while the menus are built: yellow on black
    InputArea,            // a Data Input Area and its frame: black on brown
    ErrorLine,            // the "ERROR:" line of a refused setting
    Legend,               // the key legend on row 24: black on light grey
    NumLock,              // the NUMLOCK indicator: black on cyan
    HelpWindow,           // a help window: black on green
    HelpFrame,            // its frame: black on light grey
    Shadow,               // the shadow of a window: dark grey on black
    Form,                 // a Multiple Entry form: white on brown
    FormField,            // its current field: brown on light grey
    InputModeTitle,       // the title line of INPUT DATA MODE
    InputModeField,       // its current field: blue on magenta
    Viewer,               // the save-order viewer: black on green
    ViewerFrame,          // its frame and hints: black on light grey
    SaveDialog,           // the SAVE window: black on cyan
    SaveLegend,           // its legend line: blue on cyan
    GetDialog,            // the GET window: black on magenta
    GetLegend,            // its legend line: blue on magenta
    ResetDialog,          // the RESET window: black on green
    Directory,            // the directory window and its entries: black on magenta
    DirectoryFrame,       // its frame: black on brown
    DirectoryHighlight,   // the highlighted entry: yellow on black
    DirectoryHelp,        // the directory's help window: black on brown
    DirectoryHelpFrame,   // its frame: black on light grey
    DeleteQuestion,       // FILE DELETE!: white on red
    DeleteFrame,          // its frame: black on light grey
    PrintDialog,          // the PRINT window: black on magenta
    PrintFrame,           // its frame and legends: black on light grey
    PrinterAlarm,         // YOUR PRINTER IS NOT READY!: white on red
    PrinterAlarmFrame,    // its frame: blinking white on red
};

constexpr std::uint8_t AttrOf(TextRole role) {
    // clang-format off
    switch (role) {
        case TextRole::Console: return 0x07;
        case TextRole::MainWindow: return 0x1F;
        case TextRole::MainFrame: return 0x4F;
        case TextRole::Data: return 0x1E;
        case TextRole::MenuBarHotKey: return 0x43;
        case TextRole::BarTitle: return 0x74;
        case TextRole::BarTitleHotKey: return 0x79;
        case TextRole::TopMenu: return 0x74;
        case TextRole::TopMenuHighlight: return 0x4F;
        case TextRole::TopMenuHotLetter: return 0x4B;
        case TextRole::SubMenu: return 0x20;
        case TextRole::SubMenuHighlight: return 0x02;
        case TextRole::SubMenuHotLetter: return 0x06;
        case TextRole::TypedHotLetter: return 0x0C;
        case TextRole::AnnotationMenu: return 0x30;
        case TextRole::AnnotationHighlight: return 0x03;
        case TextRole::MenuText: return 0x0E;
        case TextRole::InputArea: return 0x60;
        case TextRole::ErrorLine: return 0x74;
        case TextRole::Legend: return 0x70;
        case TextRole::NumLock: return 0x30;
        case TextRole::HelpWindow: return 0x20;
        case TextRole::HelpFrame: return 0x70;
        case TextRole::Shadow: return 0x08;
        case TextRole::Form: return 0x6F;
        case TextRole::FormField: return 0x76;
        case TextRole::InputModeTitle: return 0x70;
        case TextRole::InputModeField: return 0x51;
        case TextRole::Viewer: return 0x20;
        case TextRole::ViewerFrame: return 0x70;
        case TextRole::SaveDialog: return 0x30;
        case TextRole::SaveLegend: return 0x31;
        case TextRole::GetDialog: return 0x50;
        case TextRole::GetLegend: return 0x51;
        case TextRole::ResetDialog: return 0x20;
        case TextRole::Directory: return 0x50;
        case TextRole::DirectoryFrame: return 0x60;
        case TextRole::DirectoryHighlight: return 0x0E;
        case TextRole::DirectoryHelp: return 0x60;
        case TextRole::DirectoryHelpFrame: return 0x70;
        case TextRole::DeleteQuestion: return 0x4F;
        case TextRole::DeleteFrame: return 0x70;
        case TextRole::PrintDialog: return 0x50;
        case TextRole::PrintFrame: return 0x70;
        case TextRole::PrinterAlarm: return 0x4F;
        case TextRole::PrinterAlarmFrame: return 0xCF;
    }
    // clang-format on
    return 0x07;
}

}  // namespace charvo
