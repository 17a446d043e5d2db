// The Files menu's Save, Get and Reset dialogs and the name field that Save
// and Get share. Each reports to its caller through LastKey: 'Y' when it
// did its work, 27 when it was cancelled or failed, otherwise the answer key.
#pragma once

#include <string_view>

namespace charvo {

struct FileContext;

// The 8-character name field at interior (32, 5) of the caller's window.
// Leaves the name with ".CVO" in WorkFileName (CurrentFileName when nothing
// was typed) and the key that ended the entry, Enter or Esc, in LastKey.
void EnterFileName(FileContext p);

// Files, Save. LastKey: 'Y' written, 'N' overwrite declined, 27 cancelled,
// invalid name or the write failed. CurrentFileName changes only on 'Y'.
// Saving over the file the document was read from asks whether to replace
// it when another program changed it since.
void SaveDialog(FileContext p);

// Writes the document to WorkFileName inside the open Save window. LastKey:
// 'Y' written (CurrentFileName := WorkFileName), 27 invalid name or failure.
void WriteDocument(FileContext p);

// Files, Get with ask = 1 (the user types the name); the directory browser
// calls it with ask = 0 and WorkFileName set. LastKey: 'Y' the document was
// replaced, 27 cancelled, no such file or unreadable, else the declining key.
void GetDialog(FileContext p, int ask);

// Notes the open document file, just read as `name`, as the version of the
// document on disk, for Save to tell when another program changed it.
void RememberReadVersion(FileContext p, std::string_view name);

// Files, Reset: asks and leaves the key, as typed, in LastKey and its window
// open; the caller closes it with CloseFrame and applies the defaults on 'Y'
// or 'y'.
void ResetDialog(FileContext p);

}  // namespace charvo
