/*
 * Builds two short clicks from decaying sines and noise rung through resonators, and writes them
 * as WAV files. Each synthesis function sums its parts sample by sample and passes the result
 * through Finish, which sets the fades and the level, so the gains inside only balance the parts
 * against each other. EncodeWav wraps the samples in a header. WriteSounds ties it together:
 * encode, write, read back, then judge the bytes with CheckWav, whose length, peak and edge limits
 * the synthesis has to stay within.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "FileOutput.h"
#include "formats/ByteReader.h"

namespace assets {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = wav::kSampleRate;

// A repeatable noise source (the files must come out the same on every build).
class Noise {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The low 8 bits are dropped and the other 24 scaled to the range from -1 up to but not
    // including 1.
    return (state_ >> 8) / double(1u << 24) * 2 - 1;
  }

 private:
  std::uint32_t state_ = 0x5EED1234u;
};

// A two-pole resonator: rings at a frequency with a bandwidth, driven by its input.
class Resonator {
 public:
  Resonator(double frequency, double bandwidth) {
    // The bandwidth sets the pole radius: 900 Hz gives about 0.88, and any positive bandwidth
    // stays below 1, so the ringing dies away.
    double r = std::exp(-kPi * bandwidth / kRate);
    a1_ = 2 * r * std::cos(2 * kPi * frequency / kRate);
    a2_ = -r * r;
    gain_ = 1 - r;
  }
  double Step(double in) {
    double y = gain_ * in + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double a1_, a2_, gain_, y1_ = 0, y2_ = 0;
};

// Zero before t = 0, so a caller can delay a sound by passing t minus its start time.
double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

// Fades of a few milliseconds at both ends and a scale to the peak level, then 16 bits.
std::vector<std::int16_t> Finish(std::vector<double> s, double peak) {
  // 13 samples in and 132 out at 22050 Hz. The first and last samples are multiplied by zero,
  // which is what CheckWav's test of the ends relies on.
  const int fadeIn = static_cast<int>(0.0006 * kRate), fadeOut = static_cast<int>(0.006 * kRate);
  for (int i = 0; i < fadeIn && i < int(s.size()); ++i) s[i] *= double(i) / fadeIn;
  for (int i = 0; i < fadeOut && i < int(s.size()); ++i) s[s.size() - 1 - i] *= double(i) / fadeOut;
  // The peak is measured after the fades, so the loudest remaining sample lands on the requested
  // level; 0.5 gives about 16383. An all-zero signal gets scale 0 instead of a division by zero.
  double most = 0;
  for (double v : s) most = std::max(most, std::fabs(v));
  std::vector<std::int16_t> out(s.size());
  double scale = most > 0 ? peak * 32767 / most : 0;
  for (size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i] * scale, -32767.0, 32767.0)));
  return out;
}

void PutTag(quill::ByteWriter& w, const char* tag) {
  for (int i = 0; i < 4; ++i) w.u8(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::int16_t> SynthesiseTick() {
  // A light, wooden tick: a bright ping over a softer body, started by a tiny burst of
  // filtered noise, all gone in about 40 ms.
  const int n = static_cast<int>(0.042 * kRate);
  std::vector<double> s(n);
  Noise noise;
  Resonator click(3600, 900);
  for (int i = 0; i < n; ++i) {
    double t = i / kRate;
    double ping = std::sin(2 * kPi * 2900 * t) * Decay(t, 0.0035);
    double body = 0.7 * std::sin(2 * kPi * 1250 * t + 0.6) * Decay(t, 0.0075);
    // The resonator is stepped on every sample, with zero input after the first 1.5 ms, because
    // its ringing after the burst is part of the sound.
    double burst = click.Step(t < 0.0015 ? noise.Next() : 0) * 6;
    s[i] = ping + body + burst;
  }
  return Finish(std::move(s), 0.5);
}

std::vector<std::int16_t> SynthesiseSnap() {
  // A soft camera-shutter snap: a muted click with a low thump under it, and a second,
  // quieter click 45 ms later as the shutter closes.
  const int n = static_cast<int>(0.115 * kRate);
  std::vector<double> s(n);
  Noise noise;
  Resonator first(2300, 700), second(2700, 800);
  const double kClose = 0.045;
  for (int i = 0; i < n; ++i) {
    double t = i / kRate;
    double open = first.Step(t < 0.003 ? noise.Next() : 0) * 5 * Decay(t, 0.006);
    // The 2 ms ramp lets the low thump swell in instead of starting abruptly.
    double thump = 0.55 * std::sin(2 * kPi * 190 * t) * Decay(t, 0.014) * std::min(1.0, t / 0.002);
    // Until kClose this resonator is fed only zeros and stays silent. Its burst continues the
    // noise sequence where the first one stopped, so the two clicks are not copies.
    double close = 0.6 * second.Step(t >= kClose && t < kClose + 0.002 ? noise.Next() : 0) * 5 *
                   Decay(t - kClose, 0.005);
    double tail = 0.25 * std::sin(2 * kPi * 1500 * t) * Decay(t - kClose, 0.008) * (t >= kClose);
    s[i] = open + thump + close + tail;
  }
  return Finish(std::move(s), 0.45);
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  quill::ByteWriter w(wav::kHeaderBytes + dataBytes);
  PutTag(w, "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 926 samples make 1852 data bytes,
  // a size of 1888 and a file of 1896 bytes.
  w.u32le(static_cast<std::uint32_t>(wav::kHeaderBytes - 8 + dataBytes));
  PutTag(w, "WAVE");
  PutTag(w, "fmt ");
  w.u32le(16);
  w.u16le(wav::kFormatPcm);
  w.u16le(wav::kChannels);
  w.u32le(wav::kSampleRate);
  w.u32le(wav::kSampleRate * wav::kChannels * wav::kBitsPerSample / 8);
  w.u16le(wav::kChannels * wav::kBitsPerSample / 8);
  w.u16le(wav::kBitsPerSample);
  PutTag(w, "data");
  w.u32le(dataBytes);
  // The cast keeps the two's complement bits; CheckWav casts them back to signed.
  for (std::int16_t v : samples) w.u16le(static_cast<std::uint16_t>(v));
  return w.take();
}

std::string CheckWav(const std::vector<std::uint8_t>& bytes, double minSeconds, double maxSeconds) {
  quill::ByteReader r(bytes);
  // Consumes four bytes even when they don't match, so the calls must follow the file's order.
  auto tag = [&](const char* want) {
    const std::uint8_t* p = r.bytes(4);
    return p && std::equal(want, want + 4, p);
  };
  if (!tag("RIFF")) return "no RIFF header";
  std::uint32_t riffBytes = r.u32le();
  if (!r.ok() || riffBytes != bytes.size() - 8) return "RIFF size does not match the file";
  if (!tag("WAVE")) return "not a WAVE file";
  bool haveFormat = false;
  while (r.ok() && r.remaining() >= 8) {
    const std::uint8_t* id = r.bytes(4);
    std::uint32_t size = r.u32le();
    // Must come before the sub-reader is made, since the size is taken from the file.
    if (!r.ok() || size > r.remaining()) return "chunk runs past the end of the file";
    std::string name(reinterpret_cast<const char*>(id), 4);
    quill::ByteReader chunk = r.sub(r.offset(), size);
    // Chunks are padded to an even length. Moving the main reader on before parsing means unknown
    // chunks are simply passed over.
    r.skip(size + (size & 1));
    if (name == "fmt ") {
      // A longer format chunk is accepted and its extra bytes ignored.
      if (size < 16) return "format chunk too short";
      std::uint16_t format = chunk.u16le(), channels = chunk.u16le();
      std::uint32_t rate = chunk.u32le(), byteRate = chunk.u32le();
      std::uint16_t align = chunk.u16le(), bits = chunk.u16le();
      if (format != wav::kFormatPcm) return "not PCM";
      if (channels != wav::kChannels || rate != wav::kSampleRate || bits != wav::kBitsPerSample)
        return "not 16-bit mono at 22050 Hz";
      if (byteRate != rate * channels * bits / 8 || align != channels * bits / 8)
        return "byte rate or block alignment inconsistent";
      haveFormat = true;
    } else if (name == "data") {
      if (!haveFormat) return "data before format";
      if (size % 2) return "odd data size";
      // With one channel, each 2-byte sample is one frame, so n over the rate is the duration.
      std::size_t n = size / 2;
      double seconds = double(n) / wav::kSampleRate;
      if (seconds < minSeconds || seconds > maxSeconds) return "length out of range";
      int peak = 0, first = 0, last = 0;
      for (std::size_t i = 0; i < n; ++i) {
        int v = static_cast<std::int16_t>(chunk.u16le());
        // Taken as int, so -32768 has a valid absolute value.
        peak = std::max(peak, std::abs(v));
        if (i == 0) first = v;
        last = v;
      }
      if (peak >= 32000) return "clipped";
      if (peak < 3000) return "too quiet to hear";
      if (std::abs(first) > 64 || std::abs(last) > 64) return "does not start and end on silence";
      // The verdict falls on the first data chunk; whatever follows it is not examined.
      return {};
    }
  }
  return "no data chunk";
}

bool WriteSounds(const std::string& dir) {
  struct Sound {
    const char* name;
    std::vector<std::int16_t> samples;
  } const sounds[] = {{"tick.wav", SynthesiseTick()}, {"snap.wav", SynthesiseSnap()}};
  // Stops at the first failure, so a problem with the tick leaves the snap unwritten.
  for (const Sound& s : sounds) {
    std::string path = dir + "/" + s.name;
    if (!WriteFileBytes(path, EncodeWav(s.samples))) return false;
    std::vector<std::uint8_t> back;
    if (!ReadFileBytes(path, back)) return false;
    std::string problem = CheckWav(back, 0.02, 0.25);
    if (!problem.empty()) return ReportFailure(path, problem);
  }
  return true;
}

}  // namespace assets
