/*
 * Reduces an image to at most 256 colours and gives every pixel a table index. Pixels are counted
 * in a 32 x 32 x 32 histogram, whose occupied regions become boxes that are split near their
 * medians. The boxes then become table entries, largest count first, and fill a map from histogram
 * cell to index. The pixel loop comes last because it reads both table and map; in the dither
 * modes it looks up a second candidate, which must pass a closeness test against the plain choice.
 */
#include "ReferenceQuantiser.h"

#include <cstdint>
#include <cstdlib>

namespace quill::test {
namespace {

// low is inclusive and high exclusive, so extents of 1, 1, 1 mean a single histogram cell.
struct Box {
  int low[3], high[3];
  int state;  // 0 splittable, 1 not splittable, 2 assigned
  std::uint64_t count;
};

int Cell(int rl, int gl, int bl) { return rl * 1024 + gl * 32 + bl; }
int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

std::uint64_t Slice(const std::vector<std::uint32_t>& h, const Box& b, int axis, int level) {
  std::uint64_t sum = 0;
  for (int r = b.low[0]; r < b.high[0]; ++r)
    for (int g = b.low[1]; g < b.high[1]; ++g)
      for (int bl = b.low[2]; bl < b.high[2]; ++bl) {
        const int at[3] = {r, g, bl};
        if (at[axis] == level) sum += h[Cell(r, g, bl)];
      }
  return sum;
}

// The walk of both the split and the median.
int Walk(const std::vector<std::uint32_t>& h, const Box& b, int axis, std::uint64_t half,
         std::uint64_t* sumOut) {
  std::uint64_t sum = 0;
  int level = b.low[axis];
  // Stopping at the last level leaves a cut at least one level above it. The result is the level
  // after the one that reached half: counts 1, 4, 3 on levels 8 to 10 with half 4 give sum 5 and
  // level 10.
  while (sum < half && level < b.high[axis] - 1) {
    sum += Slice(h, b, axis, level);
    ++level;
  }
  *sumOut = sum;
  return level;
}

const int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

}  // namespace

ReferenceReduction ReferenceReduce(const std::vector<Rgb>& pixels, int width, int height,
                                   ReferenceMode mode) {
  std::vector<std::uint32_t> hist(32768, 0);
  for (const Rgb& p : pixels) ++hist[Cell(p.red >> 3, p.green >> 3, p.blue >> 3)];

  std::vector<Box> boxes;
  for (int r = 0; r < 32; r += 8)
    for (int g = 0; g < 32; g += 8)
      for (int b = 0; b < 32; b += 8) {
        Box box{{r, g, b}, {r + 8, g + 8, b + 8}, 0, 0};
        for (int level = r; level < r + 8; ++level) box.count += Slice(hist, box, 0, level);
        if (box.count) boxes.push_back(box);
      }

  while (boxes.size() < 256) {
    int best = -1;
    std::uint64_t bestProduct = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      const int extents = (b.high[0] - b.low[0]) + (b.high[1] - b.low[1]) + (b.high[2] - b.low[2]);
      if (b.state != 0 || extents - 3 <= 0) continue;
      // An unsplit 8 x 8 x 8 box scores 21 x count. Ties go to the earlier box, which fixes the
      // split order.
      const std::uint64_t product = std::uint64_t(extents - 3) * b.count;
      if (product > bestProduct) bestProduct = product, best = static_cast<int>(i);
    }
    if (best < 0) break;
    Box b = boxes[best];
    const int er = b.high[0] - b.low[0], eg = b.high[1] - b.low[1], eb = b.high[2] - b.low[2];
    if (er + eg + eb <= 3) {
      boxes[best].state = 1;
      continue;
    }
    const int axis = (er >= eg && er >= eb) ? 0 : (eg >= eb ? 1 : 2);
    std::uint64_t sum = 0;
    // Half is rounded up so that it is at least 1. With 0 the walk would stop at once, the box
    // would not shrink and the loop would never end.
    const int cut = Walk(hist, b, axis, (b.count + 1) / 2, &sum);
    // Nothing was counted below the last level, so the box is trimmed to that level and competes
    // again.
    if (sum == 0) {
      boxes[best].low[axis] = cut;
      continue;
    }
    Box upper = b;
    upper.low[axis] = cut;
    upper.count = b.count - sum;
    boxes[best].high[axis] = cut;
    boxes[best].count = sum;
    if (upper.count > 0) boxes.push_back(upper);
  }

