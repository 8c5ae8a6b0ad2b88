/*
 * Reads the first picture of a GIF into an indexed Image and writes indexed Images as GIF. Reading
 * loads the whole file into memory, walks its blocks to the first image descriptor, joins the code
 * sub-blocks in place and lets GifLzwDecoder fill one line of byte values at a time, which is then
 * packed to the Image's depth. Writing runs the other way: CheckWritable must accept the Image
 * before Encode writes the header, unpacks each row and feeds it to GifLzwEncoder, whose output is
 * gathered and written in batches. Both directions poll Esc and report progress as they go.
 */
#include "formats/Gif.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/ByteReader.h"
#include "formats/Chunked.h"
#include "formats/GifLzw.h"
#include "ops/ScratchBlock.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "tools/StatusHelpers.h"

namespace quill {
namespace {

// Message numbers for ShowWarning. After either one the writer answers kGifNotWritten, so that the
// caller does not report the failure a second time.
constexpr int kNotForTrueColour = 2324;
constexpr int kDiskError = 2329;

constexpr std::size_t kSignatureBytes = 6;
const char kGif87a[kSignatureBytes + 1] = "GIF87a";
const char kGif89a[kSignatureBytes + 1] = "GIF89a";

// The logical screen descriptor behind the signature.
namespace lsd {
// Offsets count from the start of the file, so the signature's six bytes are included. kEnd is
// also the smallest file size the reader accepts.
constexpr std::size_t kWidth = 6, kHeight = 8, kFlags = 10, kBackground = 11, kAspect = 12;
constexpr std::size_t kEnd = 13;
}  // namespace lsd

// Flags of the screen and image descriptors.
constexpr std::uint8_t kTablePresent = 0x80;
constexpr std::uint8_t kInterlaced = 0x40;
// The field holds n for a table of 2^(n+1) entries: 0 means 2 colours, 3 means 16 and 7 means 256.
constexpr std::uint8_t kTableBitsMask = 0x07;
constexpr std::uint8_t kNoTableFlags = 0x00;

// Block introducers.
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kTrailer = 0x3B;

constexpr std::size_t kEntryBytes = 3;  // red, green, blue
// With 8 bits the decoder has 256 single values, the most that fit its one-byte output.
constexpr int kMinCodeSizeLimit = 8;
constexpr int kEscPollRows = 16;
constexpr int kProgressDone = 100;
// The writer reports progress after this many bytes of rows.
constexpr std::uint32_t kProgressBytes = 9999;
// Encoded data are written out once this much has gathered.
constexpr std::size_t kWriteBatch = 1 << 16;

struct Layout {
  int bits;          // of the Image: 1, 4 or 8
  int colours;       // table entries
  std::uint8_t screenFlags;
  int minCodeSize;
};

// The written layout of each depth: screen flags (global table, colour resolution,
// table size) and minimum code size.
bool LayoutFor(int bits, Layout* l) {
  switch (bits) {
    // 0xF7 is 1 111 0 111 in binary: global table present, colour resolution 7, unsorted, table
    // size 7, which gives 2^8 = 256 entries. 0xB3 gives 2^4 = 16 in the same way.
    case 8: *l = {8, 256, 0xF7, 8}; return true;
    case 4: *l = {4, 16, 0xB3, 4}; return true;
    // Two colours would need only one bit, but GIF asks for a minimum code size of at least 2.
    case 1: *l = {1, 2, 0x80, 2}; return true;
    default: return false;
  }
}

// Skips the data sub-blocks of an extension up to and including its 0 terminator.
bool SkipSubBlocks(ByteReader& r) {
  // Each sub-block is a length byte and that many data bytes: for 02 A B 01 C 00 the loop skips
  // two bytes, then one, and stops behind the 0. Data ending before the terminator give false.
  for (;;) {
    const std::uint8_t length = r.u8();
    if (!r.ok()) return false;
    if (length == 0) return true;
    if (!r.skip(length)) return false;
  }
}

// The display row of the k-th decoded row of an interlaced picture: rows 0, 8, 16, ...,
// then 4, 12, ..., then 2, 6, 10, ..., then 1, 3, 5, ...
std::uint32_t InterlacedRow(std::uint32_t k, std::uint32_t height) {
  // Each pass count is rounded up so that short pictures come out right. For height 10 the passes
  // hold 2, 1 and 2 rows (0 8, 4, 2 6) and the odd rows follow; k = 4 becomes 2, then 1, and lands
  // on row 2 + 4 = 6.
  const std::uint32_t pass1 = (height + 7) / 8;
  if (k < pass1) return k * 8;
  k -= pass1;
  const std::uint32_t pass2 = (height + 3) / 8;
  if (k < pass2) return 4 + k * 8;
  k -= pass2;
  const std::uint32_t pass3 = (height + 1) / 4;
  if (k < pass3) return 2 + k * 4;
  k -= pass3;
  return 1 + k * 2;
}

// Packs one value per byte into a 1-, 4- or 8-bit row, first value in the high bits.
void PackRow(const std::uint8_t* line, std::uint32_t width, int bits, const std::uint8_t* map,
             std::uint8_t* row) {
  // Here map must give values that fit the depth: a value above 15 in the low half of a 4-bit byte
  // would spill into its neighbour.
  switch (bits) {
    case 8:
      for (std::uint32_t x = 0; x < width; ++x) row[x] = map[line[x]];
      break;
    case 4:
      for (std::uint32_t x = 0; x < width; x += 2) {
        const std::uint8_t hi = map[line[x]];
        // An odd width leaves the last low half without a pixel; it is set to 0.
        const std::uint8_t lo = x + 1 < width ? map[line[x + 1]] : 0;
        row[x / 2] = static_cast<std::uint8_t>((hi << 4) | lo);
      }
      break;
    case 1:
      for (std::uint32_t x = 0; x < width; x += 8) {
        std::uint8_t b = 0;
        // A last byte that is only partly used is filled from the top: at width 10 the second byte
        // carries pixels 8 and 9 in bits 7 and 6, and the rest are 0.
        for (std::uint32_t k = 0; k < 8 && x + k < width; ++k)
          b |= static_cast<std::uint8_t>((map[line[x + k]] & 1) << (7 - k));
        row[x / 8] = b;
      }
      break;
  }
}

// The inverse of PackRow, without a map. For 1-bit rows pixel 10 comes from byte 1, shifted right
// by 7 - 2 = 5.
void UnpackRow(const std::uint8_t* row, std::uint32_t width, int bits, std::uint8_t* line) {
  switch (bits) {
    case 8:
      std::memcpy(line, row, width);
      break;
    case 4:
      for (std::uint32_t x = 0; x < width; ++x)
        line[x] = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
      break;
    case 1:
      for (std::uint32_t x = 0; x < width; ++x) line[x] = (row[x / 8] >> (7 - (x & 7))) & 1;
      break;
  }
}

// Decodes the code stream into the Image's rows. False when the user pressed Esc.
bool DecodePicture(GifLzwDecoder& decoder, const ImageLock& lock, bool interlaced,
                   const std::uint8_t* map) {
  const std::uint32_t width = static_cast<std::uint32_t>(lock.width());
  const std::uint32_t height = static_cast<std::uint32_t>(lock.height());
  const int bits = lock.bitsPerPixel();
  std::vector<std::uint8_t> line(width);
  for (std::uint32_t k = 0; k < height; ++k) {
    // k counts decoded rows, not display rows, so the percentage rises evenly for interlaced
    // pictures too.
    if (k % kEscPollRows == 0) {
      if (PollAbort(AbortSource::Escape)) return false;
      ShowProgress(static_cast<int>(std::uint64_t(k) * 100 / height), Activity::Reading);
    }
    // A string that runs past the end of the line is kept by the decoder and continues in the next
    // call. Fewer than width values therefore means that the stream has ended.
    const std::size_t got = decoder.read(line.data(), width);
    if (got == 0) break;  // the rest stays at index 0
    std::fill(line.begin() + got, line.end(), 0);
    const std::uint32_t y = interlaced ? InterlacedRow(k, height) : k;
    PackRow(line.data(), width, bits, map, lock.rowFromTop(static_cast<std::int32_t>(y)));
    // The cut-off row has been stored with its tail at index 0; nothing can follow it.
    if (got < width) break;
  }
  return true;
}

}  // namespace

std::size_t ReadWhole(FileStream& file, void* destination, std::size_t count, bool* aborted) {
  if (aborted) *aborted = false;
  auto* to = static_cast<std::uint8_t*>(destination);
  std::size_t done = 0;
  while (done < count) {
    if (PollAbort(AbortSource::Escape)) {
      // Both failures return 0, so this flag is the only thing that tells Esc from a short read.
      if (aborted) *aborted = true;
      return 0;
    }
    const std::size_t piece = std::min(kChunkPiece, count - done);
    if (file.read(to + done, piece) != piece) return 0;
    done += piece;
  }
  return count;
}

ReadResult ReadGifFrom(FileStream& file, OwnerWindow owner) {
  std::uint64_t fileSize = 0;
  // The last test matters where size_t is narrower than 64 bits: the size is cast to it below.
  if (!file.size(&fileSize) || fileSize < lsd::kEnd || fileSize > SIZE_MAX)
    return ReadResult::Failed(ReadStatus::Unreadable);
  std::uint8_t head[lsd::kEnd];
  if (!file.seek(0) || file.read(head, sizeof head) != sizeof head)
    return ReadResult::Failed(ReadStatus::Unreadable);
  // The signature is checked on the small header first, so a file of another kind is refused
  // before memory for all of it is taken.
  if (std::memcmp(head, kGif87a, kSignatureBytes) != 0 &&
      std::memcmp(head, kGif89a, kSignatureBytes) != 0)
    return ReadResult::Failed(ReadStatus::Unreadable);

  // The whole file in memory: the blocks are walked there and the codes decoded from it.
  const std::size_t size = static_cast<std::size_t>(fileSize);
  ScratchBlock whole(size);
  if (!whole) return ReadResult::Failed(ReadStatus::Unreadable);
  auto* bytes = whole.as<std::uint8_t>();
  PollAbort(AbortSource::Escape);  // a press from before the read must not stop it
  bool aborted = false;
  if (!file.seek(0) || ReadWhole(file, bytes, size, &aborted) != size)
    return ReadResult::Failed(aborted ? ReadStatus::ReadFailed : ReadStatus::Unreadable);

  ByteReader r(bytes, size);
  const std::uint8_t screenFlags = r.u8At(lsd::kFlags);
  r.seek(lsd::kEnd);
  const std::uint8_t* globalTable = nullptr;
  if (screenFlags & kTablePresent) {
    // Entries take 3 bytes: a size field of 3 gives 3 << 4 = 48 bytes for 16 colours. The pointer
    // refers into the loaded file, so the table is valid only as long as whole is.
    globalTable = r.bytes(kEntryBytes << ((screenFlags & kTableBitsMask) + 1));
    if (!globalTable) return ReadResult::Failed(ReadStatus::Unreadable);
  }

  // Extensions (comments, graphic control, application data) are skipped by their
  // sub-block structure, so a byte 0x2C inside one is never taken for the image
  // descriptor. A stray byte between blocks is passed over.
  for (;;) {
    const std::uint8_t introducer = r.u8();
    // Besides the trailer, running out of bytes ends the walk, so a file of nothing but stray
    // bytes cannot loop forever.
    if (!r.ok() || introducer == kTrailer) return ReadResult::Failed(ReadStatus::Unreadable);
    if (introducer == kImageSeparator) break;
    if (introducer == kExtensionIntroducer) {
      r.u8();  // the label
      if (!SkipSubBlocks(r)) return ReadResult::Failed(ReadStatus::Unreadable);
    }
  }
  r.u16le();  // left
  r.u16le();  // top
  const std::uint32_t width = r.u16le();
  const std::uint32_t height = r.u16le();
  const std::uint8_t imageFlags = r.u8();
  const std::uint8_t* table = globalTable;
  int tableBits = (screenFlags & kTableBitsMask) + 1;
  // A local table replaces the global one together with its size, because the depth of the Image
  // is derived from tableBits below.
  if (imageFlags & kTablePresent) {
    tableBits = (imageFlags & kTableBitsMask) + 1;
    table = r.bytes(kEntryBytes << tableBits);
  }
  const int minCodeSize = r.u8();
  if (!r.ok() || width == 0 || height == 0 || minCodeSize < 1 || minCodeSize > kMinCodeSizeLimit)
    return ReadResult::Failed(ReadStatus::Unreadable);

  // The Image has no depths between 1, 4 and 8, so the next larger one is used, while the colour
  // count stays exact: tableBits 3 gives a 4-bit Image with 8 colours.
  const int bits = tableBits == 1 ? 1 : tableBits <= 4 ? 4 : 8;
  const int colours = bits == 1 ? 2 : 1 << tableBits;
  // Only 1-bit pictures can do without a table, as their two colours are fixed below.
  if (bits != 1 && !table) return ReadResult::Failed(ReadStatus::Unreadable);

  Image image = Image::Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                              bits, colours);
  if (!image) return ReadResult::Failed(ReadStatus::Unreadable);
  {
    ImageLock lock(image);
    for (int i = 0; i < colours; ++i) {
      std::uint8_t* e = lock.colour(i);
      if (bits == 1) {
        // Two-colour pictures are always black and white, whatever their table says.
        std::memset(e, i ? 0xFF : 0x00, 3);
      } else {
        // GIF stores red, green, blue; the Image's entries are blue, green, red and a zero byte.
        e[0] = table[kEntryBytes * i + 2];
        e[1] = table[kEntryBytes * i + 1];
        e[2] = table[kEntryBytes * i];
      }
      e[3] = 0;
    }
    // Values the table does not hold show entry 0.
    std::uint8_t map[256];
    // The code stream can carry values beyond the table: with 8 colours and a minimum code size of
    // 4, value 12 becomes 0. This also keeps the values within the range PackRow needs.
    for (int v = 0; v < 256; ++v) map[v] = static_cast<std::uint8_t>(v < colours ? v : 0);

    std::uint8_t* codes = bytes + r.offset();
    // Joining overwrites the length bytes in the loaded file: 02 A B 01 C 00 becomes A B C with a
    // length of 3. The colour table lies before codes and is not touched, but the blocks from here
    // on cannot be walked again.
    const std::size_t codeBytes = JoinGifSubBlocks(codes, r.remaining());
    GifLzwDecoder decoder(minCodeSize, codes, codeBytes);
    const bool done = DecodePicture(decoder, lock, (imageFlags & kInterlaced) != 0, map);
    ShowProgress(kProgressDone, Activity::Reading);
    // Esc discards the partly decoded Image, whereas a stream that merely ends early still counts
    // as done.
    if (!done) return ReadResult::Failed(ReadStatus::ReadFailed);
  }
  (void)owner;
  return ReadResult::Success(std::move(image), static_cast<std::int32_t>(width),
                             static_cast<std::int32_t>(height),
                             bih::kInfoHeaderSize + 4u * static_cast<std::uint32_t>(colours));
}

