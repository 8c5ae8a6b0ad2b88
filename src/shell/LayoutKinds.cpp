/*
 * Maps layout-kind ids to page layout modes and steps through the kinds in a cycle, with the label
 * families as an inner loop.
 */
#include "shell/LayoutKinds.h"

namespace quill {

int LayoutModeOfKind(int kind) {
  switch (kind) {
    case kAveryLabels: return 0;
    case kLandscapePhotos: return 2;
    case kPortraitPhotos: return 3;
    case kMixedPhotos: return 1;
    case kOneSizePhotos: return 4;
    default: return -1;
  }
}

bool KindShowsPhotoSize(int kind) { return kind == kAveryLabels || kind == kOneSizePhotos; }

LayoutChoice NextLayoutChoice(LayoutChoice current, int familyCount) {
  if (current.kind == kAveryLabels) {
    // With three families, index 2 steps to 3 and moves on to landscape photos.
    if (++current.labelIndex >= familyCount) return {kLandscapePhotos, 0};
    return current;
  }
  if (current.kind == kOneSizePhotos) return {kAveryLabels, 0};
  if (current.kind < kAveryLabels || current.kind > kOneSizePhotos) return {kStartLayoutKind, 0};
  return {current.kind + 1, 0};
}

}  // namespace quill
