#include "formats/Bmp.h"

#include <algorithm>
#include <cstring>

#include "formats/ByteReader.h"
#include "formats/Chunked.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

constexpr std::uint16_t kSignature = 0x4D42;  // "BM"

// The 14-byte file header.
namespace bfh {
constexpr std::size_t kType = 0, kFileSize = 2, kReserved1 = 6, kReserved2 = 8, kPixelOffset = 10;
constexpr std::size_t kBytes = 14;
}  // namespace bfh

// Information header sizes this reader takes. The later Windows headers only add fields
// behind the 40 bytes of the Image header; of those, only the colour masks are used.
constexpr std::uint32_t kCoreHeader = bch::kCoreHeaderSize;       // OS/2 1.x
constexpr std::uint32_t kInfoHeader = bih::kInfoHeaderSize;       // Windows 3
constexpr std::uint32_t kInfoHeaderRgbMasks = 52;                 // + red, green, blue masks
constexpr std::uint32_t kInfoHeaderRgbaMasks = 56;                // + alpha mask
constexpr std::uint32_t kV4Header = 108;
constexpr std::uint32_t kV5Header = 124;
constexpr std::uint32_t kLargestHeader = kV5Header;

// Offsets of the colour masks inside the headers of 52 bytes and more, and behind a
// 40-byte header with bit-field compression.
constexpr std::size_t kRedMask = 40, kGreenMask = 44, kBlueMask = 48;
constexpr std::size_t kMaskBytes = 12;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

constexpr std::uint32_t kMaxColours = 256;
constexpr std::size_t kCoreEntryBytes = 3;
constexpr std::size_t kEntryBytes = 4;

// Run-length input is read in pieces of this size.
constexpr std::size_t kRlePiece = 20480;

constexpr int kProgressDone = 100;

// Default layouts of 16- and 32-bit files without masks (5-5-5 and 8-8-8).
constexpr std::uint32_t kDefault16Masks[3] = {0x7C00, 0x03E0, 0x001F};
constexpr std::uint32_t kDefault32Masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

bool IsTakenHeaderSize(std::uint32_t size) {
  switch (size) {
    case kCoreHeader:
    case kInfoHeader:
    case kInfoHeaderRgbMasks:
    case kInfoHeaderRgbaMasks:
    case kV4Header:
    case kV5Header:
      return true;
    default:
      return false;
  }
}

// What the headers say, after the checks of ReadHeaders.
struct BmpHeaders {
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 0;
  bool core = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;  // always positive; topDown tells the row order
  bool topDown = false;
  std::uint16_t bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t xResolution = 0, yResolution = 0;
  std::uint32_t coloursUsed = 0, coloursImportant = 0;
  std::uint32_t masks[3] = {0, 0, 0};
  // Where the colour table (or the masks of a 40-byte header) starts in the file.
  std::uint64_t tableStart = 0;
  // Bytes between tableStart and the pixels when the file header gives no offset.
  std::uint64_t tableBytesInFile = 0;
};

// One colour mask of a 16- or 32-bit file, with the table that widens its values to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint8_t scale[256] = {};
};

// A mask must be one run of set bits (or empty). Values wider than 8 bits keep their top
// 8 bits; narrower ones are widened by repeating their bits (5 bits abcde give abcdeabc),
// so that the largest value gives 255, as the common decoders do.
bool MakeChannel(std::uint32_t mask, Channel* c) {
  c->mask = mask;
  if (!mask) return true;
  int low = 0;
  while (!((mask >> low) & 1u)) ++low;
  std::uint64_t run = std::uint64_t(mask) >> low;
  if (run & (run + 1)) return false;
  int width = 0;
  while ((run >> width) & 1u) ++width;
  int drop = width > 8 ? width - 8 : 0;
  c->shift = low + drop;
  const int bits = width - drop;
  const std::uint32_t top = (1u << bits) - 1;
  for (std::uint32_t v = 0; v <= top; ++v) {
    std::uint32_t wide = 0;
    for (int s = 8 - bits; s > -bits; s -= bits) wide |= s >= 0 ? v << s : v >> -s;
    c->scale[v] = static_cast<std::uint8_t>(wide);
  }
  return true;
}

