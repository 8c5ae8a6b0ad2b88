/*
 * Reads PCX data into an Image and writes an Image back as PCX, one scan line at a time. Reading
 * checks the 128-byte header first, then builds the colour table and finds where the pixel data
 * end, since a 256-colour palette sits behind them. Only then does it load the data and pass each
 * line through LineDecoder and StoreLine. Writing runs the other way: PlanFor turns the Image into
 * a Plan or refuses it, and Encode writes the header, the lines from SplitRow and EncodeLine, and
 * the palette if one is needed. The Plan must be filled before Encode runs, because the header and
 * the buffer sizes come from it.
 */
#include "formats/Pcx.h"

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

// The 128-byte header.
namespace hdr {
constexpr std::size_t kManufacturer = 0, kVersion = 1, kEncoding = 2, kBitsPerPlane = 3,
                      kXMin = 4, kYMin = 6, kXMax = 8, kYMax = 10, kHDpi = 12, kVDpi = 14,
                      kPalette = 16, kReserved = 64, kPlanes = 65, kBytesPerLine = 66,
                      kPaletteInfo = 68;
constexpr std::size_t kBytes = 128;
constexpr std::size_t kPaletteEntries = 16;
}  // namespace hdr

constexpr std::uint8_t kManufacturer = 10;
constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kStored = 0;
// The writer puts this value in the header; the reader takes any encoding byte other than kStored
// as run-length.
constexpr std::uint8_t kRunLength = 1;
constexpr std::uint16_t kColourPalette = 1;
constexpr std::uint16_t kGrayPalette = 2;

// The 256-colour palette behind the pixel data.
constexpr std::uint8_t kPaletteMarker = 12;
constexpr std::size_t kEndPaletteBytes = 768;
constexpr std::size_t kEndPaletteBlock = 1 + kEndPaletteBytes;

// Run-length bytes: 192 or more gives the count of the next byte in its low 6 bits.
constexpr std::uint8_t kRunFlag = 0xC0;
constexpr std::uint8_t kCountMask = 0x3F;
// The largest count that fits in the 6 bits of kCountMask, so a count combined with kRunFlag
// leaves the two flag bits intact.
constexpr std::size_t kMaxRun = 63;

constexpr int kEscPollLines = 16;
constexpr int kProgressDone = 100;
constexpr std::uint32_t kProgressBytes = 10000;

enum class Layout { Mono, SixteenPlanar, Palette256, TrueColour, Other };

// Both numbers must match: 1 bit in 3 planes, for example, is Other, which ReadPcxFrom refuses
// before it computes any size.
Layout LayoutOf(int bitsPerPlane, int planes) {
  if (bitsPerPlane == 1 && planes == 1) return Layout::Mono;
  if (bitsPerPlane == 1 && planes == 4) return Layout::SixteenPlanar;
  if (bitsPerPlane == 8 && planes == 1) return Layout::Palette256;
  if (bitsPerPlane == 8 && planes == 3) return Layout::TrueColour;
  return Layout::Other;
}

int ImageBitsOf(Layout l) {
  switch (l) {
    case Layout::Mono: return 1;
    case Layout::SixteenPlanar: return 4;
    case Layout::Palette256: return 8;
    case Layout::TrueColour: return 24;
    default: return 0;
  }
}

// Decodes scan lines one after the other from the pixel data; what is missing at the end
// reads as 0.
class LineDecoder {
 public:
  // Keeps the pointer without copying, so the buffer must outlive the decoder.
  LineDecoder(const std::uint8_t* data, std::size_t size, bool runLength)
      : data_(data), size_(size), runLength_(runLength) {}

