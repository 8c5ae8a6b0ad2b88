// The hourglass cursor around work that makes the user wait (reading, writing, creating a
// document). The core only brackets the work; the Windows program installs the switch.
#pragma once

namespace quill {

// Called with true when the first bracket opens and false when the last one closes.
using CursorSwitch = void (*)(bool busy);
void InstallCursorSwitch(CursorSwitch change);

// Shows the hourglass from construction until end() or destruction; brackets nest.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor() { end(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  // Restores the arrow early (before a message box, say); later calls do nothing.
  void end();

 private:
  bool open_ = true;
};

}  // namespace quill
