// A stand-in main window and the document classes with their real procedures, for the
// document and painter tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "image/Image.h"

namespace quill::test {

// Registers the document and full-screen classes with their procedures (replacing a
// registration made without them) and the page-view and strip classes, creates a hidden
// main window and installs it as the program's main window.
class DocumentWorld {
 public:
  DocumentWorld();
  ~DocumentWorld();
  HWND main() const { return main_; }
  // A document of a 24-bit Image of w x h titled title.
  HWND Open(int w, int h, const std::string& title);
  // Commands the main window received.
  static std::vector<int>& Commands();

  PlatformFixture platform;

 private:
  HWND main_ = nullptr;
  HWND previousMain_ = nullptr;
};

// A 24-bit Image, every pixel (r, g, b).
Image FlatRgb(int w, int h, int r, int g, int b);

// A folder path under the Windows temporary folder with the file name appended.
std::string WindowsTempFile(const std::string& name);

}  // namespace quill::test