std::uint8_t Widen(const Channel& c, std::uint32_t pixel) {
  return c.scale[((pixel & c.mask) >> c.shift) & 0xFF];
}

// Reads and checks the file header and the information header. Ok, NotThisFormat or
// Unreadable.
ReadStatus ReadHeaders(FileStream& file, BmpHeaders* h) {
  std::uint8_t fileHeader[bfh::kBytes];
  if (!file.seek(0) || file.read(fileHeader, sizeof fileHeader) != sizeof fileHeader)
    return ReadStatus::Unreadable;
  ByteReader fr(fileHeader, sizeof fileHeader);
  if (fr.u16leAt(bfh::kType) != kSignature) return ReadStatus::NotThisFormat;
  h->pixelOffset = fr.u32leAt(bfh::kPixelOffset);

  std::uint8_t info[kLargestHeader] = {};
  if (file.read(info, 4) != 4) return ReadStatus::Unreadable;
  const std::uint32_t size = Get32(info);
  if (!IsTakenHeaderSize(size)) return ReadStatus::Unreadable;
  if (file.read(info + 4, size - 4) != size - 4) return ReadStatus::Unreadable;
  ByteReader r(info, size);
  h->headerSize = size;
  h->tableStart = bfh::kBytes + std::uint64_t(size);

  // The planes field is not checked (some writers store 0 there); the Image says 1.
  std::int64_t height = 0;
  if (size == kCoreHeader) {
    h->core = true;
    h->width = r.u16leAt(bch::kWidth);
    height = r.u16leAt(bch::kHeight);
    h->bits = r.u16leAt(bch::kBitCount);
  } else {
    const std::int32_t width = static_cast<std::int32_t>(r.u32leAt(bih::kWidth));
    if (width <= 0) return ReadStatus::Unreadable;
    h->width = static_cast<std::uint32_t>(width);
    height = static_cast<std::int32_t>(r.u32leAt(bih::kHeight));
    h->bits = r.u16leAt(bih::kBitCount);
    h->compression = r.u32leAt(bih::kCompression);
    h->xResolution = r.u32leAt(bih::kXPelsPerMeter);
    h->yResolution = r.u32leAt(bih::kYPelsPerMeter);
    h->coloursUsed = r.u32leAt(bih::kColoursUsed);
    h->coloursImportant = r.u32leAt(bih::kColoursImportant);
  }
  if (h->width == 0 || height == 0) return ReadStatus::Unreadable;
  h->topDown = height < 0;
  h->height = static_cast<std::uint32_t>(height < 0 ? -height : height);

  const bool wide = h->bits == 16 || h->bits == 32;
  switch (h->bits) {
    case 1: case 4: case 8: case 24: break;
    case 16: case 32:
      if (h->core) return ReadStatus::Unreadable;  // OS/2 1.x has no such depths
      break;
    default: return ReadStatus::Unreadable;
  }

  // Run-length files are bottom-up by definition, and each code belongs to one depth.
  switch (h->compression) {
    case kRgb: break;
    case kRle8:
      if (h->bits != 8 || h->topDown) return ReadStatus::Unreadable;
      break;
    case kRle4:
      if (h->bits != 4 || h->topDown) return ReadStatus::Unreadable;
      break;
    case kBitFields:
      if (!wide) return ReadStatus::Unreadable;
      break;
    default: return ReadStatus::Unreadable;
  }

  if (wide) {
    const std::uint32_t* defaults = h->bits == 16 ? kDefault16Masks : kDefault32Masks;
    std::copy(defaults, defaults + 3, h->masks);
    if (h->compression == kBitFields) {
      if (size == kInfoHeader) {
        // The three masks follow the 40-byte header where a colour table would be.
        std::uint8_t m[kMaskBytes];
        if (file.read(m, sizeof m) != sizeof m) return ReadStatus::Unreadable;
        for (int i = 0; i < 3; ++i) h->masks[i] = Get32(m + 4 * i);
        h->tableStart += kMaskBytes;
      } else {
        h->masks[0] = r.u32leAt(kRedMask);
        h->masks[1] = r.u32leAt(kGreenMask);
        h->masks[2] = r.u32leAt(kBlueMask);
      }
    }
  }
  if (!r.ok()) return ReadStatus::Unreadable;
  return ReadStatus::Ok;
}

