// The page view ("viewwnd") of the layout screen and what the rest of the program asks of
// the page: placing new photos, Get Photos, clearing, printing, the touch-up photo and
// the label families. The page's state (layout, photo list, strip page) lives for the
// whole run; the window comes and goes with the layout screen.
//
// Messages the page view takes from the main window:
//   5027 margin (wParam 80 to 100)      5028 recompute from the printer
//   5029 take the touch-up photo        5031 recompute the cells
//   5032 layout mode (wParam 0 to 4)    6027 strip page (wParam)
//   6024 paint the strip (lParam the strip window)
//   6025 strip clicked (wParam x, lParam the strip window)
//   WM_COMMAND 40001 cut, 40002 copy, 40003 paste, 40005 help, 40007 rotate; lParam 100
//   acts on the selected cell, else on the cell the menu was opened on.
// It sends the main window 5033 and 5034 (the photo-size readouts) and 6026 (the number of
// strip pages).
#pragma once

#include <windows.h>

#include <vector>

#include "layout/LabelFile.h"
#include "layout/PageLayout.h"
#include "layout/PagePhotos.h"

namespace quill {

LRESULT CALLBACK PageViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sets the page view's class procedure and the documents' place-on-page hook (unless a
// test harness set its own) and the main window's page routes. Called at start-up before
// the window classes are registered.
void InstallPageView();

// A new document's photo goes onto the page (the documents' place-on-page hook).
void PlaceNewPhoto(HWND document);
// Whether no cell holds a photo.
bool PageHoldsNoPhoto();
// Empties every cell and the page clipboard, closes every document, selects cell 0.
void ClearPage();
// The Delete key: the selected cell's photo leaves the page; whether there was one.
bool RemoveSelectedPagePhoto();
// "Get Photos": the multi-select open dialog, each chosen file opened onto the page.
void GetPhotos(HWND owner);
// Prints the selected layout with the photos of its cells (beeps on an empty page, stops
// silently without a printer).
void PrintPage(HWND owner);
// The photo message 5029 took for the touch-up screens, or null.
BlockHandle PageTouchUpPhoto();
// The label families of "lblspec.ini" in the program directory.
std::vector<LabelFamily> PageLabelFamilies();

// The page's state, for tests and benchmarks.
const PageLayout& CurrentPageLayout();
const PagePhotos& CurrentPagePhotos();

}  // namespace quill
