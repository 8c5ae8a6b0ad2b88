// The sliders of the main window: where their thumbs go and what value a thumb position
// stands for. Positions are the thumb's left edge (margin slider) or top edge (the
// vertical sliders) in client coordinates; the travel of each slider comes from the
// hot-spot map (shell/HotSpotMap.h).
#pragma once

namespace quill {

constexpr int kMarginSlider = 18;
constexpr int kCropStripSlider = 35;
constexpr int kEditStripSlider = 46;
constexpr int kIntensitySlider = 47;
constexpr int kFrameStripSlider = 62;

// The margin percentage of a margin thumb position: 100 at the track's left end, 80 at its
// right end, clamped to 0 to 100.
int MarginValue(int thumbLeft);

// The strip position (0 to maximum) a strip thumb stands for; index is 35, 46 or 62.
int StripPositionOfThumb(int index, int thumbTop, int maximum);
// Where a strip thumb goes for a strip position (stepping and setting the position): the
// track's top for position 0 or maximum 0 or less, its last place for the maximum, in
// proportion between.
int StripThumbForPosition(int index, int position, int maximum);

// The intensity (0 to 100, 100 at the top) an intensity thumb position stands for.
int IntensityOfThumb(int thumbTop);
// The intensity thumb for an intensity: 100 - intensity per cent of the travel down.
int IntensityThumbFor(int intensity);

// A thumb position kept inside its slider's travel.
int ClampThumb(int index, int position);
// A thumb dragged by a mouse movement along its track, stopping at the ends.
int DragThumb(int index, int position, int movement);

// What has to be redrawn when a dragged thumb moves from one position to another: a thumb
// that moved by less than its own length uncovers a strip of track (start and length along
// the track) that the 32 by 32 track piece repaints; a longer move redraws the track face
// at the old position instead.
struct UncoveredTrack {
  bool wholeThumb = false;  // draw the track face at the old position
  int start = 0;            // the uncovered strip, when !wholeThumb and length > 0
  int length = 0;
};
UncoveredTrack TrackUncoveredByMove(int oldPosition, int newPosition);

}  // namespace quill