// Writes one pixel index at column x of a 1-, 4- or 8-bit row.
void PutIndex(std::uint8_t* row, std::uint32_t x, int bits, std::uint8_t v) {
  switch (bits) {
    case 8: row[x] = v; break;
    case 4: {
      std::uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (v & 0x0F))
                  : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
      break;
    }
    case 1: {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      std::uint8_t& b = row[x >> 3];
      b = v ? (b | bit) : (b & ~bit);
      break;
    }
  }
}

std::uint8_t GetIndex(const std::uint8_t* row, std::uint32_t x, int bits) {
  switch (bits) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return 0;
}

// Decoder policy: a pixel whose index lies beyond a shortened colour table shows entry 0,
// so that nothing downstream indexes past the table the Image states.
void ClampIndices(std::uint8_t* pixels, std::uint32_t stride, const BmpHeaders& h,
                  std::uint32_t colours) {
  if (colours >= (1u << h.bits)) return;
  for (std::uint32_t y = 0; y < h.height; ++y) {
    std::uint8_t* row = pixels + std::size_t(y) * stride;
    for (std::uint32_t x = 0; x < h.width; ++x)
      if (GetIndex(row, x, h.bits) >= colours) PutIndex(row, x, h.bits, 0);
  }
}

void FlipRows(std::uint8_t* pixels, std::uint32_t stride, std::uint32_t height) {
  for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = pixels + std::size_t(top) * stride;
    std::uint8_t* b = pixels + std::size_t(bottom) * stride;
    std::swap_ranges(a, a + stride, b);
  }
}

// The run-length decoder: a state machine fed with pieces of the file, so that a code, a
// run or an absolute copy may be split anywhere between two pieces.
class RleDecoder {
 public:
  RleDecoder(std::uint8_t* out, std::uint32_t stride, std::uint32_t width, std::uint32_t height,
             bool fourBit)
      : out_(out), stride_(stride), width_(width), height_(height), four_(fourBit) {}

  // Decodes a piece; false once the bitmap is complete (end code or output full).
  bool feed(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n && state_ != State::Done; ++i) step(p[i]);
    return state_ != State::Done;
  }

  std::uint64_t outputBytes() const {
    return std::min<std::uint64_t>(y_, height_) * stride_;
  }

 private:
  enum class State { Count, Value, Escape, DeltaX, DeltaY, Absolute, Pad, Done };

  void put(std::uint8_t v) {
    if (x_ < width_) PutIndex(out_ + std::size_t(y_) * stride_, static_cast<std::uint32_t>(x_),
                              four_ ? 4 : 8, v);
    ++x_;
  }

  void run(std::uint8_t v) {
    if (x_ >= width_) {
      x_ += count_;  // wholly beyond the row: dropped
      return;
    }
    if (!four_) {
      for (unsigned k = 0; k < count_; ++k) put(v);
      return;
    }
    // 4-bit runs alternate the two nibbles of the value, high first, from the start of
    // the run whatever the output position's phase.
    const std::uint8_t hi = v >> 4, lo = v & 0x0F;
    for (unsigned k = 0; k < count_; ++k) put((k & 1) ? lo : hi);
  }

  void literal(std::uint8_t b) {
    if (!four_) {
      put(b);
      --pixelsLeft_;
    } else {
      put(b >> 4);
      if (--pixelsLeft_) {
        put(b & 0x0F);
        --pixelsLeft_;
      }
    }
  }

  void endOfLine() {
    x_ = 0;
    ++y_;
    if (y_ >= height_) state_ = State::Done;
  }

  void step(std::uint8_t b) {
    switch (state_) {
      case State::Count:
        count_ = b;
        state_ = b ? State::Value : State::Escape;
        break;
      case State::Value:
        run(b);
        state_ = State::Count;
        break;
      case State::Escape:
        if (b == 0) {
          state_ = State::Count;
          endOfLine();
        } else if (b == 1) {
          state_ = State::Done;
        } else if (b == 2) {
          state_ = State::DeltaX;
        } else {
          pixelsLeft_ = b;
          const unsigned bytes = four_ ? (b + 1u) / 2 : b;
          padAfter_ = bytes & 1;
          state_ = State::Absolute;
        }
        break;
      case State::DeltaX:
        x_ += b;
        state_ = State::DeltaY;
        break;
      case State::DeltaY:
        // Passed-over pixels keep index 0, which the zero-filled block already holds.
        y_ += b;
        state_ = y_ >= height_ ? State::Done : State::Count;
        break;
      case State::Absolute:
        literal(b);
        if (!pixelsLeft_) state_ = padAfter_ ? State::Pad : State::Count;
        break;
      case State::Pad:
        state_ = State::Count;
        break;
      case State::Done:
        break;
    }
  }

  std::uint8_t* out_;
  std::uint32_t stride_, width_, height_;
  bool four_;
  State state_ = State::Count;
  std::uint64_t x_ = 0, y_ = 0;
  unsigned count_ = 0;
  unsigned pixelsLeft_ = 0;
  bool padAfter_ = false;
};

