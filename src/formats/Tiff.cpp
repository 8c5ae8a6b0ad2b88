#include "formats/Tiff.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/Gif.h"
#include "formats/TiffLzw.h"
#include "ops/ScratchBlock.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

constexpr int kDiskError = 2329;

constexpr std::uint8_t kIntel = 'I', kMotorola = 'M';
constexpr std::uint16_t kMagic = 42;
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kEntryBytes = 12;
constexpr std::size_t kInlineBytes = 4;  // values that fit here sit inside the entry
constexpr std::uint16_t kMaxEntries = 26;

enum Tag : std::uint16_t {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kThreshholding = 263,
  kDocumentName = 269,
  kMake = 271,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfiguration = 284,
  kResolutionUnit = 296,
  kPredictor = 317,
  kColorMap = 320,
};

enum Type : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSByte = 6,
  kUndefined = 7,
  kSShort = 8,
  kSLong = 9,
};

enum Compression : std::uint32_t { kNoCompression = 1, kLzw = 5 };
enum Photometric : std::uint32_t { kWhiteIsZero = 0, kBlackIsZero = 1, kRgb = 2, kPalette = 3 };
enum Planar : std::uint32_t { kChunky = 1, kSeparatePlanes = 2 };
enum Unit : std::uint32_t { kInch = 2, kCentimetre = 3 };
constexpr std::uint32_t kHorizontalDifferencing = 2;

constexpr char kRicoh[] = "RICOH";
constexpr std::size_t kRicohLength = 5;

// What the writer puts where.
namespace out {
constexpr std::uint32_t kIfd = 8;
constexpr std::uint16_t kEntries = 16;
constexpr std::uint32_t kXResolution = 206, kYResolution = 214, kName = 222, kExtra = 238;
constexpr std::size_t kNameBytes = 16;
}  // namespace out
constexpr char kDocumentNameText[] = "Quillora 2.0";

constexpr int kEscPollRows = 16;
constexpr int kProgressDone = 100;
constexpr std::size_t kWriteBatch = 1 << 16;

// Bytes of one element of a type; 0 for the types whose values this reader never takes.
std::uint32_t ElementBytes(std::uint16_t type) {
  switch (type) {
    case kByte: case kAscii: case kSByte: case kUndefined: return 1;
    case kShort: case kSShort: return 2;
    case kLong: case kSLong: return 4;
    case kRational: return 8;
    default: return 0;
  }
}

struct Entry {
  bool present = false;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::uint8_t value[kInlineBytes] = {};
};

// The file with the byte order its header decided, read at absolute offsets.
class TiffSource {
 public:
  TiffSource(FileStream& file, std::uint64_t size) : file_(file), size_(size) {}

  bool big = false;

  std::uint64_t size() const { return size_; }
  bool readAt(std::uint64_t offset, void* to, std::size_t n) {
    if (offset > size_ || n > size_ - offset) return false;
    return file_.seek(offset) && file_.read(to, n) == n;
  }
  std::uint16_t u16(const std::uint8_t* p) const {
    return big ? static_cast<std::uint16_t>((p[0] << 8) | p[1]) : Get16(p);
  }
  std::uint32_t u32(const std::uint8_t* p) const {
    return big ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                     (std::uint32_t(p[2]) << 8) | p[3]
               : Get32(p);
  }
  std::uint32_t element(const std::uint8_t* p, std::uint32_t bytes) const {
    return bytes == 1 ? p[0] : bytes == 2 ? u16(p) : u32(p);
  }

  // n integer elements of an entry from element first on (BYTE, SHORT or LONG values,
  // inside the entry when they fit there). False when they are not all in the file.
  bool elements(const Entry& e, std::uint32_t first, std::uint32_t n,
                std::vector<std::uint32_t>* values) {
    const std::uint32_t bytes = ElementBytes(e.type);
    if (!e.present || bytes == 0 || bytes > 4 || first > e.count || n > e.count - first)
      return false;
    const bool inside = std::uint64_t(e.count) * bytes <= kInlineBytes;
    // Values outside the entry must lie in the file: checked before anything is allocated.
    if (!inside && (std::uint64_t(n) * bytes > size_ || std::uint64_t(n) * bytes > SIZE_MAX)) return false;
    values->resize(n);
    if (inside) {
      for (std::uint32_t i = 0; i < n; ++i) (*values)[i] = element(e.value + (first + i) * bytes, bytes);
      return true;
    }
    std::vector<std::uint8_t> raw(std::size_t(n) * bytes);
    const std::uint64_t at = std::uint64_t(u32(e.value)) + std::uint64_t(first) * bytes;
    if (n && !readAt(at, raw.data(), raw.size())) return false;
    for (std::uint32_t i = 0; i < n; ++i) (*values)[i] = element(raw.data() + std::size_t(i) * bytes, bytes);
    return true;
  }

