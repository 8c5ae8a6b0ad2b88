// The command-state record: which commands are enabled, greyed and checked. The Windows
// shell keeps it in the never-shown menu 841; the core sets it through this interface.
#pragma once

#include "image/Image.h"

namespace quill {

class CommandStates {
 public:
  virtual ~CommandStates() = default;
  virtual void enable(int command, bool enabled) = 0;
  virtual void check(int command, bool checked) = 0;
};

// The record the program uses, or nullptr before the shell installs one.
CommandStates* CurrentCommandStates();
void InstallCommandStates(CommandStates* states);

// The image operations that suit a kind: 250 and 252 for kinds 1 to 4, 251 for kinds 2
// to 4, 253, 254 and 300 to 318 for kinds 1 and 2.
void ApplyKindCommandStates(CommandStates& states, ImageKind kind);

}  // namespace quill
