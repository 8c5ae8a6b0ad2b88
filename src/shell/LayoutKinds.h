// The five layout kinds of the layout screen (string ids, shown in the layout-kind box)
// and the page layout modes they stand for, and how the "toggle" button cycles them.
#pragma once

namespace quill {

constexpr int kAveryLabels = 9700;
constexpr int kLandscapePhotos = 9701;
constexpr int kPortraitPhotos = 9702;
constexpr int kMixedPhotos = 9703;
constexpr int kOneSizePhotos = 9704;
constexpr int kStartLayoutKind = kLandscapePhotos;

// The page layout mode of a kind: 9700 mode 0, 9701 mode 2, 9702 mode 3, 9703 mode 1,
// 9704 mode 4; -1 for any other id.
int LayoutModeOfKind(int kind);

// Whether the layout screen shows the photo-size box for a kind (label sheets and one-size
// grids).
bool KindShowsPhotoSize(int kind);

// The kind and the label family in use while the kind is "Avery Labels".
struct LayoutChoice {
  int kind = kStartLayoutKind;
  int labelIndex = 0;
};
// The next choice: on "Avery Labels" the next label family, and after the last family
// (familyCount of them, at least one) "Landscape Photos" with the family back at 0; after
// "One-Size Photos" the first family of "Avery Labels"; otherwise the next kind.
LayoutChoice NextLayoutChoice(LayoutChoice current, int familyCount);

}  // namespace quill
