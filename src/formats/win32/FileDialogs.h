// The Open and Save As dialogs: the platform's file dialogs with the program's type lists,
// the "&Compress" box and the JPEG quality scroll bar, explorer-style with the added
// template 1104 on newer Windows and the classic dialog of template 1072 on older ones.
#pragma once

#include <windows.h>

#include "formats/FileDialogRules.h"

namespace quill {

// True and CurrentFileName set (lower case) when the user chose a file.
bool OpenDialog(HWND owner);
// True and CurrentFileName set when the user chose a name; the chosen folder becomes the
// save directory.
bool SaveAsDialog(HWND owner);

enum class DialogStyle { ByShell, Explorer, Classic };
// The dialogs in a chosen style (tests and screenshots of the classic dialog).
bool RunFileDialog(HWND owner, DialogMode mode, DialogStyle style);

// The help topic F1 opens while a file dialog is up (600 Open, 603 Save As), else 0.
int FileDialogHelpTopic();

}  // namespace quill
