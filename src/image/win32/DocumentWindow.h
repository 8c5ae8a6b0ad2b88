// Documents: every open photo lives in a hidden "TovanelMDI" child window whose slot 0
// holds its DocumentRecord. This file owns their creation and closing, the active
// document, the close question, the zoom commands and the window behaviour (scrolling,
// keys, palette message).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "image/Image.h"

namespace quill {

constexpr const char* kDocumentClass = "TovanelMDI";

// The places where other parts of the program join a document's life. Each may stay
// empty; the document then does without.
struct DocumentHooks {
  // A new document's photo goes onto the page (the new document is active meanwhile).
  std::function<void(HWND document)> placeOnPage;
  // Mouse messages for the editing tools; a message arriving while the previous one is
  // still being handled is dropped.
  std::function<void(HWND document, UINT message, WPARAM wParam, LPARAM lParam)> toolMouse;
  // Shift + arrow (mode 1) and Ctrl + arrow (mode 2) move the selection by a pixel.
  std::function<void(HWND document, int dx, int dy, int mode)> moveSelection;
  // True while a tool drags with the mouse: the keys then do nothing.
  std::function<bool()> mouseDragging;
  // The zoom changed: the selection tools redraw their state.
  std::function<void(HWND document)> zoomChanged;
  // The document goes: the tools release their state, the undo store forgets it.
  std::function<void(HWND document)> releaseTools;
  std::function<void(HWND document)> dropUndo;
  // After a paint that was not interrupted: selection outline, stitch marks.
  std::function<void(HWND view, HDC dc, int mode)> paintOverlay;
  // Before the active documents are asked to close: Cancel to the album window.
  std::function<void()> closeAlbum;
};
DocumentHooks& DocumentWindowHooks();

// The window procedure of "TovanelMDI".
LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the document of an Image (taking it over) as a hidden child of parent, titled
// with CurrentFileName. An Image with a colour table is converted to 24 bits first. The
// new document becomes active and its photo goes onto the page. Returns the window, or
// null when the Image was empty or memory ran out (the Image is freed then).
HWND CreateDocument(HWND parent, Image image, int width, int height, std::uint32_t headerBytes);

HWND ActiveDocument();
int DocumentCount();
bool IsDocumentWindow(HWND window);

// 0 nothing to save, 1 modified, 2 untitled and not yet asked about (asked once until a
// document window is destroyed).
int DocumentNeedsSave(HWND document);
// The active document's modified flag becomes (value == 1): 1 after an edit, 2 after a
// save.
void SetModified(int value);

// Sends every child of the main window except the page view and the layout-sample strip
// a close request, again and again until only those two are left.
void CloseAllDocuments();
// Asks the active document to close, then each document left, until none is left;
// false as soon as one refuses (its user cancelled the question or its save failed).
bool CloseActiveDocuments();
// Command 404: one question for all ("close them without saving?"), then every document
// is closed without its own question. False when the user said No.
bool CloseAllWithoutSaving();
// Marks that the program is ending: closing documents no longer refreshes the status.
void SetShuttingDown(bool shuttingDown);

// The status line for the active document (or for none).
void ShowDocumentStatus();

// Commands 200 to 234 on the active document; true when the zoom changed.
bool ZoomCommand(int command);

// The Image pixel under a client point of a view; false (and the nearest pixel inside)
// when the point lies outside the Image.
bool ClientToImage(HWND view, POINT client, POINT* image);
// The client rectangle an Image rectangle covers; true only when it lay wholly inside.
bool ImageRectToClient(HWND view, const RECT& image, RECT* client);

// Recomputes a view's scroll bars for its zoomed picture and client (creation, size and
// zoom changes). The stitch window asks for a horizontal maximum of 100 to be set as 99.
void UpdateScrollRanges(HWND view, bool hundredAs99 = false);

// The shell's class table gets the document and full-screen procedures.
void InstallDocumentWindowProcedures();

}  // namespace quill
