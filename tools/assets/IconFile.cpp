/*
 * Converts RGBA images to the bytes of an icon or cursor file and back. EncodeIconFile validates
 * the images, writes a directory with offsets worked out in advance, then has WriteImage append
 * the pixel blocks in the same order. DecodeIconFile accepts just this layout, not icon files in
 * general, and CheckIconFile uses it to compare a written file with its source. Both directions
 * share ImageDataSize and MaskStride, so a change of layout has to be made in the writer and the
 * reader together.
 */
#include "IconFile.h"

#include <cstring>

#include "formats/ByteReader.h"

namespace assets {
namespace {

using quill::ByteReader;
using quill::ByteWriter;
using namespace iconfile;

// Mask rows hold one bit per pixel and are padded to whole 32-bit words: widths 16 and 32 take 4
// bytes, 33 and 48 take 8.
std::size_t MaskStride(int width) { return static_cast<std::size_t>((width + 31) / 32) * 4; }

// Header, 4 bytes per pixel, then the mask. For 32 by 32 with the 40-byte header that is 40 + 4096
// + 128 = 4264.
std::size_t ImageDataSize(int width, int height) {
  return kInfoHeaderSize + static_cast<std::size_t>(width) * height * 4 +
         MaskStride(width) * height;
}

void WriteImage(ByteWriter& out, const Rgba8Image& image) {
  int w = image.width, h = image.height;
  out.u32le(kInfoHeaderSize);
  out.u32le(static_cast<std::uint32_t>(w));
  out.u32le(static_cast<std::uint32_t>(2 * h));  // colour rows and mask rows together
  out.u16le(1);                                  // planes
  out.u16le(32);                                 // bits per pixel
  out.u32le(0);                                  // uncompressed
  out.u32le(static_cast<std::uint32_t>(ImageDataSize(w, h) - kInfoHeaderSize));
  out.u32le(0);
  out.u32le(0);
  out.u32le(0);
  out.u32le(0);
  // Rows go from the bottom up and pixels as blue, green, red, alpha, the order of a Windows
  // bitmap.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      out.u8(p[2]);
      out.u8(p[1]);
      out.u8(p[0]);
      out.u8(p[3]);
    }
  std::vector<std::uint8_t> maskRow(MaskStride(w));
  for (int y = h - 1; y >= 0; --y) {
    // Bits are only ever set below, so the row must be cleared each time. A set bit means
    // transparent, with the leftmost pixel in the highest bit: x = 10 is bit 0x20 of byte 1.
    std::fill(maskRow.begin(), maskRow.end(), 0);
    for (int x = 0; x < w; ++x)
      if (image.Pixel(x, y)[3] < kMaskAlphaThreshold) maskRow[x / 8] |= 0x80 >> (x % 8);
    out.bytes(maskRow.data(), maskRow.size());
  }
}

bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

}  // namespace

std::vector<std::uint8_t> EncodeIconFile(IconFileType type, const std::vector<IconImage>& images) {
  // The directory stores the count in 16 bits. Unusable input gives an empty vector instead of a
  // partial file.
  if (images.empty() || images.size() > 0xFFFF) return {};
  for (const IconImage& i : images) {
    const Rgba8Image& im = i.image;
    if (im.width < 1 || im.height < 1 || im.width > kMaxSide || im.height > kMaxSide) return {};
    // The buffer must match the dimensions exactly, because WriteImage walks it by width and
    // height alone.
    if (im.rgba.size() != static_cast<std::size_t>(im.width) * im.height * 4) return {};
  }
  ByteWriter out;
  out.u16le(0);  // reserved
  out.u16le(static_cast<std::uint16_t>(type));
  out.u16le(static_cast<std::uint16_t>(images.size()));
  // The blocks follow the whole directory: with a 6-byte header and 16-byte entries, two images
  // put the first block at 6 + 32 = 38.
  std::size_t offset = kDirectorySize + kEntrySize * images.size();
  for (const IconImage& i : images) {
    const Rgba8Image& im = i.image;
    // The largest side does not fit in one byte and is stored as 0; the decoder turns 0 back into
    // kMaxSide.
    out.u8(static_cast<std::uint8_t>(im.width == kMaxSide ? 0 : im.width));
    out.u8(static_cast<std::uint8_t>(im.height == kMaxSide ? 0 : im.height));
    out.u8(0);  // colour count: none, the image is true colour
    out.u8(0);  // reserved
    // The same two fields mean the hot spot in a cursor, and planes and bit depth in an icon.
    if (type == IconFileType::Cursor) {
      out.u16le(static_cast<std::uint16_t>(i.hotX));
      out.u16le(static_cast<std::uint16_t>(i.hotY));
    } else {
      out.u16le(1);   // planes
      out.u16le(32);  // bits per pixel
    }
    std::size_t size = ImageDataSize(im.width, im.height);
    out.u32le(static_cast<std::uint32_t>(size));
    out.u32le(static_cast<std::uint32_t>(offset));
    offset += size;
  }
  // The order must match the loop above, which has already fixed the offsets.
  for (const IconImage& i : images) WriteImage(out, i.image);
  return out.take();
}

