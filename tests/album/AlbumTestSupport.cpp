/*
 * Builds the album files, pictures and scratch directories that the album tests work on.
 * AddRawEntry appends a blob to a RawAlbum and points the new record at it, and BuildRawAlbum then
 * lays header, records and blobs out as bytes. Pictures are filled through an ImageLock from a
 * callback that is asked for each pixel. AlbumTest points an environment at its own INI and hooks
 * and installs it before emptying the global album, and its destructor puts a default environment
 * back, so tests do not see each other's album state.
 */
#include "AlbumTestSupport.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "album/Album.h"
#include "album/AlbumRegistry.h"

namespace quill::test {
namespace {

// Bytes go out one by one, low byte first, so the result does not depend on the byte order of the
// host.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The field always takes 128 bytes: "get" becomes 3 letters and 125 zeros, while a text of 128
// bytes or more is cut there and has no terminator.
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  const std::size_t n = text.size() < 128 ? text.size() : 128;
  out.insert(out.end(), text.begin(), text.begin() + n);
  out.insert(out.end(), 128 - n, 0);
}

// The closing separator lets tests write dir + "name" without adding one themselves.
std::string ProgramDirectoryFor(const std::filesystem::path& dir) {
  std::string text = dir.string();
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  if (text.empty() || text.back() != separator) text += separator;
  return text;
}

}  // namespace

int SectionIni::readInt(const std::string& section, const std::string& key, int fallback) {
  // An absent key and a bare "key=" both come back empty and give the fallback. Text that does not
  // start with a number gives 0 from atoi, not the fallback.
  const std::string text = readString(section, key, "");
  if (text.empty()) return fallback;
  return std::atoi(text.c_str());
}

std::string SectionIni::readString(const std::string& section, const std::string& key,
                                   const std::string& fallback) {
  auto it = sections.find(section);
  if (it == sections.end()) return fallback;
  // The comparison includes the equals sign, so a key that is only the beginning of a longer one
  // does not match. Case matters, and the first matching line wins.
  for (const std::string& line : it->second)
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  return fallback;
}

bool SectionIni::writeString(const std::string& section, const std::string& key,
                             const std::string& value) {
  // Logged before the lines are touched, so writing the value a key already has still shows up in
  // the log.
  writes.push_back(section + "/" + key + "=" + value);
  // Indexing creates a section that is not there yet. A known key is replaced in place, which
  // keeps the order of the lines that readSection returns.
  std::vector<std::string>& lines = sections[section];
  for (std::string& line : lines) {
    if (line.compare(0, key.size() + 1, key + "=") == 0) {
      line = key + "=" + value;
      return true;
    }
  }
  lines.push_back(key + "=" + value);
  return true;
}

std::vector<std::string> SectionIni::readSection(const std::string& section) {
  // Counts requests, including those for a section that does not exist.
  ++sectionReads;
  auto it = sections.find(section);
  return it == sections.end() ? std::vector<std::string>() : it->second;
}

Image MakeRgbPicture(int width, int height, const PixelFn& pixel) {
  Image image = Image::Create(width, height, 24, 0);
  ImageLock lock(image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixel(x, y, lock.rowFromTop(y) + 3 * x);
  return image;
}

Image MakeIndexedPicture(int width, int height, int bits,
                         const std::vector<std::array<std::uint8_t, 3>>& table,
                         const IndexFn& index) {
  Image image = Image::Create(width, height, bits, static_cast<int>(table.size()));
  ImageLock lock(image);
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::uint8_t* e = lock.colour(static_cast<int>(i));
    e[0] = table[i][0];
    e[1] = table[i][1];
    e[2] = table[i][2];
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = lock.rowFromTop(y);
    for (int x = 0; x < width; ++x) {
      const int v = index(x, y);
      if (bits == 8) row[x] = static_cast<std::uint8_t>(v);
      // The even x takes the high nibble, so indices 2 and 9 side by side give 0x29. Neighbours
      // share a byte, hence the OR instead of an assignment.
      if (bits == 4) row[x / 2] |= static_cast<std::uint8_t>((v & 15) << ((x & 1) ? 0 : 4));
      // The leftmost pixel is bit 7; pixel 9 lands in byte 1 at bit 6.
      if (bits == 1) row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - (x & 7)));
    }
  }
  return image;
}

// The values wrap at 256, so x = 40 with seed 1 gives blue 281 - 256 = 25. The same seed gives the
// same picture each time, and another seed shifts all three channels.
Image MakePatternPicture(int width, int height, int seed) {
  return MakeRgbPicture(width, height, [seed](int x, int y, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(x * 7 + seed);
    p[1] = static_cast<std::uint8_t>(y * 11 + seed * 3);
    p[2] = static_cast<std::uint8_t>(x + y + seed * 5);
  });
}

