// The open commands of the main window: 118 (by name) and 114 to 117 (recent files).
#pragma once

#include <windows.h>

#include <string>

namespace quill {

// Command 118. With text, the text (lower case) becomes CurrentFileName first; a text
// too long to keep is refused with a message and nothing is opened.
void OpenByName(HWND mainWindow, const char* text);
// Commands 114 to 117.
void OpenRecent(HWND mainWindow, int command);
// After a successful open: records the document's path in the recent-file list and
// rebuilds the menu entries when they moved.
void AddRecentFile(const std::string& path);

void ShowPathTooLong(const std::string& path);

}  // namespace quill
