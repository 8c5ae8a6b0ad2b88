/*
 * Builds TIFF files in memory from a TiffSpec, in either byte order, and reads little-endian
 * directories back for checking. BuildTiff first computes where the outlying values and the strips
 * will lie, then writes everything through Writer in that same order; the two passes must agree
 * byte for byte, or the stored offsets point to the wrong place. Fields are written in the order
 * and with the counts the spec gives, so malformed files can be made too.
 */
#include "formats/TiffTestSupport.h"

#include <algorithm>

#include "formats/ByteReader.h"
#include "formats/TiffLzw.h"
#include "image/Image.h"

namespace quill::test {
namespace {

std::uint32_t TypeBytes(std::uint16_t type) {
  switch (type) {
    case kTByte: case kTAscii: return 1;
    case kTShort: return 2;
    case kTRational: return 8;
    default: return 4;
  }
}

// The closing zero counts for text, so five letters give 6. A rational is two values, numerator
// and denominator, and counts once.
std::uint32_t ValueCount(const TiffField& f) {
  if (f.type == kTAscii) return static_cast<std::uint32_t>(f.text.size() + 1);
  if (f.type == kTRational) return static_cast<std::uint32_t>(f.values.size() / 2);
  return static_cast<std::uint32_t>(f.values.size());
}

// A stated count of 0 means the real one, so a field cannot claim to be empty while it has values.
std::uint32_t CountOf(const TiffField& f) { return f.count ? f.count : ValueCount(f); }

class Writer {
 public:
  explicit Writer(bool big) : big_(big) {}
  void u16(std::uint16_t v) { big_ ? w_.u16be(v) : w_.u16le(v); }
  void u32(std::uint32_t v) { big_ ? w_.u32be(v) : w_.u32le(v); }
  void patch32(std::size_t at, std::uint32_t v) { big_ ? w_.patch32be(at, v) : w_.patch32le(at, v); }
  void values(const TiffField& f) {
    if (f.type == kTAscii) {
      w_.bytes(f.text.data(), f.text.size());
      w_.u8(0);
      return;
    }
    for (std::uint32_t v : f.values) {
      if (f.type == kTByte) w_.u8(static_cast<std::uint8_t>(v));
      else if (f.type == kTShort) u16(static_cast<std::uint16_t>(v));
      else u32(v);
    }
  }
  ByteWriter& raw() { return w_; }

