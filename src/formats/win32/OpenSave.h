// Opening a file into a document and saving documents: the Open, Save and Save As
// commands (101, 103, 104) and the open routes of commands 114 to 118.
#pragma once

#include <windows.h>

namespace quill {

// Reads CurrentFileName and creates its document as a child of owner (the main window
// when null); on success the file joins the recent-file list.
bool OpenImageFile(HWND owner);
// Saves a document under its title, or through Save As when it is untitled or a Photo CD
// picture. True when written; the title then becomes the lower-case path.
bool SaveDocument(HWND document);
// Save As: the dialog, then the save; true when written.
bool SaveDocumentAs(HWND document);

// Runs commands 101, 103 and 104; false for any other command.
bool HandleFileCommand(HWND mainWindow, int command);

// Gives the main window's open commands (114 to 118) their routes to the dispatch,
// unless something else (a test harness) set them already.
void InstallOpenRoutes();

}  // namespace quill
