#include "ops/MedianCut.h"

#include <cstddef>

namespace quill {
namespace {

// Initial boxes are 8 levels on a side: a 4 x 4 x 4 grid over the level cube.
constexpr int kInitialBoxSide = 8;
constexpr int kMaxBoxes = 256;

enum Axis { kRed = 0, kGreen = 1, kBlue = 2 };
enum class BoxState : std::uint8_t { Splittable = 0, NotSplittable = 1, Assigned = 2 };

// Half-open level ranges, indexed by Axis.
struct Box {
  std::uint8_t low[3];
  std::uint8_t high[3];
  BoxState state;
  // Box pixel counts fit 32 bits: an Image block holds fewer than 2^31 bytes.
  std::uint32_t count;
};

int Extent(const Box& b, int axis) { return b.high[axis] - b.low[axis]; }
int ExtentSum(const Box& b) { return Extent(b, kRed) + Extent(b, kGreen) + Extent(b, kBlue); }

// The population of every slice of the box along each axis (slices[axis][level]), from
// one pass over the box's cells.
struct SliceSums {
  std::uint64_t of[3][kLevels];
};

void SumSlices(const std::uint32_t* histogram, const Box& b, SliceSums* sums) {
  for (auto& axis : sums->of)
    for (auto& s : axis) s = 0;
  for (int r = b.low[kRed]; r < b.high[kRed]; ++r) {
    for (int g = b.low[kGreen]; g < b.high[kGreen]; ++g) {
      const std::uint32_t* run = histogram + HistogramCell(r, g, 0);
      std::uint64_t rowSum = 0;
      for (int bl = b.low[kBlue]; bl < b.high[kBlue]; ++bl) {
        rowSum += run[bl];
        sums->of[kBlue][bl] += run[bl];
      }
      sums->of[kRed][r] += rowSum;
      sums->of[kGreen][g] += rowSum;
    }
  }
}

std::uint64_t SumBox(const std::uint32_t* histogram, const Box& b) {
  std::uint64_t sum = 0;
  for (int r = b.low[kRed]; r < b.high[kRed]; ++r)
    for (int g = b.low[kGreen]; g < b.high[kGreen]; ++g) {
      const std::uint32_t* run = histogram + HistogramCell(r, g, 0);
      for (int bl = b.low[kBlue]; bl < b.high[kBlue]; ++bl) sum += run[bl];
    }
  return sum;
}

// Walks an axis from the low end adding whole slices while the running sum is below half
// and the level is below high - 1; gives the level where the walk stopped.
int WalkAxis(const std::uint64_t* slices, int low, int high, std::uint64_t half,
             std::uint64_t* runningSum) {
  std::uint64_t sum = 0;
  int level = low;
  while (sum < half && level < high - 1) sum += slices[level++];
  *runningSum = sum;
  return level;
}

// The splittable box with the largest (extent sum - 3) x count above 0; the earlier box
// wins a tie. -1 when none qualifies.
int PickBoxToSplit(const Box* boxes, int count) {
  int best = -1;
  std::uint64_t bestProduct = 0;
  for (int i = 0; i < count; ++i) {
    const Box& b = boxes[i];
    if (b.state != BoxState::Splittable) continue;
    const int extra = ExtentSum(b) - 3;
    if (extra <= 0) continue;
    const std::uint64_t product = std::uint64_t(extra) * b.count;
    if (product > bestProduct) {
      bestProduct = product;
      best = i;
    }
  }
  return best;
}

int ChooseAxis(const Box& b) {
  const int r = Extent(b, kRed), g = Extent(b, kGreen), bl = Extent(b, kBlue);
  if (r >= g && r >= bl) return kRed;
  return g >= bl ? kGreen : kBlue;
}

// Splits until there are kMaxBoxes boxes or none can be split. Returns the box count.
int SplitBoxes(const std::uint32_t* histogram, Box* boxes, int count) {
  SliceSums sums;
  while (count < kMaxBoxes) {
    const int pick = PickBoxToSplit(boxes, count);
    if (pick < 0) break;
    Box& box = boxes[pick];
    if (ExtentSum(box) <= 3) {
      box.state = BoxState::NotSplittable;
      continue;
    }
    const int axis = ChooseAxis(box);
    SumSlices(histogram, box, &sums);
    const std::uint64_t half = (std::uint64_t(box.count) + 1) / 2;
    std::uint64_t running = 0;
    const int cut = WalkAxis(sums.of[axis], box.low[axis], box.high[axis], half, &running);
    if (running == 0) {
      // Only empty low slices: the box shrinks and keeps its count.
      box.low[axis] = static_cast<std::uint8_t>(cut);
      continue;
    }
    const std::uint32_t remaining = box.count - static_cast<std::uint32_t>(running);
    Box upper = box;
    box.high[axis] = static_cast<std::uint8_t>(cut);
    box.count = static_cast<std::uint32_t>(running);
    if (remaining > 0) {
      upper.low[axis] = static_cast<std::uint8_t>(cut);
      upper.count = remaining;
      upper.state = BoxState::Splittable;
      boxes[count++] = upper;
    }
  }
  return count;
}

void FillBox(std::uint32_t* histogram, const Box& b, std::uint32_t value) {
  for (int r = b.low[kRed]; r < b.high[kRed]; ++r)
    for (int g = b.low[kGreen]; g < b.high[kGreen]; ++g) {
      std::uint32_t* run = histogram + HistogramCell(r, g, 0);
      for (int bl = b.low[kBlue]; bl < b.high[kBlue]; ++bl) run[bl] = value;
    }
}

// Gives every box, in order of falling count (the earlier box on a tie), the next
// palette index and its median colour, and writes the index into its cells.
int AssignColours(std::uint32_t* histogram, Box* boxes, int count, MedianCutPalette* palette) {
  SliceSums sums;
  int assigned = 0;
  for (int round = 0; round < count; ++round) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
      const Box& b = boxes[i];
      if (b.state == BoxState::Assigned || b.count == 0) continue;
      if (best < 0 || b.count > boxes[best].count) best = i;
    }
    if (best < 0) break;
    Box& box = boxes[best];
    box.state = BoxState::Assigned;
    const int index = assigned++;
    SumSlices(histogram, box, &sums);
    const std::uint64_t half = box.count / 2;
    std::uint8_t value[3];
    for (int axis = kRed; axis <= kBlue; ++axis) {
      std::uint64_t ignored = 0;
      const int median = WalkAxis(sums.of[axis], box.low[axis], box.high[axis], half, &ignored);
      value[axis] = static_cast<std::uint8_t>(LevelValue(median));
    }
    palette->red[index] = value[kRed];
    palette->green[index] = value[kGreen];
    palette->blue[index] = value[kBlue];
    FillBox(histogram, box, static_cast<std::uint32_t>(index));
  }
  palette->colours = assigned;
  return assigned;
}

}  // namespace

int MedianCut(std::uint32_t* histogram, MedianCutPalette* palette) {
  Box boxes[kMaxBoxes];
  int count = 0;
  for (int r = 0; r < kLevels; r += kInitialBoxSide)
    for (int g = 0; g < kLevels; g += kInitialBoxSide)
      for (int b = 0; b < kLevels; b += kInitialBoxSide) {
        Box box{{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)},
                {std::uint8_t(r + kInitialBoxSide), std::uint8_t(g + kInitialBoxSide),
                 std::uint8_t(b + kInitialBoxSide)},
                BoxState::Splittable,
                0};
        const std::uint64_t sum = SumBox(histogram, box);
        if (sum == 0) continue;
        box.count = static_cast<std::uint32_t>(sum);
        boxes[count++] = box;
      }
  count = SplitBoxes(histogram, boxes, count);
  return AssignColours(histogram, boxes, count, palette);
}

}  // namespace quill
