/*
 * Reads TGA data into an Image and writes an Image as TGA, stored or run-length packed. The reader
 * takes the 18-byte header apart, lets Judge pick the Image depth and colour count, works out
 * where map and pixels lie, and then loads the rest of the file. Rows come straight from that
 * buffer or through PacketDecoder, and are then converted, mirrored if the header asks for it, and
 * placed from the top or the bottom. The writer first has PlanFor check the Image, then Encode
 * writes the header, an optional map and the rows from the bottom up, using EncodeRow when
 * compressing.
 */
#include "formats/Tga.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/Gif.h"
#include "ops/ScratchBlock.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

// Message number passed to ShowWarning when the output file cannot be created.
constexpr int kDiskError = 2329;

// The 18-byte header.
namespace hdr {
constexpr std::size_t kIdLength = 0, kMapType = 1, kImageType = 2, kMapFirst = 3, kMapLength = 5,
                      kMapEntryBits = 7, kXOrigin = 8, kYOrigin = 10, kWidth = 12, kHeight = 14,
                      kDepth = 16, kDescriptor = 17;
constexpr std::size_t kBytes = 18;
}  // namespace hdr

constexpr std::uint8_t kNoMap = 0;
constexpr std::uint8_t kMapPresent = 1;

// Clearing kRunLengthFlag gives the plain type, so 10 becomes 2. Both the reader and the writer
// rely on this.
enum ImageType : std::uint8_t {
  kColourMapped = 1,
  kTrueColour = 2,
  kGray = 3,
  kRunLengthFlag = 8,  // 9, 10 and 11 are the run-length forms of 1, 2 and 3
};

// Descriptor bits: the origin of the first pixel in the file.
constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kTopToBottom = 0x20;

// Run-length packets: bit 7 set repeats one value (low 7 bits + 1) times, clear copies
// (header + 1) values.
constexpr std::uint8_t kRepeatPacket = 0x80;
constexpr std::uint8_t kPacketCountMask = 0x7F;
// The 7-bit count is stored less one, so 127 stands for 128 values.
constexpr std::size_t kMaxPacket = 128;

constexpr int kEscPollRows = 16;
constexpr int kProgressDone = 100;

// Bytes of one value in the file: a pixel of 15 to 32 bits, else one byte of packed
// pixels.
std::size_t UnitBytes(int depth) {
  // Run-length packets count in these units. At 1, 4 and 8 bits a unit is one byte, which holds
  // eight, two or one pixels.
  switch (depth) {
    case 15: case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 1;
  }
}

