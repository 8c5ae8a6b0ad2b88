// Fading a lit button face back to its normal face: a sequence of blends from all lit
// (weight 0) to all normal (weight 100), each drawn in turn. The blend is integer
// arithmetic through two 256-entry tables per weight, so every step is exact and the last
// one is the normal face itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/Image.h"

namespace quill {

// The hot spot whose face pulses on the empty layout page ("Get Photos").
constexpr int kPulsingHotSpot = 7;

// The step of the fade counter (which runs 0 to 200 and gives the weight counter / 2):
// 1 for faces up to 32 pixels wide and for the pulse, else width / 25.
int FadeStep(int faceWidth, bool pulse);
// The weights of the fade, in drawing order: 0, step / 2, ... and always ending on 100,
// also when the step does not divide 200, so that the normal face is what stays.
std::vector<int> FadeWeights(int step);

// The two tables of one weight: lit[v] = (50 + v (6400 - 64 w)) / 100 and
// normal[v] = (50 + v 64 w) / 100; a blended byte is (lit[L] + normal[N]) / 64.
struct FadeTables {
  std::array<std::uint16_t, 256> lit{};
  std::array<std::uint16_t, 256> normal{};
};
FadeTables MakeFadeTables(int weight);
inline std::uint8_t FadeByte(const FadeTables& t, std::uint8_t lit, std::uint8_t normal) {
  return static_cast<std::uint8_t>((t.lit[lit] + t.normal[normal]) / 64);
}

// Whether two faces can be blended: both 24-bit and of the same size. Others are drawn as
// the normal face at every step.
bool FacesBlend(const Image& lit, const Image& normal);
// Writes the blend of one weight into frame, which must have the normal face's layout (a
// copy of it). Does nothing when the faces do not blend.
void BlendFaces(const Image& lit, const Image& normal, const FadeTables& tables, Image* frame);

}  // namespace quill