  // n covers all planes of a scan line, so a run may cross from one plane into the next. A run
  // never carries over into the next call, because its surplus is dropped. pos_ does carry over,
  // so lines have to be decoded in file order.
  void decode(std::uint8_t* line, std::size_t n) {
    std::size_t i = 0;
    while (i < n && pos_ < size_) {
      const std::uint8_t b = data_[pos_++];
      // With run-length data, C5 07 gives five bytes of 07. A count of 0 (C0 and its value byte)
      // writes nothing, but pos_ still moves by two, so the loop goes on.
      if (runLength_ && (b & kRunFlag) == kRunFlag) {
        const std::size_t count = b & kCountMask;
        // A count byte that is the very last byte of the data has no value behind it and repeats
        // 0.
        const std::uint8_t value = pos_ < size_ ? data_[pos_++] : 0;
        // A run past the end of the line is cut there.
        const std::size_t take = std::min(count, n - i);
        std::memset(line + i, value, take);
        i += take;
      } else {
        line[i++] = b;
      }
    }
    // Clears what the data did not reach. Without it the bytes of the previous line would show
    // through, as the caller reuses one buffer. For a full line the length is 0.
    std::memset(line + i, 0, n - i);
  }
  // Every line from here on reads as 0.
  bool exhausted() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool runLength_;
};

// The decoded line (planes of bytesPerLine bytes) as an Image row.
void StoreLine(Layout layout, const std::uint8_t* line, std::size_t bytesPerLine,
               std::uint32_t width, std::uint8_t* row) {
  switch (layout) {
    case Layout::Mono:
      // Takes just the bytes the picture needs; padding up to bytesPerLine is left out. A width of
      // 10 copies 2 bytes.
      std::memcpy(row, line, (width + 7) / 8);
      break;
    case Layout::SixteenPlanar:
      // Plane k supplies bit k of the colour index. Pixel 9 sits in byte 1 of each plane under
      // mask 0x40; if planes 0 and 2 have that bit set, the index is 5.
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        std::uint8_t v = 0;
        for (int k = 0; k < 4; ++k)
          if (line[k * bytesPerLine + x / 8] & mask) v |= static_cast<std::uint8_t>(1 << k);
        // Even pixels go to the high half of the byte, odd ones to the low half. The value is ORed
        // in, so the row must hold zeros beforehand.
        row[x / 2] |= (x & 1) ? v : static_cast<std::uint8_t>(v << 4);
      }
      break;
    case Layout::Palette256:
      std::memcpy(row, line, width);
      break;
    case Layout::TrueColour:
      for (std::uint32_t x = 0; x < width; ++x) {
        // The planes come as red, green, blue, while the Image row wants blue, green, red for each
        // pixel.
        row[3 * x] = line[2 * bytesPerLine + x];
        row[3 * x + 1] = line[bytesPerLine + x];
        row[3 * x + 2] = line[x];
      }
      break;
    case Layout::Other:
      break;
  }
}

// There are 39.37 inches in a metre, hence 3937 / 100, rounded down: 96 dpi gives 3779. Even 65535
// times 3937 fits in 32 bits.
std::int32_t PixelsPerMetre(std::uint16_t dpi) { return static_cast<std::int32_t>(dpi * 3937u / 100u); }

}  // namespace