// Decodes run-length data from the current file position into pixels (zero-filled):
// Ok; ReadFailed when the user pressed Esc (running out of data is not an error);
// Unreadable when there is no memory for the input piece.
ReadStatus DecodeRle(FileStream& file, std::uint8_t* pixels, std::uint32_t stride,
                     const BmpHeaders& h, std::uint32_t imageBytes) {
  BlockHandle block = AllocBlock(kRlePiece);
  if (!block) return ReadStatus::Unreadable;
  MemoryBlocks& blocks = *CurrentPlatform().blocks;
  auto* piece = static_cast<std::uint8_t*>(blocks.lock(block));
  RleDecoder decoder(pixels, stride, h.width, h.height, h.compression == kRle4);
  ReadStatus status = ReadStatus::Ok;
  PollAbort(AbortSource::Escape);  // an earlier press must not stop this read
  for (;;) {
    const std::size_t got = file.read(piece, kRlePiece);
    if (!got) break;
    const bool more = decoder.feed(piece, got);
    ShowProgress(static_cast<int>(decoder.outputBytes() * 100 / imageBytes), Activity::Reading);
    if (PollAbort(AbortSource::Escape)) {
      status = ReadStatus::ReadFailed;
      break;
    }
    if (!more) break;
  }
  ShowProgress(kProgressDone, Activity::Reading);
  blocks.unlock(block);
  FreeBlock(block);
  return status;
}

// Reads the rows of a 16- or 32-bit file and widens them into the 24-bit rows of dest.
ReadStatus ReadWideRows(FileStream& file, std::uint8_t* dest, std::uint32_t destStride,
                        const BmpHeaders& h) {
  Channel red, green, blue;
  if (!MakeChannel(h.masks[0], &red) || !MakeChannel(h.masks[1], &green) ||
      !MakeChannel(h.masks[2], &blue))
    return ReadStatus::Unreadable;
  std::uint32_t srcStride = 0, srcBytes = 0;
  if (!CheckedImageBytes(h.bits, h.width, h.height, &srcStride, &srcBytes))
    return ReadStatus::Unreadable;
  BlockHandle block = AllocBlock(srcBytes);
  if (!block) return ReadStatus::Unreadable;
  MemoryBlocks& blocks = *CurrentPlatform().blocks;
  auto* src = static_cast<std::uint8_t*>(blocks.lock(block));
  ReadStatus status = ReadStatus::Ok;
  if (ReadChunked(file, src, srcBytes) != srcBytes) {
    status = ReadStatus::ReadFailed;
  } else {
    const std::size_t bytesPerPixel = h.bits / 8;
    for (std::uint32_t y = 0; y < h.height; ++y) {
      const std::uint8_t* s = src + std::size_t(y) * srcStride;
      const std::uint32_t destRow = h.topDown ? h.height - 1 - y : y;
      std::uint8_t* d = dest + std::size_t(destRow) * destStride;
      for (std::uint32_t x = 0; x < h.width; ++x, s += bytesPerPixel, d += 3) {
        const std::uint32_t p = bytesPerPixel == 2 ? Get16(s) : Get32(s);
        d[0] = Widen(blue, p);
        d[1] = Widen(green, p);
        d[2] = Widen(red, p);
      }
    }
  }
  blocks.unlock(block);
  FreeBlock(block);
  return status;
}

