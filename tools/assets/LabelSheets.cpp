/*
 * Turns two built-in tables of label sheets, one in inches and one in millimetres, into a text
 * file of sections measured in 1/600 inch, and validates that text by parsing it again from
 * scratch. LabelSections converts the tables, EncodeLabelFile prints the result, and
 * CheckLabelFile reads the text without access to the tables, so it catches errors in the data as
 * well as in the printing. WriteLabelFile runs these in order and checks twice, before writing and
 * after reading the file back. The checker returns its first problem as a message; an empty string
 * means success.
 */
#include "LabelSheets.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "FileOutput.h"

namespace assets {
namespace {

// Papers: the key a printer driver's page size gives, and the paper's true size for the
// fit check (A4 is 210 by 297 mm, 4961 by 7016 in 1/600 inch).
const PaperSize kLetter{"5100_6600", 5100, 6600};
// The key is only text for section names, while the numbers serve the fit check. They differ for
// A4: 4961 becomes 4960 and 7016 becomes 7020 when rounded to 20, so the size must not be derived
// from the key.
const PaperSize kA4{"4960_7020", 4961, 7016};

constexpr double kUnitsPerInch = 600;
// About 23.622 units per millimetre; the 25.4 keeps the division in floating point.
constexpr double kUnitsPerMm = 600 / 25.4;

// A sheet as published: positions of the first label, label size, pitches (all in the
// sheet's own unit), columns and rows.
struct Published {
  // Must match the prefix of an entry in kFamilies, or the sheet is left out of the result without
  // a message.
  const char* family;
  const char* product;
  const char* what;  // after the product number in the label name
  // Pitch runs from one label's edge to the same edge of the next, so it includes the gap: 5160
  // has 2.625 inch labels at a pitch of 2.75, leaving 0.125 between columns. A single column or
  // row still needs a pitch no smaller than the label, because the check applies to it too.
  double x, y, w, h, pitchX, pitchY;
  int columns, rows;
};

// The prefix is both the key in the family list and the start of each section name, as in
// ADDR5100_6600.
struct Family {
  const char* prefix;
  const char* name;
};

// The order the layout screen cycles through.
const Family kFamilies[] = {
    {"ADDR", "Address Labels"}, {"RETURN", "Return Address"}, {"SHIP", "Shipping Labels"},
    {"FULL", "Full Sheet"},     {"BADGE", "Name Badges"},     {"CD", "CD/DVD Labels"},
    {"PHOTO", "Photo Labels"},  {"CARD", "Business Cards"},
};

// US Letter sheets, in inches (Avery product numbers).
const Published kLetterSheets[] = {
    {"ADDR", "5160", "30 per sheet", 0.1875, 0.5, 2.625, 1, 2.75, 1, 3, 10},
    {"ADDR", "5161", "20 per sheet", 0.15625, 0.5, 4, 1, 4.1875, 1, 2, 10},
    {"ADDR", "5162", "14 per sheet", 0.15625, 5.0 / 6, 4, 4.0 / 3, 4.1875, 4.0 / 3, 2, 7},
    {"ADDR", "5159", "14 per sheet", 0.15625, 0.25, 4, 1.5, 4.1875, 1.5, 2, 7},
    {"ADDR", "6879", "12 per sheet", 0.375, 1.125, 3.75, 1.25, 4, 1.5, 2, 6},
    {"RETURN", "5167", "80 per sheet", 0.3, 0.5, 1.75, 0.5, 2.05, 0.5, 4, 20},
    {"RETURN", "8195", "60 per sheet", 0.297, 0.531, 1.75, 0.666, 2.031, 0.666, 4, 15},
    {"SHIP", "5163", "10 per sheet", 0.15625, 0.5, 4, 2, 4.1875, 2, 2, 5},
    {"SHIP", "5164", "6 per sheet", 0.15625, 0.5, 4, 10.0 / 3, 4.1875, 10.0 / 3, 2, 3},
    {"SHIP", "5168", "4 per sheet", 0.5, 0.5, 3.5, 5, 4, 5, 2, 2},
    {"SHIP", "5126", "2 per sheet", 0, 0, 8.5, 5.5, 8.5, 5.5, 1, 2},
    {"FULL", "5165", "1 per sheet", 0, 0, 8.5, 11, 8.5, 11, 1, 1},
    {"BADGE", "5395", "8 per sheet", 0.6875, 7.0 / 12, 3.375, 7.0 / 3, 3.75, 2.5, 2, 4},
    {"CD", "5931", "2 discs", 1.9375, 0.6875, 4.625, 4.625, 4.625, 5, 1, 2},
    {"CD", "5824", "2 discs", 2, 0.5, 4.625, 4.625, 4.625, 5.5, 1, 2},
    {"PHOTO", "3274", "9 squares", 0.3125, 1.25, 2.5, 2.5, 2.6875, 3, 3, 3},
    {"PHOTO", "5294", "12 circles", 0.21, 0.425, 2.5, 2.5, 2.75, 2.515, 3, 4},
    {"PHOTO", "8293", "20 circles", 0.5, 0.75, 1.5, 1.5, 2, 2, 4, 5},
    {"PHOTO", "5389", "2 postcards", 1.25, 1.25, 6, 4, 6, 4.5, 1, 2},
    {"CARD", "5371", "10 per sheet", 0.75, 0.5, 3.5, 2, 3.5, 2, 2, 5},
    {"CARD", "8373", "8 per sheet", 0.5, 0.75, 3.5, 2, 4, 2.5, 2, 4},
};

// A4 sheets, in millimetres (Avery and Avery Zweckform product numbers).
const Published kA4Sheets[] = {
    {"ADDR", "7160", "21 per sheet", 7.21, 15.15, 63.5, 38.1, 66.04, 38.1, 3, 7},
    {"ADDR", "7161", "18 per sheet", 7.21, 8.7, 63.5, 46.6, 66.04, 46.6, 3, 6},
    {"ADDR", "7162", "16 per sheet", 4.65, 12.9, 99.1, 33.9, 101.6, 33.9, 2, 8},
    {"ADDR", "7163", "14 per sheet", 4.65, 15.15, 99.1, 38.1, 101.6, 38.1, 2, 7},
    {"ADDR", "3475", "24 per sheet", 0, 4.5, 70, 36, 70, 36, 3, 8},
    {"ADDR", "3474", "24 per sheet", 0, 0.5, 70, 37, 70, 37, 3, 8},
    {"RETURN", "8651", "65 per sheet", 4.7, 10.9, 38.1, 21.2, 40.6, 21.2, 5, 13},
    {"RETURN", "3657", "40 per sheet", 8, 21.5, 48.5, 25.4, 48.5, 25.4, 4, 10},
    {"SHIP", "7165", "8 per sheet", 4.65, 13.1, 99.1, 67.7, 101.6, 67.7, 2, 4},
    {"SHIP", "7166", "6 per sheet", 4.65, 8.85, 99.1, 93.1, 101.6, 93.1, 2, 3},
    {"SHIP", "7169", "4 per sheet", 4.65, 9.5, 99.1, 139, 101.6, 139, 2, 2},
    {"SHIP", "7168", "2 per sheet", 5.2, 5, 199.6, 143.5, 199.6, 143.5, 1, 2},
    {"FULL", "7167", "1 per sheet", 5.2, 3.95, 199.6, 289.1, 199.6, 289.1, 1, 1},
    {"FULL", "3478", "1 per sheet", 0, 0, 210, 297, 210, 297, 1, 1},
    {"BADGE", "4785", "10 per sheet", 18, 13, 80, 50, 95, 55, 2, 5},
    {"CD", "6015", "2 discs", 46.5, 21.4, 117, 117, 117, 137, 1, 2},
    {"CD", "7676", "2 discs", 46.5, 22, 117, 117, 117, 137, 1, 2},
    {"PHOTO", "3483", "4 postcards", 0, 0.5, 105, 148, 105, 148, 2, 2},
    {"PHOTO", "3655", "2 per sheet", 0, 0.5, 210, 148, 210, 148, 1, 2},
    {"PHOTO", "3427", "8 per sheet", 0, 0.5, 105, 74, 105, 74, 2, 4},
    {"PHOTO", "7164", "12 per sheet", 7.21, 4.5, 63.5, 72, 66.04, 72, 3, 4},
    {"CARD", "7414", "10 per sheet", 15, 18.5, 90, 52, 90, 52, 2, 5},
    {"CARD", "8414", "10 per sheet", 14.8, 20.4, 87, 50.8, 93.1, 50.8, 2, 5},
    {"CARD", "32015", "8 per sheet", 17, 31.5, 85, 54, 91, 60, 2, 4},
};

// Positions round to the nearest unit; sizes and pitches round down (by at most 1/600 inch),
// so that a sheet whose labels fill the paper edge to edge still fits it.
int Units(double value, double perUnit) { return static_cast<int>(std::lround(value * perUnit)); }
// Three 70 mm columns show why this rounds down: 70 mm is 1653.54 units, and 3 x 1653 = 4959 fits
// the 4961 of A4, whereas 3 x 1654 = 4962 would not. The small addition keeps a product that
// should be whole, such as 4.0 / 3 inch = 800, from dropping to 799 through floating-point error.
int Extent(double value, double perUnit) { return static_cast<int>(std::floor(value * perUnit + 1e-6)); }

// The family limits of the layout model, and its caps.
constexpr std::size_t kPrefixLimit = 9, kFamilyNameLimit = 19, kLabelNameLimit = 63;
// kCellLimit bounds columns times rows. The messages in CheckLabelFile spell these limits out as
// text, so change both together.
constexpr int kFamilyLimit = 20, kSheetLimit = 200, kCellLimit = 100;

std::string Trim(const std::string& s) {
  // The carriage return is stripped at the end because getline splits on the line feed alone and
  // leaves it there. For a line holding nothing else, a is 0 and b is npos, so the length b - a +
  // 1 wraps to 0 and the result is empty.
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// Gives one section per family and paper, Letter before A4, with a family's two sections side by
// side. The paper pointers refer to the file's constants, so they stay valid for the whole run.
std::vector<LabelSection> LabelSections() {
  std::vector<LabelSection> out;
  for (const Family& f : kFamilies) {
    for (const PaperSize* paper : {&kLetter, &kA4}) {
      LabelSection section{f.prefix, f.name, paper, {}};
      bool letter = paper == &kLetter;
      double per = letter ? kUnitsPerInch : kUnitsPerMm;
      auto add = [&](const Published& p) {
        // Converting to std::string compares the characters; two plain char pointers would compare
        // addresses.
        if (std::string(p.family) != f.prefix) return;
        section.sheets.push_back({std::string(p.product) + ", " + p.what, Units(p.x, per), Units(p.y, per),
                                  Extent(p.w, per), Extent(p.h, per), Extent(p.pitchX, per),
                                  Extent(p.pitchY, per), p.columns, p.rows});
      };
      if (letter) for (const Published& p : kLetterSheets) add(p);
      else for (const Published& p : kA4Sheets) add(p);
      out.push_back(section);
    }
  }
  return out;
}

// Expects the sections of one family to be adjacent, as LabelSections returns them, and does not
// validate anything itself.
std::string EncodeLabelFile(const std::vector<LabelSection>& sections) {
  std::ostringstream o;
  const char* nl = "\r\n";
  o << "; Label sheets of the Avery Labels layout." << nl
    << "; [LABELPREFIX] lists the families: prefix=name, in the order they are offered." << nl
    << "; Each family has one section per paper, named prefix + paper key (the paper's width" << nl
    << "; and height in 1/600 inch, rounded to 20): 5100_6600 US Letter, 4960_7020 A4." << nl
    << "; name=x,y,width,height,pitch across,pitch down,columns,rows - positions and sizes" << nl
    << "; in 1/600 inch from the top-left corner of the paper." << nl << nl;
  o << "[LABELPREFIX]" << nl;
  std::string last;
  for (const LabelSection& s : sections)
    if (s.prefix != last) {
      // Written only when the prefix changes, so a family with two papers is listed once. If its
      // sections were separated, it would be listed again.
      o << s.prefix << "=" << s.familyName << nl;
      last = s.prefix;
    }
  for (const LabelSection& s : sections) {
    o << nl << "[" << s.prefix << s.paper->key << "]" << nl;
    for (const LabelSpec& l : s.sheets)
      o << l.name << "=" << l.x << "," << l.y << "," << l.w << "," << l.h << "," << l.pitchX << ","
        << l.pitchY << "," << l.columns << "," << l.rows << nl;
  }
  return o.str();
}

// Works in two passes: first it splits the text into sections, then it follows the family list to
// the sheets of each family.
std::string CheckLabelFile(const std::string& text) {
  // The profile reader's view of the file: sections of key=value lines in order.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
  std::vector<std::string> order;
  std::string current;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return "bad section line: " + line;
      // An empty name in brackets leaves current empty, so any entry below it is refused as being
      // outside a section.
      current = line.substr(1, line.size() - 2);
      if (sections.count(current)) return "section twice: " + current;
      // Creates the entry even if no lines follow, so that a repeat of an empty section is still
      // noticed.
      sections[current];
      order.push_back(current);
      continue;
    }
    // The first '=' ends the name, so a label name cannot contain one.
    size_t eq = line.find('=');
    if (current.empty() || eq == std::string::npos) return "line outside a section or without '=': " + line;
    sections[current].push_back({Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
  }
  auto families = sections.find("LABELPREFIX");
  if (families == sections.end() || families->second.empty()) return "no LABELPREFIX families";
  if (families->second.size() > std::size_t(kFamilyLimit)) return "more than 20 families";
  for (const auto& [prefix, name] : families->second) {
    if (prefix.empty() || prefix.size() > kPrefixLimit) return "family prefix too long: " + prefix;
    if (name.empty() || name.size() > kFamilyNameLimit) return "family name too long: " + name;
    // Both papers are required: a family with sheets for only one of them fails.
    for (const PaperSize* paper : {&kLetter, &kA4}) {
      std::string key = prefix + paper->key;
      auto s = sections.find(key);
      if (s == sections.end() || s->second.empty()) return "no sheets in " + key;
      if (s->second.size() > std::size_t(kSheetLimit)) return "more than 200 sheets in " + key;
      // Starts afresh for each section, so the same name may appear once under each paper.
      std::map<std::string, int> seen;
      for (const auto& [label, value] : s->second) {
        std::string where = key + " " + label;
        if (label.size() > kLabelNameLimit) return where + ": name longer than 63 characters";
        if (++seen[label] > 1) return where + ": name twice";
        size_t comma = label.find(',');
        // The comma may be at index 5 at most, which allows product numbers of up to five
        // characters, such as 32015. An empty name fails on the digit test.
        if (!std::isdigit(static_cast<unsigned char>(label[0])) || comma == std::string::npos || comma > 5)
          return where + ": name must begin with the product number and ','";
        int v[8];
        std::istringstream values(value);
        std::string item;
        int n = 0;
        while (std::getline(values, item, ',')) {
          item = Trim(item);
          char* end = nullptr;
          long number = std::strtol(item.c_str(), &end, 10);
          // The empty test is needed because strtol stops at the terminator of an empty string,
          // which would look like a complete number. The count is tested before v is written, so a
          // ninth value cannot run past the array.
          if (item.empty() || *end != '\0' || n >= 8) return where + ": not eight integers";
          v[n++] = static_cast<int>(number);
        }
        if (n != 8) return where + ": not eight integers";
        int x = v[0], y = v[1], w = v[2], h = v[3], px = v[4], py = v[5], cols = v[6], rows = v[7];
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || cols < 1 || rows < 1) return where + ": empty or negative";
        // A smaller pitch would make neighbouring labels overlap.
        if (px < w || py < h) return where + ": pitch below the label size";
        if (cols * rows > kCellLimit) return where + ": more than 100 labels";
        // Finds the far edge of the last column and row; ending exactly on the paper's edge is
        // allowed. For 5160, x is 112.5 rounded to 113, so 113 + 2 x 1650 + 1575 = 4988, within
        // 5100.
        if (x + (cols - 1) * px + w > paper->width || y + (rows - 1) * py + h > paper->height)
          return where + ": runs off the paper";
      }
    }
  }
  return {};
}

// The first check comes before the write, so a mistake in the tables is reported without touching
// the file at path. The second applies the same rules to the bytes read back; it does not compare
// them with the text.
bool WriteLabelFile(const std::string& path) {
  std::string text = EncodeLabelFile(LabelSections());
  std::string problem = CheckLabelFile(text);
  if (!problem.empty()) return ReportFailure(path, problem);
  if (!WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()))) return false;
  std::vector<std::uint8_t> back;
  if (!ReadFileBytes(path, back)) return false;
  problem = CheckLabelFile(std::string(back.begin(), back.end()));
  return problem.empty() ? true : ReportFailure(path, problem);
}

}  // namespace assets