ReadResult ReadPcxFrom(FileStream& file, OwnerWindow owner) {
  std::uint64_t size = 0;
  std::uint8_t header[hdr::kBytes];
  // The order of the tests matters: the size is known to cover the header before it is read, and
  // the first byte is looked at after a full read. The SIZE_MAX test lets later sizes be cast to
  // size_t without loss.
  if (!file.size(&size) || size < hdr::kBytes || size > SIZE_MAX || !file.seek(0) ||
      file.read(header, sizeof header) != sizeof header || header[hdr::kManufacturer] != kManufacturer)
    return ReadResult::Failed(ReadStatus::NotThisFormat);

  ByteReader h(header, sizeof header);
  const Layout layout = LayoutOf(h.u8At(hdr::kBitsPerPlane), h.u8At(hdr::kPlanes));
  const std::uint16_t xMin = h.u16leAt(hdr::kXMin), yMin = h.u16leAt(hdr::kYMin);
  const std::uint16_t xMax = h.u16leAt(hdr::kXMax), yMax = h.u16leAt(hdr::kYMax);
  const std::size_t bytesPerLine = h.u16leAt(hdr::kBytesPerLine);
  const bool grayMarked = h.u16leAt(hdr::kPaletteInfo) == kGrayPalette;
  const bool runLength = h.u8At(hdr::kEncoding) != kStored;
  // Equal first and last values are accepted, as they mean one column or one row. This test also
  // keeps the subtractions below from going negative.
  if (layout == Layout::Other || xMax < xMin || yMax < yMin) return ReadResult::Failed(ReadStatus::Unreadable);
  // The corners are inclusive, so 0 to 639 is 640 columns. The full range 0 to 65535 gives 65536,
  // which needs more than 16 bits.
  const std::uint32_t width = std::uint32_t(xMax) - xMin + 1;
  const std::uint32_t height = std::uint32_t(yMax) - yMin + 1;
  const int planeBits = layout == Layout::Mono || layout == Layout::SixteenPlanar ? 1 : 8;
  // StoreLine picks its bytes by width alone, so this test is what keeps it inside the decoded
  // line. Ten pixels need 2 bytes per plane at 1 bit and 10 bytes at 8 bits.
  if (bytesPerLine < (std::size_t(width) * planeBits + 7) / 8) return ReadResult::Failed(ReadStatus::Unreadable);
  const int planes = h.u8At(hdr::kPlanes);

  // The colour table, and where the pixel data end.
  std::uint8_t table[256][3] = {};
  // Stays 0 for true colour, which has no table. The table itself is kept in the file's order of
  // red, green, blue until it is copied into the Image.
  int colours = 0;
  std::uint64_t dataEnd = size;
  switch (layout) {
    case Layout::Mono:
      // Always black and white: the header palette of these files is not dependable.
      colours = 2;
      // Entry 0 is already black from the zero initialisation.
      std::memset(table[1], 0xFF, 3);
      break;
    case Layout::SixteenPlanar:
      colours = hdr::kPaletteEntries;
      std::memcpy(table, header + hdr::kPalette, hdr::kPaletteEntries * 3);
      break;
    case Layout::Palette256:
      colours = 256;
      if (grayMarked) {
        // Gray files (as the writer makes them) carry no palette at the end.
        for (int i = 0; i < 256; ++i) std::memset(table[i], i, 3);
      } else {
        // The palette is found by counting back from the end of the file. The size test comes
        // first: below 128 + 769 = 897 bytes the block would overlap the header or the subtraction
        // would wrap.
        std::uint8_t block[kEndPaletteBlock];
        if (size < hdr::kBytes + kEndPaletteBlock || !file.seek(size - kEndPaletteBlock) ||
            file.read(block, sizeof block) != sizeof block || block[0] != kPaletteMarker)
          return ReadResult::Failed(ReadStatus::Unreadable);
        std::memcpy(table, block + 1, kEndPaletteBytes);
        // Takes the palette out of the pixel data; otherwise a picture with missing lines would
        // decode the marker and the colours as pixels.
        dataEnd = size - kEndPaletteBlock;
      }
      break;
    default:
      break;
  }

  const int bits = ImageBitsOf(layout);
  Image image = Image::Create(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                              bits, colours);
  if (!image) return ReadResult::Failed(ReadStatus::Unreadable);
  // Cannot wrap, because dataEnd is at least 128 on every path above. It may be 0, and then the
  // allocation and read checks below are skipped and the lines decode as zeros.
  const std::size_t dataBytes = static_cast<std::size_t>(dataEnd - hdr::kBytes);
  ScratchBlock data(dataBytes);
  if (dataBytes && !data) return ReadResult::Failed(ReadStatus::Unreadable);
  PollAbort(AbortSource::Escape);  // a press from before the read must not stop it
  bool aborted = false;
  // Loads all pixel data at once. The aborted flag tells an Esc during the load apart from a short
  // read, since both return fewer bytes than asked for.
  if (dataBytes && (!file.seek(hdr::kBytes) ||
                    ReadWhole(file, data.data(), dataBytes, &aborted) != dataBytes))
    return ReadResult::Failed(aborted ? ReadStatus::ReadFailed : ReadStatus::Unreadable);

  {
    // The block ends the lock before the Image is moved into the result.
    ImageLock lock(image);
    for (int i = 0; i < colours; ++i) {
      std::uint8_t* e = lock.colour(i);
      // Image colours are stored blue first, so red and blue change places here.
      e[0] = table[i][2];
      e[1] = table[i][1];
      e[2] = table[i][0];
    }
    lock.setResolution(PixelsPerMetre(h.u16leAt(hdr::kHDpi)), PixelsPerMetre(h.u16leAt(hdr::kVDpi)));
    LineDecoder decoder(data.as<std::uint8_t>(), dataBytes, runLength);
    // One scan line with all its planes, reused for each row.
    std::vector<std::uint8_t> line(bytesPerLine * planes);
    for (std::uint32_t y = 0; y < height; ++y) {
      if (y % kEscPollLines == 0) {
        if (PollAbort(AbortSource::Escape)) {
          ShowProgress(kProgressDone, Activity::Reading);
          return ReadResult::Failed(ReadStatus::ReadFailed);
        }
        ShowProgress(static_cast<int>(std::uint64_t(y) * 100 / height), Activity::Reading);
      }
      decoder.decode(line.data(), line.size());
      StoreLine(layout, line.data(), bytesPerLine, width, lock.rowFromTop(static_cast<std::int32_t>(y)));
      // Tested after the line is stored, so a last line that is only partly present is kept.
      if (decoder.exhausted()) break;  // the rest stays at index 0
    }
    ShowProgress(kProgressDone, Activity::Reading);
  }
  (void)owner;
  // The header size is that of the info header plus 4 bytes per colour: 1024 more for 256 colours,
  // none for true colour.
  return ReadResult::Success(std::move(image), static_cast<std::int32_t>(width),
                             static_cast<std::int32_t>(height),
                             bih::kInfoHeaderSize + 4u * static_cast<std::uint32_t>(colours));
}