// Reads the colour table into the Image's (zeroed) table. Entries that would lie at or
// beyond a stated pixel offset are not in the file and stay 0.
bool ReadColourTable(FileStream& file, const BmpHeaders& h, std::uint32_t colours,
                     std::uint8_t* table) {
  const std::size_t entry = h.core ? kCoreEntryBytes : kEntryBytes;
  std::uint64_t present = colours;
  if (h.pixelOffset != 0) {
    const std::uint64_t room = h.pixelOffset > h.tableStart ? h.pixelOffset - h.tableStart : 0;
    present = std::min<std::uint64_t>(present, room / entry);
  }
  if (!present) return true;
  std::uint8_t raw[kMaxColours * kEntryBytes];
  const std::size_t bytes = static_cast<std::size_t>(present) * entry;
  if (!file.seek(h.tableStart) || file.read(raw, bytes) != bytes) return false;
  for (std::size_t i = 0; i < present; ++i) {
    const std::uint8_t* e = raw + i * entry;
    std::uint8_t* t = table + i * kEntryBytes;
    t[0] = e[0];
    t[1] = e[1];
    t[2] = e[2];
    t[3] = h.core ? 0 : e[3];
  }
  return true;
}

}  // namespace

ReadResult ReadBmpFrom(FileStream& file, OwnerWindow owner) {
  BmpHeaders h;
  const ReadStatus headerStatus = ReadHeaders(file, &h);
  if (headerStatus != ReadStatus::Ok) return ReadResult::Failed(headerStatus);

  const bool wide = h.bits == 16 || h.bits == 32;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  const int imageBits = wide ? 24 : h.bits;

  // Colour count: the full table of the depth, or the colours-used field when it is
  // smaller; the Image then states its table size exactly.
  std::uint32_t colours = 0;
  if (h.bits <= 8) {
    colours = 1u << h.bits;
    if (h.coloursUsed != 0 && h.coloursUsed <= colours) colours = h.coloursUsed;
  }
  const std::uint32_t headerBytes = kInfoHeader + kEntryBytes * colours;

  // The image-bytes field of the file is never trusted: the Image's rows are exactly
  // RowStride x height.
  std::uint32_t stride = 0, imageBytes = 0;
  if (!CheckedImageBytes(imageBits, h.width, h.height, &stride, &imageBytes))
    return ReadResult::Failed(ReadStatus::Unreadable);

  if (h.bits <= 8) {
    h.tableBytesInFile = std::uint64_t(colours) * (h.core ? kCoreEntryBytes : kEntryBytes);
  } else {
    // 24-, 16- and 32-bit files may carry a table of colours-used entries for display on
    // palette devices; the pixels follow it.
    h.tableBytesInFile = std::uint64_t(h.coloursUsed) * kEntryBytes;
  }
  const std::uint64_t pixelStart = h.pixelOffset ? h.pixelOffset : h.tableStart + h.tableBytesInFile;

  // A file too short for its uncompressed rows would only come up short after the
  // allocation; it gives the same answer without one.
  if (!rle) {
    std::uint32_t fileRowBytes = imageBytes;
    if (wide && !CheckedImageBytes(h.bits, h.width, h.height, nullptr, &fileRowBytes))
      return ReadResult::Failed(ReadStatus::Unreadable);
    std::uint64_t fileSize = 0;
    if (file.size(&fileSize) && pixelStart + fileRowBytes > fileSize)
      return ReadResult::Failed(ReadStatus::ReadFailed);
  }

  Image image(AllocBlock(std::size_t(headerBytes) + imageBytes));
  if (!image) return ReadResult::Failed(ReadStatus::Unreadable);
  ReadStatus status = ReadStatus::Ok;
  {
    ImageLock lock(image);
    std::uint8_t* header = lock.header();
    Put32(header + bih::kSize, kInfoHeader);
    Put32(header + bih::kWidth, h.width);
    Put32(header + bih::kHeight, h.height);
    Put16(header + bih::kPlanes, 1);
    Put16(header + bih::kBitCount, static_cast<std::uint16_t>(imageBits));
    Put32(header + bih::kCompression, kRgb);
    Put32(header + bih::kImageBytes, imageBytes);
    Put32(header + bih::kXPelsPerMeter, h.xResolution);
    Put32(header + bih::kYPelsPerMeter, h.yResolution);
    Put32(header + bih::kColoursUsed, colours);
    Put32(header + bih::kColoursImportant, h.coloursImportant <= colours ? h.coloursImportant : 0);

    std::uint8_t* pixels = header + headerBytes;
    if (colours && !ReadColourTable(file, h, colours, header + kInfoHeader)) {
      status = ReadStatus::ReadFailed;
    } else if (!file.seek(pixelStart)) {
      status = ReadStatus::ReadFailed;
    } else if (rle) {
      status = DecodeRle(file, pixels, stride, h, imageBytes);
    } else if (wide) {
      status = ReadWideRows(file, pixels, stride, h);
    } else if (ReadChunked(file, pixels, imageBytes) != imageBytes) {
      status = ReadStatus::ReadFailed;
    } else if (h.topDown) {
      FlipRows(pixels, stride, h.height);
    }
    if (status == ReadStatus::Ok && colours) ClampIndices(pixels, stride, h, colours);
  }
  if (status != ReadStatus::Ok) return ReadResult::Failed(status);
  return ReadResult::Success(std::move(image), static_cast<std::int32_t>(h.width),
                             static_cast<std::int32_t>(h.height), headerBytes);
}

