// Which image kinds the main window's image commands accept. A command given for a photo
// of another kind (or with no photo) only beeps.
#pragma once

#include "image/Image.h"

namespace quill {

// True when the command has no kind rule, or the kind is one it works on: brightness and
// tone 1 to 4, hue and saturation 2 to 4, blur, sharpen and the special effects 1 and 2,
// stitch gray or RGB, the kind conversions as they accept.
bool CommandAcceptsKind(int command, ImageKind kind);
// Whether the command has a kind rule at all.
bool CommandHasKindRule(int command);

}  // namespace quill