  bool scalar(const Entry& e, std::uint32_t* v) {
    std::vector<std::uint32_t> one;
    if (!elements(e, 0, 1, &one)) return false;
    *v = one[0];
    return true;
  }

  // A RATIONAL as integer division (0 for a zero denominator); SHORT and LONG values are
  // taken as they are.
  bool rational(const Entry& e, std::uint32_t* v) {
    if (e.type != kRational) return scalar(e, v);
    if (!e.present || e.count < 1) return false;
    std::uint8_t raw[8];
    if (!readAt(u32(e.value), raw, sizeof raw)) return false;
    const std::uint32_t num = u32(raw), den = u32(raw + 4);
    *v = den ? num / den : 0;
    return true;
  }

  // Whether an ASCII entry begins with text.
  bool startsWith(const Entry& e, const char* text, std::size_t n) {
    if (!e.present || e.count < n || ElementBytes(e.type) != 1) return false;
    std::uint8_t raw[kInlineBytes * 2] = {};
    if (n > sizeof raw) return false;
    if (e.count <= kInlineBytes) {
      std::memcpy(raw, e.value, kInlineBytes);
    } else if (!readAt(u32(e.value), raw, n)) {
      return false;
    }
    return std::memcmp(raw, text, n) == 0;
  }

 private:
  FileStream& file_;
  std::uint64_t size_;
};

struct Fields {
  Entry width, height, bitsPerSample, compression, photometric, make, stripOffsets,
      samplesPerPixel, rowsPerStrip, stripByteCounts, xResolution, yResolution, planar,
      resolutionUnit, predictor, colorMap;
};

Entry* FieldOf(Fields& f, std::uint16_t tag) {
  switch (tag) {
    case kImageWidth: return &f.width;
    case kImageLength: return &f.height;
    case kBitsPerSample: return &f.bitsPerSample;
    case kCompression: return &f.compression;
    case kPhotometric: return &f.photometric;
    case kMake: return &f.make;
    case kStripOffsets: return &f.stripOffsets;
    case kSamplesPerPixel: return &f.samplesPerPixel;
    case kRowsPerStrip: return &f.rowsPerStrip;
    case kStripByteCounts: return &f.stripByteCounts;
    case kXResolution: return &f.xResolution;
    case kYResolution: return &f.yResolution;
    case kPlanarConfiguration: return &f.planar;
    case kResolutionUnit: return &f.resolutionUnit;
    case kPredictor: return &f.predictor;
    case kColorMap: return &f.colorMap;
    default: return nullptr;
  }
}

// A tag's first value, or the default when the tag is absent or its value unreadable.
std::uint32_t ValueOr(TiffSource& src, const Entry& e, std::uint32_t fallback) {
  std::uint32_t v = fallback;
  if (e.present && !src.scalar(e, &v)) v = fallback;
  return v;
}

// Dots per inch into pixels per metre; unit 3 values are dots per centimetre first.
std::int32_t PixelsPerMetre(std::uint32_t value, std::uint32_t unit) {
  std::uint64_t dpi = 0;
  if (unit == kCentimetre) dpi = (std::uint64_t(value) * 10000 + 3936) / 3937;
  else if (unit == kInch) dpi = value;
  const std::uint64_t ppm = dpi * 3937 / 100;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(ppm, std::numeric_limits<std::int32_t>::max()));
}

// The packed luminance and colour-difference rows of the one camera maker's files: every
// 4 bytes (y1, y2, cb, cr) hold two pixels. The right pixel takes its group's colour
// difference, the left one the average with the group to its right (its own group's at
// the right end of the row). Each product is rounded by adding 0.5 and truncating.
class RicohConverter {
 public:
  RicohConverter() {
    for (int i = 0; i < 256; ++i) {
      const int c = i - 128;
      red_[i] = static_cast<int>(1.402 * c + 0.5);
      greenCb_[i] = static_cast<int>(0.34414 * c + 0.5);
      greenCr_[i] = static_cast<int>(0.71414 * c + 0.5);
      blue_[i] = static_cast<int>(1.772 * c + 0.5);
    }
  }