ReadResult ReadPcx(OwnerWindow owner) {
  File file = File::OpenForReading(CurrentFileName);
  if (!file) {
    ShowFileNotFound(owner);
    return ReadResult::Failed(ReadStatus::ReadFailed);
  }
  return ReadPcxFrom(file, owner);
}

// Has no window to pass on, so the owner is null.
ReadResult ReadPcxBytes(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  return ReadPcxFrom(file, nullptr);
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

// What the writer needs to know about the Image, settled before any output. bytesPerLine counts
// one plane; a whole scan line is planes times that.
struct Plan {
  Layout layout = Layout::Other;
  ImageKind kind = ImageKind::None;
  std::uint32_t width = 0, height = 0;
  int planes = 0, planeBits = 0;
  std::size_t bytesPerLine = 0;
};

// Fills p completely only when it returns kWriteOk. A missing Image counts as aborted, one that
// does not fit the format as failed.
int PlanFor(const Image& image, Plan* p) {
  if (!image) return kWriteAborted;
  p->kind = ImageKindOf(image);
  ImageLock lock(image);
  std::uint32_t imageBytes = 0;
  const int bits = lock.bitsPerPixel();
  switch (bits) {
    case 1: p->layout = Layout::Mono; p->planes = 1; p->planeBits = 1; break;
    case 4: p->layout = Layout::SixteenPlanar; p->planes = 4; p->planeBits = 1; break;
    case 8: p->layout = Layout::Palette256; p->planes = 1; p->planeBits = 8; break;
    case 24: p->layout = Layout::TrueColour; p->planes = 3; p->planeBits = 8; break;
    default: return kWriteFailed;
  }
  // The header holds the last column and row and the bytes per line in 16 bits.
  if (lock.width() <= 0 || lock.height() <= 0 || lock.width() > 0xFFFF || lock.height() > 0xFFFF ||
      lock.coloursUsed() > 256 ||
      !CheckedImageBytes(bits, lock.width(), lock.height(), nullptr, &imageBytes) ||
      std::uint64_t(lock.headerBytes()) + imageBytes > lock.blockSize())
    return kWriteFailed;
  // Both sizes are 1 to 65535 here, so the casts keep their value and width - 1 fits the header
  // field.
  p->width = static_cast<std::uint32_t>(lock.width());
  p->height = static_cast<std::uint32_t>(lock.height());
  // Rounded up to whole bytes: a width of 10 takes 2 bytes per plane at 1 bit and 10 at 8 bits.
  p->bytesPerLine = (std::size_t(p->width) * p->planeBits + 7) / 8;
  return kWriteOk;
}

std::uint16_t DotsPerInch(std::int32_t pixelsPerMetre) {
  if (pixelsPerMetre <= 0) return 0;
  // Rounds up to undo the rounding down in PixelsPerMetre, so a resolution survives reading and
  // saving. 96 dpi was read as 3779; 377900 + 3936 divided by 3937 is 96 again, where plain
  // division would give 95.
  const std::int64_t dpi = (std::int64_t(pixelsPerMetre) * 100 + 3936) / 3937;
  return static_cast<std::uint16_t>(std::min<std::int64_t>(dpi, 0xFFFF));
}

// The fields are written one after the other without offsets, so the order and width of these
// calls are the layout.
std::vector<std::uint8_t> Header(const Plan& p, const ImageLock& lock) {
  ByteWriter w(hdr::kBytes);
  w.u8(kManufacturer);
  w.u8(kVersion);
  w.u8(kRunLength);
  w.u8(static_cast<std::uint8_t>(p.planeBits));
  // The first column and row are 0, which makes the last ones width - 1 and height - 1.
  w.u16le(0);
  w.u16le(0);
  w.u16le(static_cast<std::uint16_t>(p.width - 1));
  w.u16le(static_cast<std::uint16_t>(p.height - 1));
  w.u16le(DotsPerInch(lock.xResolution()));
  w.u16le(DotsPerInch(lock.yResolution()));
  const std::uint32_t stated = lock.coloursUsed();
  // Each branch writes three bytes, so the 16 entries always fill 48 bytes and the next field
  // lands at offset 64, whatever the layout.
  for (std::uint32_t i = 0; i < hdr::kPaletteEntries; ++i) {
    if (p.layout == Layout::SixteenPlanar && i < stated) {
      const std::uint8_t* e = lock.colour(static_cast<int>(i));
      // From the Image's blue, green, red to the file's red, green, blue.
      w.u8(e[2]);
      w.u8(e[1]);
      w.u8(e[0]);
    } else if (p.layout == Layout::Mono && i == 1) {
      // Entry 1 of a 1-bit file is white, as in the table ReadPcxFrom uses for such files.
      w.fill(3, 0xFF);
    } else {
      w.fill(3);
    }
  }
  w.u8(0);
  w.u8(static_cast<std::uint8_t>(p.planes));
  w.u16le(static_cast<std::uint16_t>(p.bytesPerLine));
  // The gray mark tells ReadPcxFrom not to look for a palette at the end, so it must follow the
  // same condition as the palette block in Encode.
  w.u16le(p.kind == ImageKind::Gray8 ? kGrayPalette : kColourPalette);
  // Pads from offset 70 up to the full 128 bytes, where the pixel data begin.
  w.fill(hdr::kBytes - w.size());
  static_assert(hdr::kPaletteInfo + 2 < hdr::kBytes && hdr::kReserved == hdr::kPalette + 48,
                "header layout");
  return w.take();
}

// An Image row as the file's planes.
void SplitRow(const Plan& p, const std::uint8_t* row, std::uint8_t* line) {
  // The reverse of StoreLine; line must hold planes times bpl bytes.
  const std::size_t bpl = p.bytesPerLine;
  switch (p.layout) {
    case Layout::Mono:
      std::memcpy(line, row, bpl);
      // Clears the bits behind the last pixel, so that leftovers in the Image row do not reach the
      // file. A width of 10 uses 2 bits of the last byte, giving mask 0xC0; a multiple of 8 leaves
      // nothing to clear.
      if (const std::uint32_t used = p.width % 8) line[bpl - 1] &= static_cast<std::uint8_t>(0xFF << (8 - used));
      break;
    case Layout::SixteenPlanar:
      // The loop only sets bits, and the buffer still holds the previous row, so it has to start
      // from zero.
      std::memset(line, 0, 4 * bpl);
      for (std::uint32_t x = 0; x < p.width; ++x) {
        // An index of 5 sets the pixel's bit in planes 0 and 2.
        const std::uint8_t v = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        for (int k = 0; k < 4; ++k)
          if (v & (1 << k)) line[k * bpl + x / 8] |= mask;
      }
      break;
    case Layout::Palette256:
      std::memcpy(line, row, bpl);
      break;
    case Layout::TrueColour:
      for (std::uint32_t x = 0; x < p.width; ++x) {
        line[x] = row[3 * x + 2];
        line[bpl + x] = row[3 * x + 1];
        line[2 * bpl + x] = row[3 * x];
      }
      break;
    case Layout::Other:
      break;
  }
}

// Runs of equal bytes (up to 63) as count and byte; single bytes as themselves, unless
// they could be taken for a count.
std::size_t EncodeLine(const std::uint8_t* line, std::size_t n, std::uint8_t* out) {
  // out needs room for 2 * n bytes: a line of differing bytes that all have the two top bits set
  // doubles in size. The return value is the number of bytes used.
  std::size_t o = 0;
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t v = line[i];
    std::size_t j = i + 1;
    while (j < n && line[j] == v && j - i < kMaxRun) ++j;
    const std::size_t run = j - i;
    // Five bytes of 07 become C5 07. A lone C8 has to be written as C1 C8, because LineDecoder
    // would read it as a count of 8. Seventy equal bytes become a run of 63 and one of 7.
    if (run > 1 || (v & kRunFlag) == kRunFlag) {
      out[o++] = static_cast<std::uint8_t>(kRunFlag | run);
      out[o++] = v;
    } else {
      out[o++] = v;
    }
    i = j;
  }
  return o;
}

