// Outlines of paths: a stroke becomes a fillable path (the union of one quad per segment
// and the joins and caps), filled with the non-zero rule like every other shape.
#pragma once

#include "Path.h"

namespace assets {

enum class LineJoin { Round, Miter, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
  double width = 1.0;
  LineJoin join = LineJoin::Round;
  LineCap cap = LineCap::Round;
  double miterLimit = 4.0;  // beyond this ratio of miter length to half width: bevel
};

// The path must already be in pixel space: widths are measured there.
Path StrokePath(const Path& path, const StrokeStyle& style);

}  // namespace assets