  // packed holds the row's groups; out gets blue, green, red per pixel.
  void convert(const std::uint8_t* packed, std::uint32_t width, std::uint8_t* out) const {
    const std::uint32_t groups = (width + 1) / 2;
    for (std::uint32_t x = width; x-- > 0;) {
      const std::uint32_t g = x / 2;
      const std::uint8_t* p = packed + 4 * std::size_t(g);
      const int y = (x & 1) ? p[1] : p[0];
      int cb = p[2], cr = p[3];
      if (!(x & 1) && g + 1 < groups) {
        cb = (cb + p[6]) / 2;
        cr = (cr + p[7]) / 2;
      }
      std::uint8_t* o = out + 3 * std::size_t(x);
      o[0] = Clamp(y + blue_[cb]);
      o[1] = Clamp(y - greenCb_[cb] - greenCr_[cr]);
      o[2] = Clamp(y + red_[cr]);
    }
  }

 private:
  static std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
  int red_[256], greenCb_[256], greenCr_[256], blue_[256];
};

void SwapRedBlue(std::uint8_t* row, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, row += 3) std::swap(row[0], row[2]);
}

void UndoDifferencing(std::uint8_t* row, std::size_t n, std::size_t step) {
  for (std::size_t i = step; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
}

std::uint32_t IndexAt(const std::uint8_t* row, std::uint32_t x, int bits) {
  return bits == 8 ? row[x] : (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
}

// Indices beyond a ColorMap that is shorter than the depth allows show entry 0.
void ClampRow(std::uint8_t* row, std::uint32_t width, int bits, std::uint32_t colours) {
  for (std::uint32_t x = 0; x < width; ++x) {
    if (IndexAt(row, x, bits) < colours) continue;
    if (bits == 8) row[x] = 0;
    else row[x / 2] &= (x & 1) ? 0xF0 : 0x0F;
  }
}

// What the directory says once it has been checked.
struct Picture {
  std::uint32_t width = 0, height = 0;
  int bits = 0;
  std::uint32_t compression = kNoCompression;
  bool predictor = false;
  bool ricoh = false;
  std::uint32_t colours = 0;
  std::uint32_t rowsPerStrip = 0;  // 0: the tag is absent
  std::vector<std::uint32_t> offsets, counts;  // counts may be shorter (or empty)
  std::uint32_t rowBytes = 0;                 // bytes of one row as stored
};

// Progress and Esc every 16 rows of the whole picture.
class RowTicker {
 public:
  explicit RowTicker(std::uint32_t height) : height_(height) {}
  // False when the user pressed Esc.
  bool tick() {
    if (done_++ % kEscPollRows != 0) return true;
    if (PollAbort(AbortSource::Escape)) return false;
    ShowProgress(static_cast<int>(std::uint64_t(done_ - 1) * 100 / height_), Activity::Reading);
    return true;
  }

 private:
  std::uint32_t height_;
  std::uint32_t done_ = 0;
};

// What every row needs once its bytes are in: 24-bit rows become blue, green, red (or are
// converted from the camera's packed samples), palette rows lose indices beyond a short
// ColorMap. Done row by row, so that rows no strip reaches cost nothing.
class RowFinisher {
 public:
  explicit RowFinisher(const Picture& p)
      : p_(p),
        clamp_(p.bits != 1 && p.bits != 24 && p.colours < (1u << p.bits)),
        packed_(p.ricoh && p.bits == 24 ? p.rowBytes : 0) {}

  void finish(std::uint8_t* row) {
    if (p_.bits == 24) {
      if (p_.ricoh) {
        std::memcpy(packed_.data(), row, p_.rowBytes);
        ricoh_.convert(packed_.data(), p_.width, row);
      } else {
        SwapRedBlue(row, p_.width);
      }
    } else if (clamp_) {
      ClampRow(row, p_.width, p_.bits, p_.colours);
    }
  }

 private:
  const Picture& p_;
  bool clamp_;
  std::vector<std::uint8_t> packed_;
  RicohConverter ricoh_;
};

ReadStatus ReadStrips(TiffSource& src, FileStream& file, const Picture& p, const ImageLock& lock) {
  RowFinisher finisher(p);
  const std::size_t strips = p.offsets.size();
  const bool fixedStrips = p.rowsPerStrip != 0 && strips > 1;
  std::uint64_t row = 0;
  RowTicker ticker(p.height);
  PollAbort(AbortSource::Escape);  // a press from before the read must not stop it
  for (std::size_t i = 0; i < strips; ++i) {
    // Strip i holds rows i x RowsPerStrip on; without the tag the strips follow each other.
    const std::uint64_t start = fixedStrips ? std::uint64_t(i) * p.rowsPerStrip : row;
    if (start >= p.height) break;
    const std::uint64_t limit =
        fixedStrips ? std::min<std::uint64_t>(start + p.rowsPerStrip, p.height) : p.height;
    const std::uint64_t offset = p.offsets[i];
    const bool haveCount = i < p.counts.size();
    if (offset > src.size()) return ReadStatus::Unreadable;
    const std::uint64_t available = src.size() - offset;

    if (p.compression == kNoCompression) {
      std::uint64_t rows = p.height - start;
      if (strips > 1)
        rows = haveCount ? p.counts[i] / p.rowBytes : (p.rowsPerStrip ? p.rowsPerStrip : rows);
      rows = std::min(rows, limit - start);
      if (!file.seek(offset)) return ReadStatus::Unreadable;
      for (std::uint64_t k = 0; k < rows; ++k) {
        if (!ticker.tick()) return ReadStatus::ReadFailed;
        std::uint8_t* dest = lock.rowFromTop(static_cast<std::int32_t>(start + k));
        if (file.read(dest, p.rowBytes) == 0) return ReadStatus::Unreadable;
        finisher.finish(dest);
      }
      row = start + rows;
      continue;
    }

    const std::uint64_t bytes = haveCount ? std::min<std::uint64_t>(p.counts[i], available) : available;
    if (bytes > SIZE_MAX) return ReadStatus::Unreadable;
    ScratchBlock strip(static_cast<std::size_t>(bytes));
    if (bytes && !strip) return ReadStatus::Unreadable;
    bool aborted = false;
    if (bytes && (!file.seek(offset) ||
                  ReadWhole(file, strip.data(), static_cast<std::size_t>(bytes), &aborted) != bytes))
      return aborted ? ReadStatus::ReadFailed : ReadStatus::Unreadable;
    TiffLzwDecoder decoder(strip.as<std::uint8_t>(), static_cast<std::size_t>(bytes));
    const std::size_t step = p.bits == 24 ? 3 : 1;
    std::uint64_t r = start;
    for (; r < limit; ++r) {
      if (!ticker.tick()) return ReadStatus::ReadFailed;
      std::uint8_t* dest = lock.rowFromTop(static_cast<std::int32_t>(r));
      const std::size_t got = decoder.read(dest, p.rowBytes);
      if (p.predictor) UndoDifferencing(dest, got, step);
      if (got) finisher.finish(dest);
      if (got < p.rowBytes) {
        if (got) ++r;
        break;
      }
    }
    row = r;
  }
  return ReadStatus::Ok;
}

// Reads and checks the first directory. Ok or Unreadable.
ReadStatus ReadDirectory(TiffSource& src, Picture* p, Fields* f) {
  std::uint8_t head[kHeaderBytes];
  if (!src.readAt(0, head, sizeof head)) return ReadStatus::Unreadable;
  if (head[0] == kIntel && head[1] == kIntel) src.big = false;
  else if (head[0] == kMotorola && head[1] == kMotorola) src.big = true;
  else return ReadStatus::Unreadable;
  // The number 42 is not checked: the byte order alone identifies the format.
  const std::uint32_t ifd = src.u32(head + 4);
  std::uint8_t countBytes[2];
  if (!src.readAt(ifd, countBytes, sizeof countBytes)) return ReadStatus::Unreadable;
  const std::uint16_t entries = src.u16(countBytes);
  if (entries > kMaxEntries) return ReadStatus::Unreadable;
  std::uint8_t raw[kMaxEntries * kEntryBytes];
  if (!src.readAt(std::uint64_t(ifd) + 2, raw, entries * kEntryBytes)) return ReadStatus::Unreadable;
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::uint8_t* e = raw + i * kEntryBytes;
    Entry* field = FieldOf(*f, src.u16(e));
    if (!field || field->present) continue;  // other tags, and repeats, are skipped
    field->present = true;
    field->type = src.u16(e + 2);
    field->count = src.u32(e + 4);
    std::memcpy(field->value, e + 8, kInlineBytes);
  }

  std::uint32_t width = 0, height = 0;
  if (!src.scalar(f->width, &width) || !src.scalar(f->height, &height) || !width || !height)
    return ReadStatus::Unreadable;
  p->width = width;
  p->height = height;
  const std::uint32_t bitsPerSample = ValueOr(src, f->bitsPerSample, 1);
  const std::uint32_t samples = ValueOr(src, f->samplesPerPixel, 1);
  p->compression = ValueOr(src, f->compression, kNoCompression);
  const std::uint32_t photometric = ValueOr(src, f->photometric, kBlackIsZero);
  const std::uint32_t planar = ValueOr(src, f->planar, kChunky);
  p->predictor = ValueOr(src, f->predictor, 1) == kHorizontalDifferencing;
  p->ricoh = src.startsWith(f->make, kRicoh, kRicohLength);
  if (p->compression != kNoCompression && p->compression != kLzw) return ReadStatus::Unreadable;

  // The layouts an Image can hold: 1, 4 or 8 bits in one sample, 8 bits in three.
  if (samples == 1 && (bitsPerSample == 1 || bitsPerSample == 4 || bitsPerSample == 8)) {
    p->bits = static_cast<int>(bitsPerSample);
  } else if (samples == 3 && bitsPerSample == 8) {
    p->bits = 24;
    // Separate planes are not read, nor colour spaces other than RGB (the camera's
    // packed samples excepted).
    if (planar == kSeparatePlanes) return ReadStatus::Unreadable;
    if (!p->ricoh && f->photometric.present && photometric != kRgb) return ReadStatus::Unreadable;
  } else {
    return ReadStatus::Unreadable;
  }

  std::uint32_t stride = 0, imageBytes = 0;
  if (!CheckedImageBytes(p->bits, width, height, &stride, &imageBytes))
    return ReadStatus::Unreadable;
  const std::uint64_t rowBytes =
      p->ricoh && p->bits == 24 ? 4 * ((std::uint64_t(width) + 1) / 2)
                                : (std::uint64_t(width) * p->bits + 7) / 8;
  if (rowBytes > stride) return ReadStatus::Unreadable;
  p->rowBytes = static_cast<std::uint32_t>(rowBytes);

  if (!f->stripOffsets.present || f->stripOffsets.count == 0) return ReadStatus::Unreadable;
  // Strips beyond the last row are never needed.
  const std::uint32_t strips = std::min(f->stripOffsets.count, height);
  if (!src.elements(f->stripOffsets, 0, strips, &p->offsets)) return ReadStatus::Unreadable;
  if (f->stripByteCounts.present &&
      !src.elements(f->stripByteCounts, 0, std::min(f->stripByteCounts.count, strips), &p->counts))
    return ReadStatus::Unreadable;
  p->rowsPerStrip = std::min(ValueOr(src, f->rowsPerStrip, 0), height);
  (void)photometric;
  return ReadStatus::Ok;
}

// Fills the colour table; false when a palette picture has no usable ColorMap.
bool MakeColourTable(TiffSource& src, const Fields& f, const Picture& p, const ImageLock& lock) {
  const std::uint32_t photometric = ValueOr(src, f.photometric, kBlackIsZero);
  if (p.bits == 1) {
    const bool whiteFirst = photometric == kWhiteIsZero;
    for (int i = 0; i < 2; ++i) {
      const std::uint8_t v = (i == 0) == whiteFirst ? 0xFF : 0x00;
      std::memset(lock.colour(i), v, 3);
    }
    return true;
  }
  if (photometric == kBlackIsZero) {
    // 8 bits: the identity ramp. 4 bits: the 16 steps from black to white.
    const int step = p.bits == 8 ? 1 : 17;
    for (std::uint32_t i = 0; i < p.colours; ++i)
      std::memset(lock.colour(static_cast<int>(i)), static_cast<int>(i * step), 3);
    return true;
  }
  // The ColorMap: all red values, then all green, then all blue, 16 bits each; the high
  // byte is the component.
  const std::uint32_t n = f.colorMap.count / 3;
  std::vector<std::uint32_t> red, green, blue;
  if (f.colorMap.type != kShort || !src.elements(f.colorMap, 0, p.colours, &red) ||
      !src.elements(f.colorMap, n, p.colours, &green) ||
      !src.elements(f.colorMap, 2 * n, p.colours, &blue))
    return false;
  for (std::uint32_t i = 0; i < p.colours; ++i) {
    std::uint8_t* e = lock.colour(static_cast<int>(i));
    e[0] = static_cast<std::uint8_t>(blue[i] >> 8);
    e[1] = static_cast<std::uint8_t>(green[i] >> 8);
    e[2] = static_cast<std::uint8_t>(red[i] >> 8);
  }
  return true;
}

}  // namespace

