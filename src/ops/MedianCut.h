// Median cut over the reduced colour histogram: 32 levels per channel (the value shifted
// right by 3), boxes split by population and extent, one palette entry per box in order
// of falling population. After the cut the histogram holds, in every cell of a box, that
// box's palette index, so it doubles as the inverse colour map; cells outside every box
// stay 0 and so map to entry 0.
#pragma once

#include <cstdint>

namespace quill {

constexpr int kLevelShift = 3;
constexpr int kLevels = 32;
constexpr int kHistogramCells = kLevels * kLevels * kLevels;
constexpr int kMaxPaletteColours = 256;

constexpr int ChannelLevel(int value) { return value >> kLevelShift; }
constexpr int HistogramCell(int redLevel, int greenLevel, int blueLevel) {
  return (redLevel * kLevels + greenLevel) * kLevels + blueLevel;
}
// The channel value a median level stands for: level 31 gives 255, level 0 gives 0.
constexpr int LevelValue(int level) { return 8 * level + level / 4; }

struct MedianCutPalette {
  int colours = 0;
  std::uint8_t red[kMaxPaletteColours] = {};
  std::uint8_t green[kMaxPaletteColours] = {};
  std::uint8_t blue[kMaxPaletteColours] = {};
};

// Builds the palette from a histogram of kHistogramCells pixel counts (addressed by
// HistogramCell) and turns the histogram into the inverse map. Returns the number of
// palette entries (0 only for an empty histogram).
int MedianCut(std::uint32_t* histogram, MedianCutPalette* palette);

}  // namespace quill