 private:
  bool big_;
  ByteWriter w_;
};

}  // namespace

std::vector<TiffField> PictureFields(std::uint32_t width, std::uint32_t height, int bps, int samples,
                                     int compression, int photometric, std::uint32_t rowsPerStrip) {
  std::vector<TiffField> f = {
      {256, kTLong, {width}},
      {257, kTLong, {height}},
      {258, kTShort, std::vector<std::uint32_t>(samples, static_cast<std::uint32_t>(bps))},
      {259, kTShort, {static_cast<std::uint32_t>(compression)}},
      {262, kTShort, {static_cast<std::uint32_t>(photometric)}},
      {277, kTShort, {static_cast<std::uint32_t>(samples)}},
  };
  if (rowsPerStrip) f.push_back({278, kTLong, {rowsPerStrip}});
  return f;
}

std::vector<std::uint8_t> BuildTiff(const TiffSpec& shape) {
  std::vector<TiffField> fields = shape.fields;
  // The strip tags go in before the first tag above theirs, so an ordered list stays so.
  auto insert = [&](TiffField f) {
    // Only this field is placed; the rest keep their order, even one that is deliberately not
    // ascending.
    auto it = std::find_if(fields.begin(), fields.end(), [&](const TiffField& x) { return x.tag > f.tag; });
    fields.insert(it, std::move(f));
  };
  const std::uint32_t strips = static_cast<std::uint32_t>(shape.strips.size());
  // The zeros hold the places, because the directory's size must be known before the strip
  // positions can be.
  if (shape.addStripOffsets) insert({273, shape.stripOffsetType, std::vector<std::uint32_t>(strips, 0)});
  if (shape.addStripByteCounts) {
    TiffField counts{279, kTLong, {}};
    for (const auto& s : shape.strips) counts.values.push_back(static_cast<std::uint32_t>(s.size()) + shape.stripCountPadding);
    insert(counts);
  }

  // Where each field's values go: inside the entry, or behind the directory.
  const std::uint32_t ifdBytes = 2 + 12 * static_cast<std::uint32_t>(fields.size()) + 4;
  std::uint32_t extra = 8 + ifdBytes;
  // Zero marks values that fit inside the entry. No real offset can be 0, as the header and
  // directory come first.
  std::vector<std::uint32_t> at(fields.size(), 0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The product is taken in 64 bits: 0x40000000 LONGs would wrap to 0 in 32 bits and pass for a
    // value that fits.
    const std::uint64_t bytes = std::uint64_t(std::max(CountOf(fields[i]), ValueCount(fields[i]))) * TypeBytes(fields[i].type);
    if (bytes > 4) {
      // A count beyond the values points at the values there are.
      at[i] = extra;
      // Rounding up to an even size must match the align(2) after each field in the writing pass.
      extra += (ValueCount(fields[i]) * TypeBytes(fields[i].type) + 1) & ~1u;
    }
  }
  std::vector<std::uint32_t> stripAt;
  std::uint32_t pos = extra;
  for (const auto& s : shape.strips) {
    stripAt.push_back(pos);
    pos += static_cast<std::uint32_t>(s.size());
  }
  // A spec that brings its own tag 273 keeps its values, right or wrong.
  if (shape.addStripOffsets)
    for (auto& f : fields)
      if (f.tag == 273) f.values = stripAt;

  Writer w(shape.bigEndian);
  w.raw().bytes(shape.bigEndian ? "MM" : "II", 2);
  w.u16(42);
  w.u32(8);
  w.u16(static_cast<std::uint16_t>(fields.size()));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TiffField& f = fields[i];
    w.u16(f.tag);
    w.u16(f.type);
    w.u32(CountOf(f));
    if (at[i]) {
      w.u32(at[i]);
    } else {
      const std::size_t start = w.raw().size();
      w.values(f);
      // Short values sit at the front of the four-byte slot in both byte orders: a big-endian
      // SHORT 8 is 00 08 and then two filler bytes.
      w.raw().fill(4 - (w.raw().size() - start));
    }
  }
  w.u32(0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!at[i]) continue;
    w.values(fields[i]);
    w.raw().align(2);
  }
  for (const auto& s : shape.strips) w.raw().bytes(s.data(), s.size());
  return w.raw().take();
}

std::vector<TiffEntry> ReadIntelDirectory(const std::vector<std::uint8_t>& file) {
  std::vector<TiffEntry> out;
  ByteReader r(file);
  if (r.u16le() != 0x4949 || r.u16le() != 42) return out;
  r.seek(r.u32le());
  const std::uint16_t n = r.u16le();
  for (std::uint16_t i = 0; i < n && r.ok(); ++i) {
    TiffEntry e;
    e.tag = r.u16le();
    e.type = r.u16le();
    e.count = r.u32le();
    // A single SHORT fills only the first half of the slot; otherwise all four bytes are taken,
    // which may be an offset.
    e.value = e.type == kTShort && e.count == 1 ? r.u16le() : r.u32le();
    if (e.type == kTShort && e.count == 1) r.skip(2);
    if (r.ok()) out.push_back(e);
  }
  return out;
}

// The pointer leads into the caller's vector and is null if the tag is absent.
const TiffEntry* FindEntry(const std::vector<TiffEntry>& entries, std::uint16_t tag) {
  for (const TiffEntry& e : entries)
    if (e.tag == tag) return &e;
  return nullptr;
}

std::vector<std::uint8_t> LzwStrip(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  TiffLzwEncoder encoder(&out);
  encoder.put(bytes.data(), bytes.size());
  encoder.finish();
  return out;
}

}  // namespace quill::test