ReadResult ReadTiffFrom(FileStream& file, OwnerWindow owner) {
  std::uint64_t size = 0;
  if (!file.size(&size)) return ReadResult::Failed(ReadStatus::Unreadable);
  TiffSource src(file, size);
  Picture p;
  Fields f;
  const ReadStatus dir = ReadDirectory(src, &p, &f);
  if (dir != ReadStatus::Ok) return ReadResult::Failed(dir);

  if (p.bits == 1) {
    p.colours = 2;
  } else if (p.bits != 24) {
    const std::uint32_t photometric = ValueOr(src, f.photometric, kBlackIsZero);
    if (photometric == kBlackIsZero) {
      p.colours = 1u << p.bits;
    } else {
      p.colours = std::min(f.colorMap.present ? f.colorMap.count / 3 : 0, 1u << p.bits);
      if (p.colours == 0) return ReadResult::Failed(ReadStatus::Unreadable);
    }
  }

  // Uncompressed rows need their bytes in the file: a file too short for them is refused
  // before the Image is made.
  if (p.compression == kNoCompression && std::uint64_t(p.rowBytes) * p.height > size)
    return ReadResult::Failed(ReadStatus::Unreadable);

  Image image = Image::Create(static_cast<std::int32_t>(p.width), static_cast<std::int32_t>(p.height),
                              p.bits, static_cast<int>(p.colours));
  if (!image) return ReadResult::Failed(ReadStatus::Unreadable);
  ReadStatus status = ReadStatus::Ok;
  {
    ImageLock lock(image);
    std::uint32_t xres = 0, yres = 0;
    const std::uint32_t unit = ValueOr(src, f.resolutionUnit, kInch);
    if (!f.xResolution.present || !src.rational(f.xResolution, &xres)) xres = 0;
    if (!f.yResolution.present || !src.rational(f.yResolution, &yres)) yres = 0;
    lock.setResolution(PixelsPerMetre(xres, unit), PixelsPerMetre(yres, unit));

    if (p.colours && !MakeColourTable(src, f, p, lock)) status = ReadStatus::Unreadable;
    if (status == ReadStatus::Ok) status = ReadStrips(src, file, p, lock);
    ShowProgress(kProgressDone, Activity::Reading);
  }
  (void)owner;
  if (status != ReadStatus::Ok) return ReadResult::Failed(status);
  return ReadResult::Success(std::move(image), static_cast<std::int32_t>(p.width),
                             static_cast<std::int32_t>(p.height),
                             bih::kInfoHeaderSize + 4 * p.colours);
}

