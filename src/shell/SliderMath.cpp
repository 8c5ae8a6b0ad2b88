#include "shell/SliderMath.h"

#include <algorithm>
#include <cstdlib>

#include "shell/HotSpotMap.h"

namespace quill {
namespace {

// The thumb's travel along the track: the distance from its first to its last place.
int Travel(int index) {
  const ThumbTravel t = SliderThumbTravel(index);
  return std::max(1, t.last - t.first);
}

}  // namespace

int MarginValue(int thumbLeft) {
  const ThumbTravel t = SliderThumbTravel(kMarginSlider);
  // Integer division toward zero, as the value has always been computed.
  const int value = (t.first - thumbLeft) * 20 / Travel(kMarginSlider) + 100;
  return std::clamp(value, 0, 100);
}

int StripPositionOfThumb(int index, int thumbTop, int maximum) {
  if (maximum <= 0) return 0;
  const ThumbTravel t = SliderThumbTravel(index);
  const int position = (thumbTop - t.first) * (maximum + 1) / Travel(index);
  return std::clamp(position, 0, maximum);
}

int StripThumbForPosition(int index, int position, int maximum) {
  const ThumbTravel t = SliderThumbTravel(index);
  if (position <= 0 || maximum <= 0) return t.first;
  if (position >= maximum) return t.last;
  return ClampThumb(index, t.first + (t.last - t.first) * position / maximum);
}

int IntensityOfThumb(int thumbTop) {
  const ThumbTravel t = SliderThumbTravel(kIntensitySlider);
  const int value = 100 - (thumbTop - t.first) * 100 / Travel(kIntensitySlider);
  return std::clamp(value, 0, 100);
}

int IntensityThumbFor(int intensity) {
  const ThumbTravel t = SliderThumbTravel(kIntensitySlider);
  const int clamped = std::clamp(intensity, 0, 100);
  return ClampThumb(kIntensitySlider, t.first + (t.last - t.first) * (100 - clamped) / 100);
}

int ClampThumb(int index, int position) {
  const ThumbTravel t = SliderThumbTravel(index);
  if (t.last < t.first) return position;
  return std::clamp(position, t.first, t.last);
}

int DragThumb(int index, int position, int movement) {
  return ClampThumb(index, position + movement);
}

UncoveredTrack TrackUncoveredByMove(int oldPosition, int newPosition) {
  UncoveredTrack u;
  const int moved = std::abs(newPosition - oldPosition);
  if (moved == 0) return u;
  if (moved >= kThumbLength) {
    u.wholeThumb = true;
    return u;
  }
  // Forward, the strip the thumb left starts at its old place; backward, it begins just
  // past the thumb's new far end.
  u.start = newPosition > oldPosition ? oldPosition : newPosition + kThumbLength;
  u.length = moved;
  return u;
}

}  // namespace quill