bool DecodeIconFile(const std::vector<std::uint8_t>& bytes, IconFileType expected,
                    std::vector<IconImage>& images, std::string& error) {
  // After a failure this may still hold the images decoded before the bad one, so callers should
  // go by the return value.
  images.clear();
  ByteReader r(bytes);
  std::uint16_t reserved = r.u16le(), type = r.u16le(), count = r.u16le();
  if (!r.ok()) return Fail(error, "file shorter than the directory header");
  if (reserved != 0) return Fail(error, "directory reserved field is not 0");
  if (type != static_cast<std::uint16_t>(expected)) return Fail(error, "wrong directory type");
  if (count == 0) return Fail(error, "directory lists no images");

  std::size_t dataStart = kDirectorySize + kEntrySize * count;
  std::size_t expectedOffset = dataStart;
  for (std::uint16_t n = 0; n < count; ++n) {
    ByteReader e = r.sub(kDirectorySize + kEntrySize * n, kEntrySize);
    int w = e.u8(), h = e.u8();
    std::uint8_t colours = e.u8(), entryReserved = e.u8();
    std::uint16_t f1 = e.u16le(), f2 = e.u16le();
    std::uint32_t size = e.u32le(), offset = e.u32le();
    std::string which = "image " + std::to_string(n) + ": ";
    if (!e.ok()) return Fail(error, which + "directory entry cut short");
    if (w == 0) w = kMaxSide;
    if (h == 0) h = kMaxSide;
    if (colours != 0 || entryReserved != 0) return Fail(error, which + "colour count or reserved not 0");
    if (expected == IconFileType::Icon && (f1 != 1 || f2 != 32))
      return Fail(error, which + "planes/bit count not 1/32");
    if (expected == IconFileType::Cursor && (f1 >= w || f2 >= h))
      return Fail(error, which + "hot spot outside the image");
    // Blocks must follow one another without gaps, in directory order. Together with the length
    // check at the end, this accounts for every byte of the file.
    if (offset != expectedOffset) return Fail(error, which + "image data not where expected");
    if (size != ImageDataSize(w, h)) return Fail(error, which + "image size field is wrong");

    ByteReader d = r.sub(offset, size);
    std::uint32_t headerSize = d.u32le();
    std::int32_t bw = d.s32le(), bh = d.s32le();
    std::uint16_t planes = d.u16le(), bits = d.u16le();
    std::uint32_t compression = d.u32le(), imageSize = d.u32le();
    if (!d.ok()) return Fail(error, which + "image data outside the file");
    if (headerSize != kInfoHeaderSize) return Fail(error, which + "bitmap header size not 40");
    if (bw != w || bh != 2 * h) return Fail(error, which + "bitmap size disagrees with the entry");
    if (planes != 1 || bits != 32 || compression != 0)
      return Fail(error, which + "bitmap not 32-bit uncompressed");
    if (imageSize != size - kInfoHeaderSize) return Fail(error, which + "bitmap image size is wrong");
    // The fields read so far take 24 bytes; this skips the other 16 of the header, which are not
    // checked.
    d.seek(kInfoHeaderSize);

    IconImage out;
    out.hotX = expected == IconFileType::Cursor ? f1 : 0;
    out.hotY = expected == IconFileType::Cursor ? f2 : 0;
    out.image.width = w;
    out.image.height = h;
    out.image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &out.image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        p[2] = d.u8();
        p[1] = d.u8();
        p[0] = d.u8();
        p[3] = d.u8();
      }
    // The mask is not kept, only compared with the alpha just read, so this loop has to follow the
    // colour loop.
    for (int y = h - 1; y >= 0; --y) {
      const std::uint8_t* mask = d.bytes(MaskStride(w));
      if (!mask) return Fail(error, which + "mask cut short");
      for (int x = 0; x < w; ++x) {
        bool transparent = (mask[x / 8] & (0x80 >> (x % 8))) != 0;
        bool shouldBe = out.image.Pixel(x, y)[3] < kMaskAlphaThreshold;
        if (transparent != shouldBe) return Fail(error, which + "AND mask disagrees with alpha");
      }
    }
    if (!d.ok() || d.remaining() != 0) return Fail(error, which + "image data size mismatch");
    images.push_back(std::move(out));
    expectedOffset += size;
  }
  if (expectedOffset != bytes.size()) return Fail(error, "bytes after the last image");
  return true;
}

bool CheckIconFile(const std::vector<std::uint8_t>& bytes, IconFileType type,
                   const std::vector<IconImage>& images, std::string& error) {
  std::vector<IconImage> decoded;
  if (!DecodeIconFile(bytes, type, decoded, error)) return false;
  if (decoded.size() != images.size()) return Fail(error, "image count differs");
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImage& a = images[i];
    const IconImage& b = decoded[i];
    std::string which = "image " + std::to_string(i) + ": ";
    if (a.image.width != b.image.width || a.image.height != b.image.height)
      return Fail(error, which + "size differs after reading back");
    // Icons are left out, since the decoder sets their hot spot to 0 whatever the caller passed.
    if (type == IconFileType::Cursor && (a.hotX != b.hotX || a.hotY != b.hotY))
      return Fail(error, which + "hot spot differs after reading back");
    // Compares all four channels, so even the colour of a fully transparent pixel must survive.
    if (a.image.rgba != b.image.rgba) return Fail(error, which + "pixels differ after reading back");
  }
  return true;
}

}  // namespace assets