  ReferenceReduction out;
  // Cells trimmed off or dropped during splitting hold no pixels, but a dithered colour can land
  // on them. They keep index 0, the entry of the most populated box.
  std::vector<int> inverse(32768, 0);
  for (std::size_t round = 0; round < boxes.size(); ++round) {
    int best = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].state != 2 && boxes[i].count > 0 &&
          (best < 0 || boxes[i].count > boxes[best].count))
        best = static_cast<int>(i);
    if (best < 0) break;
    Box& b = boxes[best];
    b.state = 2;
    const int index = static_cast<int>(out.table.size());
    int value[3];
    for (int axis = 0; axis < 3; ++axis) {
      std::uint64_t ignored;
      const int k = Walk(hist, b, axis, b.count / 2, &ignored);
      // Spreads levels 0 to 31 over 0 to 255: 16 gives 128 + 4 = 132, 31 gives 248 + 7 = 255.
      value[axis] = 8 * k + k / 4;
    }
    out.table.push_back({value[0], value[1], value[2]});
    for (int r = b.low[0]; r < b.high[0]; ++r)
      for (int g = b.low[1]; g < b.high[1]; ++g)
        for (int bl = b.low[2]; bl < b.high[2]; ++bl) inverse[Cell(r, g, bl)] = index;
  }

  auto lookup = [&](int r, int g, int b) { return inverse[Cell(r >> 3, g >> 3, b >> 3)]; };
  // Each channel of the candidate may be off by less than 16 more than the nearest entry is. If
  // nearest misses red by 10, the candidate must miss it by less than 26.
  auto accepted = [&](const Rgb& p, int nearest, int candidate) {
    const Rgb& n = out.table[nearest];
    const Rgb& c = out.table[candidate];
    return std::abs(p.red - c.red) < std::abs(p.red - n.red) + 16 &&
           std::abs(p.green - c.green) < std::abs(p.green - n.green) + 16 &&
           std::abs(p.blue - c.blue) < std::abs(p.blue - n.blue) + 16;
  };

  // Error rows with one column of 0 on each side.
  std::vector<Rgb> previous(width + 2, Rgb{0, 0, 0}), current(width + 2, Rgb{0, 0, 0});
  for (int y = 0; y < height; ++y) {
    Rgb left{0, 0, 0};
    for (int x = 0; x < width; ++x) {
      const Rgb p = pixels[std::size_t(y) * width + x];
      const int nearest = lookup(p.red, p.green, p.blue);
      int chosen = nearest;
      if (mode == ReferenceMode::Ordered) {
        // The offset runs from -15 to 16, as the division cuts towards zero: (0 - 31) / 2 = -15.
        const int d = (kBayer[y & 7][x & 7] - 31) / 2;
        const int candidate = lookup(Clamp(p.red + d), Clamp(p.green + d), Clamp(p.blue + d));
        if (accepted(p, nearest, candidate)) chosen = candidate;
      } else if (mode == ReferenceMode::Diffusion) {
        // Pixel x is stored at x + 1, so these are the errors of columns x - 1, x and x + 1 in the
        // row before.
        const Rgb al = previous[x], a = previous[x + 1], ar = previous[x + 2];
        Rgb v{Clamp(p.red + (7 * left.red + al.red + 5 * a.red + 3 * ar.red) / 16),
              Clamp(p.green + (7 * left.green + al.green + 5 * a.green + 3 * ar.green) / 16),
              Clamp(p.blue + (7 * left.blue + al.blue + 5 * a.blue + 3 * ar.blue) / 16)};
        const int candidate = lookup(v.red, v.green, v.blue);
        if (accepted(p, nearest, candidate)) {
          chosen = candidate;
        } else {
          // A rejected candidate also discards the incoming error, so only this pixel's own error
          // is passed on.
          v = p;
        }
        const Rgb& c = out.table[chosen];
        left = {v.red - c.red, v.green - c.green, v.blue - c.blue};
        current[x + 1] = left;
      }
      out.indices.push_back(chosen);
    }
    // The old row needs no clearing: every inner column is overwritten before it is read again,
    // and the outer two stay 0.
    std::swap(previous, current);
  }
  return out;
}

}  // namespace quill::test
