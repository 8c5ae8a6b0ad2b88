// The program's start-up and main window with open routes that record what they are
// asked to open: one line per name in the file named by QUILLORA_HARNESS_LOG.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "shell/ProcessState.h"
#include "shell/win32/ShellState.h"
#include "shell/win32/Startup.h"

namespace {

void Record(const char* what) {
  // An open that takes a while, so tests can tell whether a second instance waits for it.
  if (const char* delay = std::getenv("QUILLORA_HARNESS_OPEN_DELAY_MS")) Sleep(std::atoi(delay));
  const char* log = std::getenv("QUILLORA_HARNESS_LOG");
  if (!log) return;
  if (FILE* f = std::fopen(log, "ab")) {
    std::fprintf(f, "%s %s\n", what, quill::CurrentFileName);
    std::fclose(f);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  quill::Shell().open.openByName = [] { Record("open"); };
  quill::Shell().open.openRecent = [] {
    Record("recent");
    return true;
  };
  return quill::RunProgram(instance, commandLine);
}