ReadResult ReadBmp(OwnerWindow owner) {
  File file = File::OpenForReading(CurrentFileName);
  if (!file) {
    ShowFileNotFound(owner);
    return ReadResult::Failed(ReadStatus::ReadFailed);
  }
  return ReadBmpFrom(file, owner);
}

ReadResult ReadBmpBytes(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  return ReadBmpFrom(file, nullptr);
}

int WriteBmpTo(const Image& image, FileStream& file) {
  if (!image) return kWriteAborted;
  std::uint32_t headerBytes = 0, imageBytes = 0;
  {
    ImageLock lock(image);
    const int bits = lock.bitsPerPixel();
    const std::uint32_t colours = bits == 24 ? 0 : lock.coloursUsed();
    if (colours > kMaxColours || lock.width() <= 0 || lock.height() <= 0) return kWriteFailed;
    headerBytes = kInfoHeader + kEntryBytes * colours;
    if (!CheckedImageBytes(bits, lock.width(), lock.height(), nullptr, &imageBytes))
      return kWriteFailed;
    if (std::uint64_t(headerBytes) + imageBytes > lock.blockSize()) return kWriteFailed;
  }

  ByteWriter fh(bfh::kBytes);
  fh.u16le(kSignature);
  fh.u32le(imageBytes + headerBytes + static_cast<std::uint32_t>(bfh::kBytes));
  fh.u16le(0);
  fh.u16le(0);
  fh.u32le(headerBytes + static_cast<std::uint32_t>(bfh::kBytes));
  static_assert(bfh::kPixelOffset + 4 == bfh::kBytes, "file header layout");
  if (file.write(fh.data(), fh.size()) != fh.size()) return kWriteFailed;

  ImageLock lock(image);
  const std::int64_t written = WriteChunked(file, lock.header(), std::size_t(headerBytes) + imageBytes);
  if (written < 0) return kWriteAborted;
  return written == std::int64_t(headerBytes) + imageBytes ? kWriteOk : kWriteFailed;
}

int WriteBmp(const Image& image, const char* path) {
  if (!image) return kWriteAborted;
  File file = File::CreateForWriting(path);
  if (!file) return kWriteFailed;
  int result = WriteBmpTo(image, file);
  // A full disk may only show when the last buffered bytes are flushed.
  if (!file.close() && result == kWriteOk) result = kWriteFailed;
  return result;
}

}  // namespace quill
