// Fixtures of the album tests: an INI in memory with whole sections, hooks that record what
// the album code asked of the windows, pictures of every depth, album files built byte by
// byte (independently of the album writer), and a scratch program directory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "album/AlbumEnvironment.h"
#include "image/Image.h"
#include "shell/Settings.h"

namespace quill::test {

// Sections as ordered lines; readInt and readString find "key=" lines, writes replace or
// append them.
class SectionIni final : public IniStore {
 public:
  int readInt(const std::string& section, const std::string& key, int fallback) override;
  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) override;
  bool writeString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  std::vector<std::string> readSection(const std::string& section) override;

  std::map<std::string, std::vector<std::string>> sections;
  std::vector<std::string> writes;  // "SECTION/key=value" in order
  int sectionReads = 0;
};

class RecordingHooks final : public AlbumHooks {
 public:
  int chooseAlbum(OwnerWindow, const std::vector<std::string>& names) override {
    offered = names;
    ++dialogs;
    return choice;
  }
  void enableWindows(bool enable) override { enables.push_back(enable); }
  void showProcessing(const std::string& text) override { processing.push_back(text); }
  void entriesChanged() override { ++refreshes; }

  int choice = -1;
  int dialogs = 0;
  std::vector<std::string> offered;
  std::vector<bool> enables;
  std::vector<std::string> processing;
  int refreshes = 0;
};

// Blue, green, red of pixel (x, y from the top).
using PixelFn = std::function<void(int x, int y, std::uint8_t* bgr)>;
// Index of pixel (x, y from the top).
using IndexFn = std::function<int(int x, int y)>;

Image MakeRgbPicture(int width, int height, const PixelFn& pixel);
// An indexed picture of 8, 4 or 1 bits with a table of the given entries (blue, green, red).
Image MakeIndexedPicture(int width, int height, int bits,
                         const std::vector<std::array<std::uint8_t, 3>>& table,
                         const IndexFn& index);
// A small 24-bit picture whose pixels follow from the seed.
Image MakePatternPicture(int width, int height, int seed);

// One record of a hand-built album file, field by field as the file stores it.
struct RawRecord {
  std::int32_t fileSize = 0;
  std::int32_t fileTime = 0;
  std::string path;         // written as given, up to 128 bytes (no terminator when 128)
  std::string description;
  std::uint16_t pathBase = 0;
  std::uint16_t bitsPerPixel = 24;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint32_t thumbnailOffset = 0;
  std::uint16_t thumbnailWidth = 0;
  std::uint16_t thumbnailHeight = 0;
  std::uint32_t thumbnailSize = 0;
  std::uint16_t marked = 0;
  std::uint16_t effectCode = 0;
};

// The 40-byte header and rows of a w x h 24-bit thumbnail filled with one colour.
std::vector<std::uint8_t> RawThumbnail(int width, int height, std::uint8_t blue,
                                       std::uint8_t green, std::uint8_t red);

struct RawAlbum {
  std::string description;
  std::uint32_t declaredCount = 0;  // entry count of the header
  std::vector<RawRecord> records;   // written after the header, in order
  std::vector<std::uint8_t> blobs;  // the blob area, written at 144 + 288 x declaredCount
  bool fixFileSize = true;
};
// Records whose thumbnail offset and size point at blobs appended one after the other.
void AddRawEntry(RawAlbum* album, RawRecord record, const std::vector<std::uint8_t>& blob);
std::vector<std::uint8_t> BuildRawAlbum(const RawAlbum& album);

// Little-endian field of a byte vector.
std::uint32_t Field32(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint16_t Field16(const std::vector<std::uint8_t>& bytes, std::size_t offset);

std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The platform doubles, an INI, hooks, a fresh program directory (with its ALBUMS and
// photos folders) and an empty album and registry for each test.
class AlbumTest : public ::testing::Test {
 protected:
  AlbumTest();
  ~AlbumTest() override;
  // Reinstalls the environment after a test changed ini, hooks or the places.
  void Install();

  PlatformFixture platform;
  SectionIni ini;
  RecordingHooks hooks;
  AlbumEnvironment environment;
  std::string dir;  // ends in the platform's separator
};

}  // namespace quill::test