ReadResult ReadGif(OwnerWindow owner) {
  File file = File::OpenForReading(CurrentFileName);
  if (!file) {
    // ReadFailed rather than NotThisFormat also keeps the other readers from being tried on a file
    // that cannot be opened.
    ShowFileNotFound(owner);
    return ReadResult::Failed(ReadStatus::ReadFailed);
  }
  return ReadGifFrom(file, owner);
}

ReadResult ReadGifBytes(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  return ReadGifFrom(file, nullptr);
}

namespace {

// Checks what the writer can take: kWriteOk, or the result to give.
int CheckWritable(const Image& image, OwnerWindow owner) {
  if (!image) return kWriteAborted;
  ImageLock lock(image);
  const int bits = lock.bitsPerPixel();
  if (bits > 8) {
    ShowWarning(owner, kNotForTrueColour);
    return kGifNotWritten;
  }
  Layout layout{};
  std::uint32_t imageBytes = 0;
  // GIF has 16 bits for each dimension, hence the 0xFFFF limit. The last test makes sure that
  // header and rows lie within the Image's block before Encode reads them.
  if (!LayoutFor(bits, &layout) || lock.width() <= 0 || lock.height() <= 0 ||
      lock.width() > 0xFFFF || lock.height() > 0xFFFF || lock.coloursUsed() > 256 ||
      !CheckedImageBytes(bits, lock.width(), lock.height(), nullptr, &imageBytes) ||
      std::uint64_t(lock.headerBytes()) + imageBytes > lock.blockSize())
    return kWriteFailed;
  return kWriteOk;
}

bool WriteAll(FileStream& file, std::vector<std::uint8_t>& bytes) {
  const bool whole = file.write(bytes.data(), bytes.size()) == bytes.size();
  // Emptied even after a failed write. The vector itself stays in place, since the encoder holds a
  // pointer to it and goes on appending.
  bytes.clear();
  return whole;
}

int Encode(const Image& image, FileStream& file) {
  ImageLock lock(image);
  const int bits = lock.bitsPerPixel();
  Layout layout{};
  // The result can be ignored because both callers have passed CheckWritable, which refuses other
  // depths.
  LayoutFor(bits, &layout);
  const std::uint32_t width = static_cast<std::uint32_t>(lock.width());
  const std::uint32_t height = static_cast<std::uint32_t>(lock.height());

  // Room for the largest header: 13 bytes of signature and screen descriptor, 768 of colour table
  // and 11 for the separator, the image descriptor and the minimum code size.
  ByteWriter w(lsd::kEnd + kEntryBytes * 256 + 11);
  w.bytes(kGif87a, kSignatureBytes);
  w.u16le(static_cast<std::uint16_t>(width));
  w.u16le(static_cast<std::uint16_t>(height));
  w.u8(layout.screenFlags);
  w.u8(0);  // background
  w.u8(0);  // aspect
  static_assert(lsd::kAspect + 1 == lsd::kEnd, "screen descriptor layout");
  const std::uint32_t stated = lock.coloursUsed();
  for (int i = 0; i < layout.colours; ++i) {
    if (std::uint32_t(i) < stated) {
      const std::uint8_t* e = lock.colour(i);
      w.u8(e[2]);
      w.u8(e[1]);
      w.u8(e[0]);
    } else {
      // The table must have the full length its flags announce, or the reader would take the
      // following blocks for colours. A 4-bit Image with 5 colours gets 11 black entries.
      w.fill(kEntryBytes);
    }
  }
  w.u8(kImageSeparator);
  w.u16le(0);
  w.u16le(0);
  w.u16le(static_cast<std::uint16_t>(width));
  w.u16le(static_cast<std::uint16_t>(height));
  w.u8(kNoTableFlags);
  w.u8(static_cast<std::uint8_t>(layout.minCodeSize));
  if (file.write(w.data(), w.size()) != w.size()) return kWriteFailed;

  std::vector<std::uint8_t> out;
  out.reserve(kWriteBatch + 1024);
  GifLzwEncoder encoder(layout.minCodeSize, &out);
  std::vector<std::uint8_t> line(width);
  const std::uint32_t rowBytes = (width * bits + 7) / 8;
  std::uint32_t sinceReport = 0;
  bool whole = true;
  // Discards an Esc press from before the save, so that only a new one stops the loop.
  PollAbort(AbortSource::Escape);
  for (std::uint32_t y = 0; y < height; ++y) {
    if (PollAbort(AbortSource::Escape)) {
      ShowProgress(kProgressDone, Activity::Saving);
      return kWriteAborted;
    }
    UnpackRow(lock.rowFromTop(static_cast<std::int32_t>(y)), width, bits, line.data());
    encoder.put(line.data(), width);
    sinceReport += rowBytes;
    // For a 640-pixel 8-bit picture 15 rows make 9600 bytes and the 16th brings 10240, so progress
    // is shown every 16 rows.
    if (sinceReport > kProgressBytes) {
      ShowProgress(static_cast<int>(std::uint64_t(y + 1) * 100 / height), Activity::Saving);
      sinceReport = 0;
    }
    // Tested once per row, so out may grow past kWriteBatch by what one row adds.
    if (out.size() >= kWriteBatch && !WriteAll(file, out)) {
      whole = false;
      break;
    }
  }
  if (whole) {
    // finish writes the pending code, the end code, the last sub-block and the 0 terminator, so
    // the trailer must come after it.
    encoder.finish();
    out.push_back(kTrailer);
    whole = WriteAll(file, out);
  }
  ShowProgress(kProgressDone, Activity::Saving);
  return whole ? kWriteOk : kWriteFailed;
}

}  // namespace

int WriteGifTo(const Image& image, FileStream& file, OwnerWindow owner) {
  const int check = CheckWritable(image, owner);
  if (check != kWriteOk) return check;
  return Encode(image, file);
}

int WriteGif(const Image& image, const char* path, OwnerWindow owner) {
  // Checked before the file is created, so that a refused Image leaves the path as it was.
  const int check = CheckWritable(image, owner);
  if (check != kWriteOk) return check;
  File file = File::CreateForWriting(path);
  if (!file) {
    ShowWarning(owner, kDiskError);
    return kGifNotWritten;
  }
  // The file is closed whatever Encode answers, but a failed close replaces only kWriteOk; an Esc
  // is still reported as kWriteAborted.
  int result = Encode(image, file);
  // A full disk may only show when the last buffered bytes are flushed.
  if (!file.close() && result == kWriteOk) result = kWriteFailed;
  return result;
}

}  // namespace quill