ReadResult ReadTiff(OwnerWindow owner) {
  File file = File::OpenForReading(CurrentFileName);
  if (!file) {
    ShowFileNotFound(owner);
    return ReadResult::Failed(ReadStatus::ReadFailed);
  }
  return ReadTiffFrom(file, owner);
}

ReadResult ReadTiffBytes(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  return ReadTiffFrom(file, nullptr);
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

struct Layout {
  int bits = 0;
  std::uint32_t width = 0, height = 0;
  std::uint32_t rowBytes = 0;
  std::uint16_t photometric = kBlackIsZero;
  std::uint32_t mapEntries = 0;  // ColorMap entries per component; 0 without a map
  std::uint32_t pixelOffset = 0;
  std::uint16_t xDpi = 0, yDpi = 0;
};

std::uint16_t DotsPerInch(std::int32_t pixelsPerMetre) {
  if (pixelsPerMetre <= 0) return 0;
  const std::int64_t dpi = (std::int64_t(pixelsPerMetre) * 100 + 1968) / 3937;
  return static_cast<std::uint16_t>(std::min<std::int64_t>(dpi, 0xFFFF));
}

// Checks the Image and works out the layout; kWriteOk or the result to give.
int LayoutOf(const Image& image, Layout* l) {
  if (!image) return kWriteAborted;
  const ImageKind kind = ImageKindOf(image);
  ImageLock lock(image);
  l->bits = lock.bitsPerPixel();
  std::uint32_t imageBytes = 0;
  if (kind == ImageKind::None || lock.width() <= 0 || lock.height() <= 0 ||
      lock.coloursUsed() > 256 ||
      !CheckedImageBytes(l->bits, lock.width(), lock.height(), nullptr, &imageBytes) ||
      std::uint64_t(lock.headerBytes()) + imageBytes > lock.blockSize())
    return kWriteFailed;
  l->width = static_cast<std::uint32_t>(lock.width());
  l->height = static_cast<std::uint32_t>(lock.height());
  l->rowBytes = static_cast<std::uint32_t>((std::uint64_t(l->width) * l->bits + 7) / 8);
  std::uint32_t extra = 0;
  switch (kind) {
    case ImageKind::Gray8:
    case ImageKind::BlackWhite1:
      l->photometric = kBlackIsZero;
      break;
    case ImageKind::Rgb24:
      l->photometric = kRgb;
      extra = 3 * 2;
      break;
    default:
      l->photometric = kPalette;
      // Readers take a ColorMap only with an entry for every value of the depth.
      l->mapEntries = 1u << l->bits;
      extra = 3 * 2 * l->mapEntries;
      break;
  }
  l->pixelOffset = out::kExtra + extra;
  l->xDpi = DotsPerInch(lock.xResolution());
  l->yDpi = DotsPerInch(lock.yResolution());
  return kWriteOk;
}

void PutEntry(ByteWriter& w, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
              std::uint32_t value) {
  w.u16le(tag);
  w.u16le(type);
  w.u32le(count);
  if (type == kShort && count == 1) {
    w.u16le(static_cast<std::uint16_t>(value));
    w.u16le(0);
  } else {
    w.u32le(value);
  }
}

// Header, directory, resolutions, name and the BitsPerSample array or ColorMap: every
// byte before the pixel data.
std::vector<std::uint8_t> FrontPart(const Layout& l, const ImageLock& lock, bool lzw,
                                    std::uint32_t stripBytes) {
  ByteWriter w(l.pixelOffset);
  w.u8(kIntel);
  w.u8(kIntel);
  w.u16le(kMagic);
  w.u32le(out::kIfd);
  w.u16le(out::kEntries);
  // Sizes beyond a SHORT are written as LONG.
  const std::uint16_t sizeType = l.width > 0xFFFF || l.height > 0xFFFF ? kLong : kShort;
  PutEntry(w, kImageWidth, sizeType, 1, l.width);
  PutEntry(w, kImageLength, sizeType, 1, l.height);
  if (l.bits == 24) PutEntry(w, kBitsPerSample, kShort, 3, out::kExtra);
  else PutEntry(w, kBitsPerSample, kShort, 1, static_cast<std::uint32_t>(l.bits));
  PutEntry(w, kCompression, kShort, 1, lzw ? kLzw : kNoCompression);
  PutEntry(w, kPhotometric, kShort, 1, l.photometric);
  PutEntry(w, kDocumentName, kAscii, out::kNameBytes, out::kName);
  PutEntry(w, kStripOffsets, kLong, 1, l.pixelOffset);
  PutEntry(w, kSamplesPerPixel, kShort, 1, l.bits == 24 ? 3 : 1);
  PutEntry(w, kRowsPerStrip, kLong, 1, l.height);
  PutEntry(w, kStripByteCounts, kLong, 1, stripBytes);
  PutEntry(w, kXResolution, kRational, 1, out::kXResolution);
  PutEntry(w, kYResolution, kRational, 1, out::kYResolution);
  PutEntry(w, kPlanarConfiguration, kShort, 1, kChunky);
  PutEntry(w, kResolutionUnit, kShort, 1, kInch);
  PutEntry(w, kPredictor, kShort, 1, 1);
  if (l.mapEntries) PutEntry(w, kColorMap, kShort, 3 * l.mapEntries, out::kExtra);
  else PutEntry(w, kThreshholding, kLong, 0, 255);
  w.u32le(0);  // no further directory
  w.u32le(l.xDpi);
  w.u32le(1);
  w.u32le(l.yDpi);
  w.u32le(1);
  char name[out::kNameBytes] = {};
  std::memcpy(name, kDocumentNameText, sizeof kDocumentNameText);
  w.bytes(name, sizeof name);
  if (l.bits == 24) {
    for (int i = 0; i < 3; ++i) w.u16le(8);
  } else if (l.mapEntries) {
    const std::uint32_t stated = lock.coloursUsed();
    for (int component = 2; component >= 0; --component)  // red, green, blue
      for (std::uint32_t i = 0; i < l.mapEntries; ++i)
        w.u16le(i < stated ? static_cast<std::uint16_t>(lock.colour(static_cast<int>(i))[component] * 256) : 0);
  }
  return w.take();
}

// One row as stored: red, green, blue for 24 bits, the unused bits of the last byte 0.
void StoredRow(const std::uint8_t* row, const Layout& l, std::uint8_t* out) {
  std::memcpy(out, row, l.rowBytes);
  if (l.bits == 24) {
    for (std::uint32_t x = 0; x < l.width; ++x) std::swap(out[3 * x], out[3 * x + 2]);
  } else if (const std::uint32_t used = (l.width * l.bits) % 8) {
    out[l.rowBytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - used));
  }
}

