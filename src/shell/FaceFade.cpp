/*
 * Cross-fades two button faces byte by byte. FadeStep chooses how far the counter advances,
 * FadeWeights turns that step into the weights to draw, MakeFadeTables prepares the tables of one
 * weight, and BlendFaces applies them to whole rows, padding included.
 */
#include "shell/FaceFade.h"

namespace quill {
namespace {

constexpr int kFadeEnd = 200;
constexpr int kNarrowFace = 32;
constexpr int kStepDivisor = 25;

// The pixel bytes of a locked 24-bit image: its padded rows.
std::size_t PixelBytes(const ImageLock& lock) {
  return std::size_t(lock.stride()) * std::size_t(lock.height());
}

}  // namespace

int FadeStep(int faceWidth, bool pulse) {
  if (pulse || faceWidth <= kNarrowFace) return 1;
  // A face 100 pixels wide gets step 4, hence 51 weights: 0, 2, 4 and so on to 100.
  return faceWidth / kStepDivisor;
}

std::vector<int> FadeWeights(int step) {
  if (step < 1) step = 1;
  std::vector<int> weights;
  for (int d = 0; d <= kFadeEnd; d += step) weights.push_back(d / 2);
  // With step 3 the counter stops at 198, weight 99, so 100 is added here.
  if (weights.back() != kFadeEnd / 2) weights.push_back(kFadeEnd / 2);
  return weights;
}

FadeTables MakeFadeTables(int weight) {
  FadeTables t;
  const int w = weight < 0 ? 0 : weight > 100 ? 100 : weight;
  for (int v = 0; v < 256; ++v) {
    t.lit[v] = static_cast<std::uint16_t>((50 + v * (6400 - 64 * w)) / 100);
    t.normal[v] = static_cast<std::uint16_t>((50 + v * 64 * w) / 100);
  }
  return t;
}

bool FacesBlend(const Image& lit, const Image& normal) {
  if (!lit || !normal) return false;
  ImageLock a(lit), b(normal);
  if (!a || !b) return false;
  return a.bitsPerPixel() == 24 && b.bitsPerPixel() == 24 && a.width() == b.width() &&
         a.height() == b.height() && a.width() > 0 && a.height() > 0 &&
         a.blockSize() >= a.headerBytes() + PixelBytes(a) &&
         b.blockSize() >= b.headerBytes() + PixelBytes(b);
}

void BlendFaces(const Image& lit, const Image& normal, const FadeTables& tables, Image* frame) {
  // The second check measures the frame as well, because the loop takes its byte count from the
  // frame and reads both faces with it.
  if (!frame || !FacesBlend(lit, normal) || !FacesBlend(lit, *frame)) return;
  ImageLock a(lit), b(normal), out(*frame);
  const std::uint8_t* l = a.pixels();
  const std::uint8_t* n = b.pixels();
  std::uint8_t* o = out.pixels();
  const std::size_t count = PixelBytes(out);
  for (std::size_t i = 0; i < count; ++i) o[i] = FadeByte(tables, l[i], n[i]);
}

}  // namespace quill
