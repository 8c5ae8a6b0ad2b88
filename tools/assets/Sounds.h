// The two click sounds, synthesised: "tick.wav" (a button of the main window or the about
// window, when tips are on) and "snap.wav" (a thumbnail chosen in an album strip).
// 16-bit mono PCM at 22050 Hz, a few hundredths of a second long, faded in and out so that
// they start and end on silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

namespace wav {
constexpr int kSampleRate = 22050;
constexpr int kBitsPerSample = 16;
constexpr int kChannels = 1;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::size_t kHeaderBytes = 44;
}  // namespace wav

std::vector<std::int16_t> SynthesiseTick();
std::vector<std::int16_t> SynthesiseSnap();

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);

// Reads a WAV file's bytes the way a player would (RIFF chunks in any order, "fmt " before
// "data"), and checks that it is what the program ships: PCM, mono, 16 bits, 22050 Hz, the
// data chunk inside the file and within the length limits, no clipping, silence at both
// ends. Returns an empty string when it is, else what is wrong.
std::string CheckWav(const std::vector<std::uint8_t>& bytes, double minSeconds, double maxSeconds);

// Writes tick.wav and snap.wav into dir, each checked after writing.
bool WriteSounds(const std::string& dir);

}  // namespace assets
