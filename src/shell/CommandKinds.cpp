/*
 * Decides from the command id which image kinds a command takes: one function tells whether a
 * restriction exists, the other applies it. Both test the same groups of commands, so a newly
 * restricted command has to be added to each.
 */
#include "shell/CommandKinds.h"

#include "ops/KindConversion.h"
#include "shell/CommandIds.h"

namespace quill {
namespace {

// Includes both ends and depends on the numeric order of ImageKind: Gray8, 1, lies within Gray8 to
// Indexed16 but outside Rgb24 to Indexed16, 2 to 4.
bool Between(ImageKind kind, ImageKind first, ImageKind last) {
  return static_cast<int>(kind) >= static_cast<int>(first) &&
         static_cast<int>(kind) <= static_cast<int>(last);
}

bool IsConversion(int command) { return command >= CMD_TO_BLACK_WHITE && command <= CMD_TO_RGB; }
bool IsBlurLike(int command) {
  return command == CMD_BLUR || command == CMD_SHARPEN ||
         (command >= CMD_EFFECT_FIRST && command <= CMD_EFFECT_LAST);
}

}  // namespace

bool CommandHasKindRule(int command) {
  return command == CMD_BRIGHTNESS || command == CMD_TONE || command == CMD_HUE_SATURATION ||
         command == CMD_STITCH || IsBlurLike(command) || IsConversion(command);
}

bool CommandAcceptsKind(int command, ImageKind kind) {
  if (command == CMD_BRIGHTNESS || command == CMD_TONE)
    return Between(kind, ImageKind::Gray8, ImageKind::Indexed16);
  if (command == CMD_HUE_SATURATION) return Between(kind, ImageKind::Rgb24, ImageKind::Indexed16);
  if (command == CMD_STITCH || IsBlurLike(command))
    return kind == ImageKind::Gray8 || kind == ImageKind::Rgb24;
  if (IsConversion(command)) return ConversionAccepts(command, kind);
  return true;
}

}  // namespace quill