std::vector<std::uint8_t> RawThumbnail(int width, int height, std::uint8_t blue,
                                       std::uint8_t green, std::uint8_t red) {
  // Rows are padded to whole 32-bit units: 5 pixels are 120 bits, which makes (120 + 31) / 32 = 4
  // units or 16 bytes, one of them padding.
  const std::uint32_t stride = ((24u * width + 31) / 32) * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, stride * height);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      out.push_back(blue);
      out.push_back(green);
      out.push_back(red);
    }
    out.insert(out.end(), stride - 3u * width, 0);
  }
  return out;
}

void AddRawEntry(RawAlbum* album, RawRecord record, const std::vector<std::uint8_t>& blob) {
  // Taken before the blob is appended, and counted from the start of the blob area: three blobs of
  // 44 bytes get the offsets 0, 44 and 88.
  record.thumbnailOffset = static_cast<std::uint32_t>(album->blobs.size());
  record.thumbnailSize = static_cast<std::uint32_t>(blob.size());
  // A blob too short to hold the width and height fields leaves the record's own thumbnail size as
  // the test set it.
  if (blob.size() >= 12) {
    record.thumbnailWidth = static_cast<std::uint16_t>(Field32(blob, 4));
    record.thumbnailHeight = static_cast<std::uint16_t>(Field32(blob, 8));
  }
  album->records.push_back(std::move(record));
  album->blobs.insert(album->blobs.end(), blob.begin(), blob.end());
  // Each call overwrites the count, so a test that wants a false one has to set it after its last
  // entry.
  album->declaredCount = static_cast<std::uint32_t>(album->records.size());
}

std::vector<std::uint8_t> BuildRawAlbum(const RawAlbum& album) {
  std::vector<std::uint8_t> out;
  // The header is four 32-bit fields and a 128-byte text, 144 bytes; a record is 288. Three
  // declared records put the blobs at 144 + 864 = 1008.
  const std::uint64_t area = 144 + 288ull * album.declaredCount;
  Put32(out, 0x4D4C4150);
  Put32(out, album.fixFileSize ? static_cast<std::uint32_t>(area + album.blobs.size()) : 0);
  Put32(out, album.declaredCount);
  Put32(out, static_cast<std::uint32_t>(area));
  PutText(out, album.description);
  for (const RawRecord& r : album.records) {
    Put32(out, static_cast<std::uint32_t>(r.fileSize));
    Put32(out, static_cast<std::uint32_t>(r.fileTime));
    PutText(out, r.path);
    PutText(out, r.description);
    Put16(out, r.pathBase);
    Put16(out, r.bitsPerPixel);
    Put16(out, r.width);
    Put16(out, r.height);
    Put32(out, r.thumbnailOffset);
    Put16(out, r.thumbnailWidth);
    Put16(out, r.thumbnailHeight);
    Put32(out, r.thumbnailSize);
    Put16(out, r.marked);
    Put16(out, r.effectCode);
  }
  // Records the header declares but the test did not give are zero.
  if (out.size() < area) out.resize(static_cast<std::size_t>(area), 0);
  out.insert(out.end(), album.blobs.begin(), album.blobs.end());
  return out;
}

// The checked access throws on an offset beyond the end, so a block that is too short fails the
// test instead of being read past its end.
std::uint32_t Field32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return std::uint32_t(bytes.at(offset)) | (std::uint32_t(bytes.at(offset + 1)) << 8) |
         (std::uint32_t(bytes.at(offset + 2)) << 16) | (std::uint32_t(bytes.at(offset + 3)) << 24);
}

std::uint16_t Field16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

AlbumTest::AlbumTest() {
  // The random tag separates test processes and the counter separates fixtures within one process,
  // so tests running side by side get different directories.
  static std::atomic<int> run{0};
  static const unsigned tag = std::random_device{}() % 1000000;
  // Lower case throughout: acquired-photo paths put the directory in lower case.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() /
      ("qalbum_" + std::to_string(tag) + "_" + std::to_string(run++));
  std::error_code ignored;
  // Leftovers under the same name are cleared without complaint, but a failure to create the
  // folders below throws and stops the test.
  std::filesystem::remove_all(base, ignored);
  std::filesystem::create_directories(base / "ALBUMS");
  std::filesystem::create_directories(base / "photos");
  dir = ProgramDirectoryFor(base);
  environment.programDirectory = dir;
  environment.ini = &ini;
  environment.hooks = &hooks;
  Install();
  ClearAlbum();
  CurrentAlbum() = AlbumState();
}

AlbumTest::~AlbumTest() {
  ClearAlbum();
  CurrentAlbum() = AlbumState();
  // The installed environment was given pointers to ini and hooks, which are members of this
  // fixture, so it is replaced before they are destroyed.
  InstallAlbumEnvironment(AlbumEnvironment());
  ResetAlbumRegistry();
  std::error_code ignored;
  // The error code form does not throw for a file that cannot be removed, which matters inside a
  // destructor.
  std::filesystem::remove_all(dir, ignored);
}

void AlbumTest::Install() {
  InstallAlbumEnvironment(environment);
  ResetAlbumRegistry();
}

}  // namespace quill::test
