/*
 * Raises the printable sides before comparing the paper with them, so the paper sides also end at
 * 1 or more and can serve as divisors.
 */
#include "layout/PageGeometry.h"

namespace quill {

PageGeometry NormalisePageGeometry(const PageGeometry& reported) {
  PageGeometry g = reported;
  if (g.resolutionX <= 1) g.resolutionX = 1;
  if (g.resolutionY <= 1) g.resolutionY = 1;
  if (g.width <= 0) g.width = 1;
  if (g.height <= 0) g.height = 1;
  if (g.paperWidth < g.width) g.paperWidth = g.width;
  if (g.paperHeight < g.height) g.paperHeight = g.height;
  return g;
}

}  // namespace quill
