/*
 * Holds the one ShellState, built on the first Shell() call.
 */
#include "shell/win32/ShellState.h"

namespace quill {

ShellState& Shell() {
  static ShellState state;
  return state;
}

}  // namespace quill
