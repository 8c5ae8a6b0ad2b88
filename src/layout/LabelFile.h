// "lblspec.ini": the label families and the label sheets of the "Avery Labels" layout.
//
//   [LABELPREFIX]            prefix = display name, one line per family, in the order the
//                            layout screen offers them
//   [prefix + paper key]     label name = x, y, w, h, pitch x, pitch y, columns, rows
//
// Positions and sizes are in 1/600 inch from the paper's top-left corner; the paper key
// names the paper by its size in 1/600 inch ("5100_6600" for US Letter). The file is data
// that comes with the program but may be edited by hand, so it is read leniently: a line
// that does not parse is skipped, a family or sheet that cannot be used is left out, and
// whatever is left (or the single full-page sheet) is what the layout offers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/PageGeometry.h"

namespace quill {

constexpr const char* kLabelFileName = "lblspec.ini";
constexpr const char* kFamilySection = "LABELPREFIX";
// The family offered when the file has no (or an empty) family list.
constexpr const char* kDefaultFamilyPrefix = "AV";
constexpr const char* kDefaultFamilyName = "None";

constexpr int kMaxLabelFamilies = 20;
constexpr std::size_t kMaxFamilyPrefix = 9;
constexpr std::size_t kMaxFamilyName = 19;
constexpr std::size_t kMaxLabelName = 63;
constexpr int kMaxLabelSheets = 200;
// The most of the file that is read; label files are a few kilobytes.
constexpr std::size_t kMaxLabelFileBytes = 1 << 20;
// Bounds of the eight values, beyond which a line is taken as broken: positions and sizes
// up to 200 inches, up to 1000 labels across or down (the page shows the first 100).
constexpr std::int32_t kMaxLabelUnits = 200 * 600;
constexpr std::int32_t kMaxLabelCount = 1000;

// One line of a section, as the profile services list it: key and value, both trimmed.
struct ProfileLine {
  std::string key, value;
};
struct ProfileSection {
  std::string name;
  std::vector<ProfileLine> lines;
};

// An INI file taken apart: its sections in file order. Lines before the first section,
// comment lines (";") and blank lines are dropped; a line without "=" is a key with an
// empty value. A section header without its "]" opens a section no name can match, so
// its lines do not fall into the section above.
struct ProfileText {
  std::vector<ProfileSection> sections;
  // The first section of that name (names compare without regard to case); null when the
  // file has none.
  const ProfileSection* find(const std::string& name) const;
};
ProfileText ParseProfileText(const std::uint8_t* data, std::size_t size);
inline ProfileText ParseProfileText(const std::string& text) {
  return ParseProfileText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

struct LabelFamily {
  std::string prefix;  // at most 9 characters
  std::string name;    // at most 19 characters
};

// The families of the file, in file order: at most 20; a prefix that is empty or longer
// than 9 characters is left out (it could not name its sections), a display name longer
// than 19 characters is cut, an empty one shows the prefix. With none left, the one
// family "AV", "None".
std::vector<LabelFamily> ReadLabelFamilies(const ProfileText& file);

// One candidate of the label and one-size modes, in printer pixels; x and y are measured
// from the paper's top-left corner. Pitches are never below the label size.
struct LabelSheet {
  std::string name;  // the key of the label in the file; empty for the full page and grids
  std::int32_t x = 0, y = 0, w = 1, h = 1;
  std::int32_t pitchX = 1, pitchY = 1;
  std::int32_t columns = 1, rows = 1;
};
bool operator==(const LabelSheet& a, const LabelSheet& b);

// The section name of a family on a paper: the prefix followed by the paper key
// "%d_%d", the paper's width and height in 1/600 inch each rounded to the nearest
// multiple of 20.
std::string PaperKey(const PageGeometry& page);
std::string LabelSectionName(const std::string& prefix, const PageGeometry& page);

// The eight values of a label line: integers separated by ","; what follows the eighth is
// ignored, as the program always has. False when there are fewer than eight integers or
// one lies outside its bounds (negative positions, sizes below 1 or above 200 inches,
// counts below 1 or above 1000).
struct LabelValues {
  std::int32_t x, y, w, h, pitchX, pitchY, columns, rows;
};
bool ParseLabelValues(const std::string& value, LabelValues* out);

// A sheet from its values: the six lengths converted from 1/600 inch to printer pixels
// (value x resolution / 600), the pitches raised to the label size. The name is cut to 63
// characters.
LabelSheet LabelSheetFromValues(const std::string& name, const LabelValues& v, const PageGeometry& page);

// The single sheet covering the printable area, used when a family has no sheets for the
// paper: at the printing offset, printable width by height, one label.
LabelSheet FullPageSheet(const PageGeometry& page);

// The sheets of a family for the page's paper, in file order, at most 200; lines that do
// not parse are skipped. When the section is missing or none of its lines parse, the
// single full-page sheet.
std::vector<LabelSheet> ReadLabelSheets(const ProfileText& file, const std::string& prefix,
                                        const PageGeometry& page);

}  // namespace quill
