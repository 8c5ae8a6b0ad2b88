/*
 * Hands instance and command line to RunProgram, whose result is returned.
 */
#include <windows.h>

#include "shell/win32/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  return quill::RunProgram(instance, commandLine);
}