// 5 bits widened to 8 by repeating the top bits (x 8 plus the top 3 bits).
std::uint8_t Widen5(std::uint32_t v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

// A value of 15 to 32 bits (blue first, 5-5-5 with blue in the low bits for 2 bytes) as
// blue, green, red.
void ToBgr(const std::uint8_t* p, std::size_t bytes, std::uint8_t* out) {
  // The low 5 bits are blue, the next 5 green, then red; the top bit is ignored. 0x7C00 therefore
  // comes out as pure red, with 31 widened to 255.
  if (bytes == 2) {
    const std::uint32_t v = Get16(p);
    out[0] = Widen5(v & 0x1F);
    out[1] = Widen5((v >> 5) & 0x1F);
    out[2] = Widen5((v >> 10) & 0x1F);
  } else {
    // A fourth byte, if there is one, is not used.
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
  }
}

// Run-length values from the pixel data; the packet state carries on from one row to the
// next, so files whose packets cross rows read too. Missing data read as 0.
class PacketDecoder {
 public:
  // Keeps the pointer without copying, so the buffer must outlive the decoder. A unit is at most 4
  // bytes, the size of value_.
  PacketDecoder(const std::uint8_t* data, std::size_t size, std::size_t unit)
      : data_(data), size_(size), unit_(unit) {}

  // Fills one row of units values. left_, repeat_ and value_ remember an unfinished packet between
  // calls, so rows have to be decoded in file order and each with its full number of values.
  void decode(std::uint8_t* out, std::size_t units) {
    std::size_t done = 0;
    while (done < units) {
      // A new packet header is read just when the previous packet is used up; otherwise the loop
      // goes on with what the last row left over.
      if (left_ == 0) {
        if (pos_ >= size_) break;
        const std::uint8_t head = data_[pos_++];
        // 0x85 repeats the next value 6 times, 0x05 is followed by 6 separate values. The count is
        // at least 1, so each packet makes progress.
        left_ = (head & kPacketCountMask) + 1u;
        repeat_ = (head & kRepeatPacket) != 0;
        if (repeat_) {
          if (unit_ > size_ - pos_) break;
          // The repeated value is kept in the object because the data position moves past it here,
          // while later rows may still need it.
          std::memcpy(value_, data_ + pos_, unit_);
          pos_ += unit_;
        }
      }
      // Takes no more than the row still needs. A packet of 10 values with 4 places left gives 4
      // now and leaves 6 for the next call.
      const std::size_t n = std::min(left_, units - done);
      if (repeat_) {
        for (std::size_t k = 0; k < n; ++k) std::memcpy(out + (done + k) * unit_, value_, unit_);
      } else {
        const std::size_t bytes = n * unit_;
        // pos_ never passes size_, so the subtraction cannot wrap. If the separate values are not
        // all there, none of this portion is copied and the places are zeroed below.
        if (bytes > size_ - pos_) break;
        std::memcpy(out + done * unit_, data_ + pos_, bytes);
        pos_ += bytes;
      }
      done += n;
      left_ -= n;
    }
    std::memset(out + done * unit_, 0, (units - done) * unit_);
    if (done < units) pos_ = size_;  // the data ended inside a packet
  }
  // Every value from here on reads as 0.
  bool exhausted() const { return pos_ >= size_ && !(repeat_ && left_ > 0); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t unit_;
  std::size_t pos_ = 0;
  // Values of the current packet not yet handed out; 0 means a header comes next.
  std::size_t left_ = 0;
  bool repeat_ = false;
  std::uint8_t value_[4] = {};
};

// The leftmost pixel is in the highest bits of a byte. At 1 bit, pixel 9 is in byte 1 and is
// shifted down by 6; at 4 bits, even pixels are in the high half.
std::uint32_t IndexAt(const std::uint8_t* row, std::uint32_t x, int bits) {
  switch (bits) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
    default: return (row[x / 8] >> (7 - (x & 7))) & 1;
  }
}

// Changes one pixel and leaves its neighbours in the same byte alone. v has to fit in the given
// bits, since at 4 bits a larger value would spill into the other half.
void PutIndex(std::uint8_t* row, std::uint32_t x, int bits, std::uint32_t v) {
  switch (bits) {
    case 8: row[x] = static_cast<std::uint8_t>(v); break;
    case 4:
      row[x / 2] = (x & 1) ? static_cast<std::uint8_t>((row[x / 2] & 0xF0) | v)
                           : static_cast<std::uint8_t>((row[x / 2] & 0x0F) | (v << 4));
      break;
    default: {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      row[x / 8] = v ? (row[x / 8] | bit) : (row[x / 8] & ~bit);
      break;
    }
  }
}

// Mirrors a row whose first file pixel is its right end.
void ReverseRow(std::uint8_t* row, std::uint32_t width, int bits) {
  // Whole pixels of three bytes are swapped, so the order of blue, green and red inside a pixel
  // stays. In both loops width must be at least 1, or width - 1 would wrap; Judge refuses 0.
  if (bits == 24) {
    for (std::uint32_t a = 0, b = width - 1; a < b; ++a, --b)
      std::swap_ranges(row + 3 * a, row + 3 * a + 3, row + 3 * b);
    return;
  }
  // Works inwards from both ends: with 5 pixels it swaps 0 with 4 and 1 with 3, and the middle one
  // stays. Both values are read before either is written, as they may share a byte.
  for (std::uint32_t a = 0, b = width - 1; a < b; ++a, --b) {
    const std::uint32_t va = IndexAt(row, a, bits), vb = IndexAt(row, b, bits);
    PutIndex(row, a, bits, vb);
    PutIndex(row, b, bits, va);
  }
}

// The header fields the reader uses. The x and y origins are read past but not kept.
struct Header {
  std::uint8_t idLength, mapType, imageType, mapEntryBits, depth, descriptor;
  std::uint16_t mapFirst, mapLength, width, height;
};

// The header check: Ok with the Image depth and colour count, or Unreadable.
ReadStatus Judge(const Header& h, int* bits, std::uint32_t* colours) {
  // Removes the run-length bit, so that types 9, 10 and 11 share the cases of 1, 2 and 3. The list
  // below is still needed, because the default case would otherwise take any other number as gray.
  const int base = h.imageType & ~kRunLengthFlag;
  const bool known = h.imageType == kColourMapped || h.imageType == kTrueColour ||
                     h.imageType == kGray || h.imageType == (kColourMapped | kRunLengthFlag) ||
                     h.imageType == (kTrueColour | kRunLengthFlag) ||
                     h.imageType == (kGray | kRunLengthFlag);
  if (!known || h.width == 0 || h.height == 0) return ReadStatus::Unreadable;
  switch (base) {
    // The colour count includes the indices before the first map entry: first index 16 with 16
    // entries gives 32 colours. It is capped at what the depth can address, 16 for 4 bits.
    case kColourMapped:
      if (h.depth != 1 && h.depth != 4 && h.depth != 8) return ReadStatus::Unreadable;
      if (h.mapType != kMapPresent || h.mapLength == 0) return ReadStatus::Unreadable;
      if (h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
        return ReadStatus::Unreadable;
      *bits = h.depth;
      *colours = std::min<std::uint32_t>(std::uint32_t(h.mapFirst) + h.mapLength, 1u << h.depth);
      return ReadStatus::Ok;
    case kTrueColour:
      // All four depths become a 24-bit Image without a colour table; ToBgr does the conversion.
      if (h.depth != 15 && h.depth != 16 && h.depth != 24 && h.depth != 32) return ReadStatus::Unreadable;
      *bits = 24;
      *colours = 0;
      return ReadStatus::Ok;
    default:  // gray
      // Gray files need no map, as the reader makes the ramp itself: 256 steps for 8 bits, black
      // and white for 1 bit.
      if (h.depth != 1 && h.depth != 8) return ReadStatus::Unreadable;
      *bits = h.depth;
      *colours = h.depth == 8 ? 256 : 2;
      return ReadStatus::Ok;
  }
}

}  // namespace

ReadResult ReadTgaFrom(FileStream& file, OwnerWindow owner) {
  std::uint64_t size = 0;
  std::uint8_t raw[hdr::kBytes];
  // Nothing in the header serves as a signature, so NotThisFormat is given just when the 18 bytes
  // cannot be had. A header with unusable values gives Unreadable instead.
  if (!file.size(&size) || size < hdr::kBytes || !file.seek(0) || file.read(raw, sizeof raw) != sizeof raw)
    return ReadResult::Failed(ReadStatus::NotThisFormat);
  if (size > SIZE_MAX) return ReadResult::Failed(ReadStatus::Unreadable);
  // The fields are read one after the other, so these calls must stay in the order of the header,
  // including the two origins that are not used.
  ByteReader r(raw, sizeof raw);
  Header h;
  h.idLength = r.u8();
  h.mapType = r.u8();
  h.imageType = r.u8();
  h.mapFirst = r.u16le();
  h.mapLength = r.u16le();
  h.mapEntryBits = r.u8();
  r.u16le();  // x origin
  r.u16le();  // y origin
  h.width = r.u16le();
  h.height = r.u16le();
  h.depth = r.u8();
  h.descriptor = r.u8();
  static_assert(hdr::kDescriptor + 1 == hdr::kBytes, "header layout");

  int bits = 0;
  std::uint32_t colours = 0;
  // Must come before the size calculations, which count on a non-zero width and height and a known
  // depth.
  if (Judge(h, &bits, &colours) != ReadStatus::Ok) return ReadResult::Failed(ReadStatus::Unreadable);
  const bool mapped = (h.imageType & ~kRunLengthFlag) == kColourMapped;
  const bool trueColour = (h.imageType & ~kRunLengthFlag) == kTrueColour;
  const bool runLength = (h.imageType & kRunLengthFlag) != 0;

  // A map in a file of another type is skipped as well, so the pixels start behind it.
  const std::uint64_t mapStart = hdr::kBytes + std::uint64_t(h.idLength);
  // Rounded up to whole bytes, so 15-bit and 16-bit entries both take 2.
  const std::size_t entryBytes = (h.mapEntryBits + 7u) / 8;
  const std::uint64_t mapBytes = h.mapType == kNoMap ? 0 : std::uint64_t(h.mapLength) * entryBytes;
  const std::uint64_t pixelStart = mapStart + mapBytes;
  // Also keeps dataBytes below from wrapping. Equal is allowed here and means that no pixel bytes
  // follow.
  if (pixelStart > size) return ReadResult::Failed(ReadStatus::Unreadable);
  const std::size_t unit = UnitBytes(h.depth);
  // True colour counts pixels, other types count bytes of packed pixels. Ten pixels of 4 bits are
  // 5 units of 1 byte; ten pixels of 24 bits are 10 units of 3 bytes.
  const std::size_t rowUnits = trueColour ? h.width : (std::size_t(h.width) * h.depth + 7) / 8;
  const std::size_t rowBytes = rowUnits * unit;
  const std::uint64_t dataBytes = size - pixelStart;
  // Stored rows are read directly from the buffer, so all of them must be present. The packed size
  // is not known in advance, and there PacketDecoder puts zeros where data are missing.
  if (!runLength && std::uint64_t(rowBytes) * h.height > dataBytes)
    return ReadResult::Failed(ReadStatus::Unreadable);

  std::vector<std::uint8_t> map;
  if (mapped) {
    // Reads the whole map as it is in the file; entries beyond the colour count are left out when
    // it is copied into the Image.
    map.resize(static_cast<std::size_t>(mapBytes));
    if (!file.seek(mapStart) || file.read(map.data(), map.size()) != map.size())
      return ReadResult::Failed(ReadStatus::Unreadable);
  }

  Image image = Image::Create(h.width, h.height, bits, static_cast<int>(colours));
  if (!image) return ReadResult::Failed(ReadStatus::Unreadable);
  // Covers everything up to the end of the file, including anything that follows the pixels, which
  // the row loop simply does not reach.
  ScratchBlock data(static_cast<std::size_t>(dataBytes));
  if (dataBytes && !data) return ReadResult::Failed(ReadStatus::Unreadable);
  PollAbort(AbortSource::Escape);  // a press from before the read must not stop it
  bool aborted = false;
  // Both Esc and a short read return fewer bytes than asked for; the aborted flag tells which
  // status to give.
  if (dataBytes && (!file.seek(pixelStart) ||
                    ReadWhole(file, data.data(), static_cast<std::size_t>(dataBytes), &aborted) != dataBytes))
    return ReadResult::Failed(aborted ? ReadStatus::ReadFailed : ReadStatus::Unreadable);

  {
    // The block ends the lock before the Image is moved into the result.
    ImageLock lock(image);
    if (mapped) {
      // Map entry i is colour mapFirst + i; the colours below the first index stay black.
      for (std::uint32_t i = 0; i < h.mapLength && h.mapFirst + i < colours; ++i)
        ToBgr(map.data() + i * entryBytes, entryBytes, lock.colour(static_cast<int>(h.mapFirst + i)));
    } else if (!trueColour) {
      // 8-bit gray gets the colour i for index i; 1-bit gray gets 0 and 255.
      const int step = bits == 8 ? 1 : 255;
      for (std::uint32_t i = 0; i < colours; ++i)
        std::memset(lock.colour(static_cast<int>(i)), static_cast<int>(i * step), 3);
    }

    const auto* pixels = data.as<std::uint8_t>();
    PacketDecoder packets(pixels, static_cast<std::size_t>(dataBytes), unit);
    // Holds one decoded row in file order; stored files do not use it.
    std::vector<std::uint8_t> fileRow(rowBytes);
    const bool topDown = (h.descriptor & kTopToBottom) != 0;
    const bool mirrored = (h.descriptor & kRightToLeft) != 0;
    for (std::uint32_t y = 0; y < h.height; ++y) {
      // Polls and reports at rows 0, 16, 32 and so on. On Esc the progress display is still
      // brought to its end value before leaving.
      if (y % kEscPollRows == 0) {
        if (PollAbort(AbortSource::Escape)) {
          ShowProgress(kProgressDone, Activity::Reading);
          return ReadResult::Failed(ReadStatus::ReadFailed);
        }
        ShowProgress(static_cast<int>(std::uint64_t(y) * 100 / h.height), Activity::Reading);
      }
      const std::uint8_t* src = pixels + std::size_t(y) * rowBytes;
      if (runLength) {
        packets.decode(fileRow.data(), rowUnits);
        src = fileRow.data();
      }
      const std::int32_t at = static_cast<std::int32_t>(y);
      // Without the top-to-bottom bit, the first row in the file is the bottom row of the picture.
      std::uint8_t* row = topDown ? lock.rowFromTop(at) : lock.rowFromBottom(at);
      if (trueColour) {
        // The file's unit may be 2, 3 or 4 bytes, while the Image row always takes 3 per pixel.
        for (std::uint32_t x = 0; x < h.width; ++x) ToBgr(src + x * unit, unit, row + 3 * x);
      } else {
        std::memcpy(row, src, rowBytes);
      }
      // Runs after the conversion, so it works with the Image's depth and not the file's: 16-bit
      // files are mirrored as 24-bit pixels.
      if (mirrored) ReverseRow(row, h.width, bits);
      // Indices beyond a short map show entry 0.
      if (mapped && colours < (1u << bits))
        for (std::uint32_t x = 0; x < h.width; ++x)
          if (IndexAt(row, x, bits) >= colours) PutIndex(row, x, bits, 0);
      if (runLength && packets.exhausted()) break;  // the rest stays at 0
    }
    ShowProgress(kProgressDone, Activity::Reading);
  }
  (void)owner;
  // The header size is that of the info header plus 4 bytes per colour, so 1024 more for 256
  // colours and none for true colour.
  return ReadResult::Success(std::move(image), h.width, h.height, bih::kInfoHeaderSize + 4 * colours);
}

ReadResult ReadTga(OwnerWindow owner) {
  File file = File::OpenForReading(CurrentFileName);
  if (!file) {
    ShowFileNotFound(owner);
    return ReadResult::Failed(ReadStatus::ReadFailed);
  }
  return ReadTgaFrom(file, owner);
}

// Has no window to pass on, so the owner is null.
ReadResult ReadTgaBytes(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  return ReadTgaFrom(file, nullptr);
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

// What the writer needs to know about the Image, settled before any output. type already includes
// the run-length flag, and Encode reads the choice of compression back from it.
struct Plan {
  int bits = 0;
  std::uint32_t width = 0, height = 0;
  bool indexed = false;
  std::uint8_t type = kTrueColour;
  std::uint32_t colours = 0;
  std::size_t rowBytes = 0;
  std::size_t unit = 1;
};

int PlanFor(const Image& image, bool compress, Plan* p) {
  // A missing Image counts as aborted; one that does not fit the format gives kWriteFailed below.
  if (!image) return kWriteAborted;
  const ImageKind kind = ImageKindOf(image);
  ImageLock lock(image);
  p->bits = lock.bitsPerPixel();
  std::uint32_t imageBytes = 0;
  // Sizes above 65535 do not fit the header's 16-bit fields. The last two tests make sure that the
  // header and the rows really lie inside the Image's memory block before Encode reads them.
  if (kind == ImageKind::None || lock.width() <= 0 || lock.height() <= 0 || lock.width() > 0xFFFF ||
      lock.height() > 0xFFFF || lock.coloursUsed() > 256 ||
      !CheckedImageBytes(p->bits, lock.width(), lock.height(), nullptr, &imageBytes) ||
      std::uint64_t(lock.headerBytes()) + imageBytes > lock.blockSize())
    return kWriteFailed;
  p->width = static_cast<std::uint32_t>(lock.width());
  p->height = static_cast<std::uint32_t>(lock.height());
  p->indexed = kind == ImageKind::Indexed256 || kind == ImageKind::Indexed16;
  // Indexed Images get a map and 24-bit ones need none. The remaining kinds are written as gray,
  // also without a map.
  p->type = p->indexed ? kColourMapped : kind == ImageKind::Rgb24 ? kTrueColour : kGray;
  if (compress) p->type |= kRunLengthFlag;
  p->colours = p->indexed ? lock.coloursUsed() : 0;
  // Rows in the file are not padded beyond a whole byte: 10 pixels of 4 bits take 5 bytes.
  p->rowBytes = (std::size_t(p->width) * p->bits + 7) / 8;
  // Matches UnitBytes in the reader: packed pixels are compared and counted by the byte, 24-bit
  // pixels as three bytes together.
  p->unit = p->bits == 24 ? 3 : 1;
  return kWriteOk;
}

// One row as run-length packets: two equal values start a repeat packet, other values
// gather in a raw packet that ends before a pair of equal values; at most 128 values each.
std::size_t EncodeRow(const std::uint8_t* row, std::size_t units, std::size_t unit, std::uint8_t* out) {
  // Compares whole units, so two 24-bit pixels are equal when all three bytes are.
  auto same = [&](std::size_t a, std::size_t b) {
    return std::memcmp(row + a * unit, row + b * unit, unit) == 0;
  };
  std::size_t o = 0;
  // For the values A A A B C this gives 0x82 A and then 0x01 B C. Packets do not cross rows,
  // because each call handles one row.
  for (std::size_t i = 0; i < units;) {
    std::size_t j = i + 1;
    if (j < units && same(i, j)) {
      while (j < units && j - i < kMaxPacket && same(i, j)) ++j;
      // The count is stored less one: three equal values give 0x80 | 2.
      out[o++] = static_cast<std::uint8_t>(kRepeatPacket | (j - i - 1));
      std::memcpy(out + o, row + i * unit, unit);
      o += unit;
    } else {
      while (j < units && j - i < kMaxPacket && !(j + 1 < units && same(j, j + 1))) ++j;
      // Bit 7 stays clear, because a packet has at most 128 values and so the stored count is at
      // most 127.
      out[o++] = static_cast<std::uint8_t>(j - i - 1);
      std::memcpy(out + o, row + i * unit, (j - i) * unit);
      o += (j - i) * unit;
    }
    i = j;
  }
  return o;
}

int Encode(const Image& image, const Plan& p, FileStream& file) {
  ImageLock lock(image);
  ByteWriter w(hdr::kBytes + 3 * 256);
  w.u8(0);  // no ID field
  w.u8(p.indexed ? kMapPresent : kNoMap);
  w.u8(p.type);
  // The map starts at index 0, so the entry count on the next line is also the colour count; it is
  // 0 without a map.
  w.u16le(0);
  w.u16le(static_cast<std::uint16_t>(p.colours));
  w.u8(p.indexed ? 24 : 0);
  w.u16le(0);
  w.u16le(0);
  w.u16le(static_cast<std::uint16_t>(p.width));
  w.u16le(static_cast<std::uint16_t>(p.height));
  w.u8(static_cast<std::uint8_t>(p.bits));
  // Has to agree with the row loop, which takes rows from the bottom, left to right.
  w.u8(0);  // bottom-left origin
  if (file.write(w.data(), w.size()) != w.size()) return kWriteFailed;
  if (p.indexed) {
    ByteWriter m(3 * p.colours);
    // Writes the first three bytes of each colour unchanged, since Image and file both have blue
    // first. The map must come directly after the header, as the ID length is 0.
    for (std::uint32_t i = 0; i < p.colours; ++i) m.bytes(lock.colour(static_cast<int>(i)), 3);
    if (file.write(m.data(), m.size()) != m.size()) return kWriteFailed;
  }

  const std::size_t units = p.rowBytes / p.unit;
  // Raw packets of one value between short repeats cost up to 4 bytes per 3 values.
  ScratchBlock buffer(2 * p.rowBytes + 2);
  if (!buffer) return kTgaNoMemory;
  auto* out = buffer.as<std::uint8_t>();
  const bool compress = (p.type & kRunLengthFlag) != 0;
  // The result is dropped, so an Esc from before the save does not stop it.
  PollAbort(AbortSource::Escape);
  for (std::uint32_t y = 0; y < p.height; ++y) {
    // Esc is polled on each row, while the progress is updated once in 16.
    if (PollAbort(AbortSource::Escape)) {
      ShowProgress(kProgressDone, Activity::Saving);
      return kWriteAborted;
    }
    if (y % kEscPollRows == 0)
      ShowProgress(static_cast<int>(std::uint64_t(y) * 100 / p.height), Activity::Saving);
    const std::uint8_t* row = lock.rowFromBottom(static_cast<std::int32_t>(y));
    // Without compression the row goes to the file straight from the Image and out is not used.
    const std::size_t n = compress ? EncodeRow(row, units, p.unit, out) : p.rowBytes;
    if (file.write(compress ? out : row, n) != n) return kWriteFailed;
  }
  ShowProgress(kProgressDone, Activity::Saving);
  return kWriteOk;
}

}  // namespace

int WriteTgaTo(const Image& image, FileStream& file, bool compress) {
  Plan p;
  // Everything PlanFor can refuse is refused before the first byte goes into the stream.
  const int check = PlanFor(image, compress, &p);
  if (check != kWriteOk) return check;
  return Encode(image, p, file);
}

int WriteTga(const Image& image, const char* path, bool compress, OwnerWindow owner) {
  Plan p;
  const int check = PlanFor(image, compress, &p);
  if (check != kWriteOk) return check;
  // Created after the plan is accepted, so an Image the writer cannot take does not touch an
  // existing file.
  File file = File::CreateForWriting(path);
  if (!file) {
    ShowWarning(owner, kDiskError);
    return kTgaNotCreated;
  }
  int result = Encode(image, p, file);
  // A failed close turns success into failure, but an earlier result such as an abort is passed on
  // as it is.
  if (!file.close() && result == kWriteOk) result = kWriteFailed;
  return result;
}

}  // namespace quill
