/*
 * Keeps one process-wide pointer to the command-state record and turns an image kind into enable
 * flags. The pointer is stored without being deleted or copied here, and ApplyKindCommandStates
 * writes to the record it is handed, not to the installed one.
 */
#include "shell/CommandStates.h"

#include "shell/CommandIds.h"

namespace quill {
namespace {
CommandStates* gStates = nullptr;
}

CommandStates* CurrentCommandStates() { return gStates; }
void InstallCommandStates(CommandStates* states) { gStates = states; }

void ApplyKindCommandStates(CommandStates& states, ImageKind kind) {
  const int k = static_cast<int>(kind);
  const bool tone = k >= 1 && k <= 4;
  const bool colour = k >= 2 && k <= 4;
  const bool filters = k == 1 || k == 2;
  states.enable(CMD_BRIGHTNESS, tone);
  states.enable(CMD_TONE, tone);
  states.enable(CMD_HUE_SATURATION, colour);
  states.enable(CMD_BLUR, filters);
  states.enable(CMD_SHARPEN, filters);
  for (int c = CMD_EFFECT_FIRST; c <= CMD_EFFECT_LAST; ++c) states.enable(c, filters);
}

}  // namespace quill