int Encode(const Image& image, const Plan& p, FileStream& file) {
  ImageLock lock(image);
  const std::vector<std::uint8_t> header = Header(p, lock);
  if (file.write(header.data(), header.size()) != header.size()) return kWriteFailed;
  const std::size_t lineBytes = p.bytesPerLine * p.planes;
  // The encoded buffer has twice the line size, the worst case of EncodeLine.
  std::vector<std::uint8_t> line(lineBytes), encoded(2 * lineBytes);
  std::uint64_t sinceReport = 0;
  // The result is dropped, so an Esc from before the save does not stop it.
  PollAbort(AbortSource::Escape);
  for (std::uint32_t y = 0; y < p.height; ++y) {
    if (PollAbort(AbortSource::Escape)) {
      ShowProgress(kProgressDone, Activity::Saving);
      return kWriteAborted;
    }
    // Progress goes by bytes rather than rows, so narrow pictures do not report too often. At 1920
    // bytes a line the first report comes on the sixth row.
    sinceReport += lineBytes;
    if (sinceReport >= kProgressBytes) {
      ShowProgress(static_cast<int>(std::uint64_t(y) * 100 / p.height), Activity::Saving);
      sinceReport = 0;
    }
    SplitRow(p, lock.rowFromTop(static_cast<std::int32_t>(y)), line.data());
    // All planes are encoded as one line, so runs may cross planes but stop at the end of the row,
    // which matches LineDecoder.
    const std::size_t n = EncodeLine(line.data(), lineBytes, encoded.data());
    if (file.write(encoded.data(), n) != n) return kWriteFailed;
  }
  if (p.layout == Layout::Palette256 && p.kind != ImageKind::Gray8) {
    // The initialiser sets the marker and zeroes the rest, so entries the Image does not have are
    // written as black and the block keeps its fixed 769 bytes.
    std::uint8_t block[kEndPaletteBlock] = {kPaletteMarker};
    const std::uint32_t stated = std::min<std::uint32_t>(lock.coloursUsed(), 256);
    for (std::uint32_t i = 0; i < stated; ++i) {
      const std::uint8_t* e = lock.colour(static_cast<int>(i));
      block[1 + 3 * i] = e[2];
      block[2 + 3 * i] = e[1];
      block[3 + 3 * i] = e[0];
    }
    if (file.write(block, sizeof block) != sizeof block) return kWriteFailed;
  }
  ShowProgress(kProgressDone, Activity::Saving);
  return kWriteOk;
}

}  // namespace

int WritePcxTo(const Image& image, FileStream& file) {
  Plan p;
  // Everything that can be refused is refused here, before the first byte goes into the stream.
  const int check = PlanFor(image, &p);
  if (check != kWriteOk) return check;
  return Encode(image, p, file);
}

int WritePcx(const Image& image, const char* path, OwnerWindow owner) {
  Plan p;
  const int check = PlanFor(image, &p);
  if (check != kWriteOk) return check;
  // Created after the plan is accepted, so an Image the writer cannot take does not touch an
  // existing file.
  File file = File::CreateForWriting(path);
  if (!file) {
    ShowWarning(owner, kDiskError);
    return kPcxNotCreated;
  }
  int result = Encode(image, p, file);
  // A failed close turns success into failure, but does not hide an earlier failure or an abort.
  if (!file.close() && result == kWriteOk) result = kWriteFailed;
  return result;
}

}  // namespace quill
