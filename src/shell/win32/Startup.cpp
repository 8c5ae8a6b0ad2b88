/*
 * Brings the process up in a fixed order and then runs its message loop. A running instance can
 * take the names and end this start before any settings are read. Window procedures are installed
 * before the classes are registered, and Shell() is filled before the main window is created. The
 * exit code is 0 after a hand-over or a failed start, otherwise the one carried by the quit
 * message.
 */
#include "shell/win32/Startup.h"

#include <memory>
#include <string>

#include "album/win32/AlbumCommands.h"
#include "controls/win32/Controls.h"
#include "formats/Jpeg.h"
#include "formats/win32/OpenSave.h"
#include "image/win32/DocumentWindow.h"
#include "layout/win32/PageView.h"
#include "shell/CommandIds.h"
#include "shell/CommandLine.h"
#include "shell/ResourceIds.h"
#include "shell/win32/CommandStateMenu.h"
#include "shell/win32/MainWindow.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/SingleInstance.h"
#include "shell/win32/Win32Platform.h"
#include "shell/win32/WindowClasses.h"

namespace quill {
namespace {

int ReadDisplayDepth() {
  HDC screen = GetDC(nullptr);
  // Planar displays spread a pixel's bits over planes: 1 bit on 4 planes gives depth 4, 24 bits on
  // 1 plane gives 24.
  int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return depth;
}

void ReadStartupState(ShellState& s) {
  s.displayDepth = ReadDisplayDepth();
  s.ini = std::make_unique<ProfileIniStore>(ProfileIniStore::DefaultPath());
  // Each step from here feeds the next: the ini store backs the settings, their gamma values build
  // the gamma tables, and those build the dither tables.
  s.settings = std::make_unique<SettingsStore>(*s.ini);
  s.values = ReadStartupSettings(*s.settings, s.recent);
  s.gamma = BuildGammaTables(s.values.gamma[0], s.values.gamma[1], s.values.gamma[2]);
  s.ditherTables = BuildDitherTables(s.gamma, s.displayDepth);
  SetJpegSettings({s.values.blackGeneration, s.values.underColourRemoval});
}

int RunMessageLoop(ShellState& s) {
  MSG msg;
  // GetMessageA returns 0 for WM_QUIT and -1 on an error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // A message taken as an accelerator or by the TWAIN filter must not be dispatched a second
    // time.
    if (s.accelerators && TranslateAcceleratorA(s.mainWindow, s.accelerators, &msg)) continue;
    if (s.twainOpen && s.twainFilter && s.twainFilter(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int RunProgram(HINSTANCE instance, const char* commandLine) {
  InstallWin32Platform();
  const std::vector<std::string> names = SplitCommandLine(commandLine ? commandLine : "");

  if (IsNewShell() && HandToRunningInstance(names)) return 0;

  // A main procedure set earlier is kept.
  if (!WindowProcedures().main) WindowProcedures().main = MainWindowProc;
  InstallControlProcedures();
  InstallDocumentWindowProcedures();
  InstallPageView();
  InstallOpenRoutes();
  if (!RegisterWindowClasses(instance)) return 0;

  ShellState& s = Shell();
  s.instance = instance;
  ReadStartupState(s);
  InstallAlbumCommands();
  s.commandState = LoadMenuA(instance, MAKEINTRESOURCEA(IDM_COMMAND_STATE));
  // Static, so the object behind the installed pointer lasts beyond this call.
  static std::unique_ptr<MenuCommandStates> states;
  if (s.commandState) {
    states = std::make_unique<MenuCommandStates>(s.commandState);
    InstallCommandStates(states.get());
  }

  s.mainWindow = CreateMainWindow(instance);
  if (!s.mainWindow) return 0;
  SetMessageOwner(s.mainWindow);

  // TWAIN registration joins here once acquisition exists.
  RebuildRecentMenu(s.commandState, s.recent, s.recentMenuEntries);

  ShowWindow(s.mainWindow, SW_SHOW);
  UpdateWindow(s.mainWindow);

  s.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));
  HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_QUILLORA_SMALL));
  SendMessageA(s.mainWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

  // SendMessageA returns only after the command is handled, so each name's text stays valid and
  // the files are opened in order.
  for (const std::string& name : names)
    SendMessageA(s.mainWindow, WM_COMMAND, CMD_OPEN_BY_NAME, reinterpret_cast<LPARAM>(name.c_str()));

  return RunMessageLoop(s);
}

}  // namespace quill