bool WriteAll(FileStream& file, const std::vector<std::uint8_t>& bytes) {
  return file.write(bytes.data(), bytes.size()) == bytes.size();
}

int Encode(const Image& image, const Layout& l, FileStream& file, bool lzw) {
  ImageLock lock(image);
  const std::uint32_t plainBytes = l.rowBytes * l.height;
  // Uncompressed, the strip size is known now; LZW comes back for it at the end.
  if (!file.seek(0) || !WriteAll(file, FrontPart(l, lock, lzw, lzw ? 0 : plainBytes)))
    return kWriteFailed;
  std::vector<std::uint8_t> row(l.rowBytes);
  PollAbort(AbortSource::Escape);
  if (!lzw) {
    for (std::uint32_t y = 0; y < l.height; ++y) {
      ShowProgress(static_cast<int>(std::uint64_t(y) * 100 / l.height), Activity::Saving);
      if (PollAbort(AbortSource::Escape)) return kWriteAborted;
      StoredRow(lock.rowFromTop(static_cast<std::int32_t>(y)), l, row.data());
      if (file.write(row.data(), row.size()) != row.size()) return kWriteFailed;
    }
    ShowProgress(kProgressDone, Activity::Saving);
    return kWriteOk;
  }

  std::vector<std::uint8_t> codes;
  codes.reserve(kWriteBatch + 4096);
  TiffLzwEncoder encoder(&codes);
  std::uint64_t written = 0;
  for (std::uint32_t y = 0; y < l.height; ++y) {
    if (y % kEscPollRows == 0) {
      if (PollAbort(AbortSource::Escape)) return kWriteAborted;
      ShowProgress(static_cast<int>(std::uint64_t(y) * 100 / l.height), Activity::Saving);
    }
    StoredRow(lock.rowFromTop(static_cast<std::int32_t>(y)), l, row.data());
    encoder.put(row.data(), row.size());
    if (codes.size() >= kWriteBatch) {
      if (!WriteAll(file, codes)) return kWriteFailed;
      written += codes.size();
      codes.clear();
    }
  }
  encoder.finish();
  if (!WriteAll(file, codes)) return kWriteFailed;
  written += codes.size();
  if (written > 0xFFFFFFFFu) return kWriteFailed;
  ShowProgress(kProgressDone, Activity::Saving);
  if (!file.seek(0) || !WriteAll(file, FrontPart(l, lock, true, static_cast<std::uint32_t>(written))))
    return kWriteFailed;
  return kWriteOk;
}

}  // namespace

int WriteTiffTo(const Image& image, FileStream& file, bool compress) {
  Layout l;
  const int check = LayoutOf(image, &l);
  if (check != kWriteOk) return check;
  return Encode(image, l, file, compress);
}

int WriteTiff(const Image& image, const char* path, bool compress, OwnerWindow owner) {
  Layout l;
  const int check = LayoutOf(image, &l);
  if (check != kWriteOk) return check;
  File file = File::CreateForWriting(path);
  if (!file) {
    ShowWarning(owner, kDiskError);
    return kTiffNotCreated;
  }
  int result = Encode(image, l, file, compress);
  if (!file.close() && result == kWriteOk) result = kWriteFailed;
  return result;
}

}  // namespace quill
