// Where the main window reaches the subsystems that are built around it: the
// page of the layout screen, the touch-up screens, the album strip, help and the about
// window, sounds, the clipboard store and the commands of the other subsystems. Each part
// installs its entries at start-up; an entry left empty does what the program does
// without that part (stated per entry), so nothing pretends a state that is not there.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/Platform.h"
#include "shell/ScreenState.h"

namespace quill {

struct PageRoutes {
  // Whether no cell holds a photo. Empty: true.
  std::function<bool()> isEmpty;
  // "Get Photos" (owner window). Empty: nothing.
  std::function<void(HWND)> getPhotos;
  // Empties the cells and the page clipboard and closes every document. Empty: only the
  // documents are closed.
  std::function<void(HWND)> clear;
  // The Delete key: removes the selected cell's photo; whether there was one. Empty: false.
  std::function<bool()> removeSelectedPhoto;
  // The print button. Empty: a beep (an empty page is not printed).
  std::function<void(HWND)> print;
  // The touch-up photo the page took on message 5029. Empty: none.
  std::function<BlockHandle()> touchUpPhoto;
  // The label families of "Avery Labels" and their display names. Empty: the single
  // family "None" that a missing label file gives.
  std::function<int()> labelFamilyCount;
  std::function<std::string(int)> labelFamilyName;
};

struct TouchUpRoutes {
  // Opens the screen's preview and album with the photo. Empty: nothing opens.
  std::function<void(HWND, ScreenState, BlockHandle)> open;
  // OK and Cancel close the preview and the album; the main window then returns to the
  // layout screen. Save As writes the result. Empty: nothing.
  std::function<void(HWND)> accept;
  std::function<void(HWND)> cancel;
  std::function<void(HWND)> saveAs;
  std::function<void(HWND, int direction)> stepIntensity;
  std::function<void(HWND, int intensity)> setIntensity;
  std::function<void(HWND, int command, int moveStep)> frameCommand;
};

struct AlbumStripRoutes {
  std::function<bool()> isOpen;  // Empty: false
  std::function<void(HWND)> close;
  std::function<void(HWND, ScreenState)> next;
  std::function<void(int row)> scrollTo;
  std::function<void(HWND)> showName;
};

struct HelpRoutes {
  // Index -1 the help index, 0 to 62 a hot spot's topic, 63 the screen's. Empty: nothing.
  std::function<void(HWND, int index)> help;
  // Opens the about window; whether it opened. Empty: false.
  std::function<bool(HWND)> about;
};

struct MainWindowRoutes {
  PageRoutes page;
  TouchUpRoutes touchUp;
  AlbumStripRoutes album;
  HelpRoutes help;
  // Plays a sound file of the program directory to its end. Empty: the system's player.
  std::function<void(const char* fileName)> playSound;
  // A picture from the scanner or camera (message 1024). Empty: the picture is freed.
  std::function<void(HWND, BlockHandle)> acquiredPicture;
  // The clipboard store: render the delayed format, and the clipboard was emptied.
  std::function<void()> renderClipboard;
  std::function<void()> clearClipboardStore;
};

MainWindowRoutes& MainRoutes();

// Commands of the other subsystems (slide show, templates, acquisition, image operations,
// ...). The handler returns true when it changed the active photo; the main window then
// marks the document modified and repaints the page. A command without a handler does
// nothing.
using MainCommandHandler = std::function<bool(HWND mainWindow, int command)>;
void RegisterMainCommands(int first, int last, MainCommandHandler handler);
// Runs the registered handler of a command; false when there is none.
bool RunMainCommand(HWND mainWindow, int command, bool* photoChanged);

}  // namespace quill
