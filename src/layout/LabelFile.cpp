/*
 * Reads label families and sheets from INI text. ParseProfileText splits the bytes into sections
 * of key and value lines, and both readers work on that result. ReadLabelFamilies supplies the
 * prefixes; ReadLabelSheets joins one to the paper key, finds that section and turns each line
 * into pixels through ParseLabelValues and LabelSheetFromValues. Both readers fall back to one
 * default entry, so their callers never get an empty list.
 */
#include "layout/LabelFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "formats/ByteReader.h"

namespace quill {
namespace {

constexpr std::int64_t kUnitsPerInch = 600;
// Paper sizes are rounded to this step, 1/30 inch, so that sizes cut to whole pixels still give
// the same key.
constexpr std::int64_t kPaperKeyStep = 20;
constexpr int kLabelValueCount = 8;

// No "\n" here, because NextLine has already removed it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The casts matter: std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The next line of the file without its end ("\n", "\r\n" or a lone "\r" at the end).
bool NextLine(ByteReader& r, std::string* line) {
  // Separates the end of the data from an empty line, which returns true. A last line without "\n"
  // is still delivered.
  if (!r.has(1)) return false;
  line->clear();
  while (r.has(1)) {
    // A "\r" before the "\n" stays in the line; the caller's Trim removes it.
    const char c = static_cast<char>(r.u8());
    if (c == '\n') break;
    line->push_back(c);
  }
  return true;
}

// A value as the profile services hand it out: a pair of quotes around it is dropped.
std::string Unquote(const std::string& v) {
  // The length test keeps a lone quote from counting as both ends of a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// One integer at text[*pos]: blanks, an optional sign, digits, blanks. Values beyond 32
// bits are refused rather than wrapped.
bool ReadInteger(const std::string& text, std::size_t* pos, std::int64_t* out) {
  // On success *pos stands behind the trailing blanks, at the separator or the end; on failure
  // neither output changes.
  std::size_t i = *pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t digits = i;
  std::int64_t value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the number is.
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    ++i;
  }
  // Refuses an empty field and a sign without digits.
  if (i == digits) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  *pos = i;
  *out = negative ? -value : value;
  return true;
}

// Multiplies in 64 bits, then drops the fraction: 1575 units at 300 dpi are 787 pixels, and 1 unit
// is 0.
std::int32_t ToPixels(std::int32_t units, std::int32_t resolution) {
  return static_cast<std::int32_t>(std::int64_t(units) * resolution / kUnitsPerInch);
}

// US Letter at 203 dpi is 1725 pixels wide, which is 5098 units and rounds to 5100, the same as
// 2550 pixels at 300 dpi. A resolution below 1 counts as 1, so the division is never by zero.
std::int64_t PaperKeyValue(std::int32_t pixels, std::int32_t resolution) {
  const std::int64_t units = std::int64_t(pixels) * kUnitsPerInch / (resolution > 1 ? resolution : 1);
  return (units + kPaperKeyStep / 2) / kPaperKeyStep * kPaperKeyStep;
}

}  // namespace

// The pointer leads into sections and holds only while that vector is unchanged. Of two sections
// with the same name, the later is not reached.
const ProfileSection* ProfileText::find(const std::string& name) const {
  for (const ProfileSection& s : sections)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

ProfileText ParseProfileText(const std::uint8_t* data, std::size_t size) {
  ProfileText out;
  ByteReader r(data, size < kMaxLabelFileBytes ? size : kMaxLabelFileBytes);
  std::string raw;
  // Lines above the first section belong to none; so do the lines of a broken header.
  bool inSection = false;
  while (NextLine(r, &raw)) {
    // Trimmed before the tests, so indented comments and headers are recognised too.
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      ProfileSection s;
      if (close == std::string::npos) {
        s.name = std::string(1, '\0');  // matches no name a caller can ask for
      } else {
        // Whatever follows the "]" is ignored.
        s.name = Trim(line.substr(1, close - 1));
      }
      out.sections.push_back(std::move(s));
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    const std::size_t eq = line.find('=');
    ProfileLine l;
    if (eq == std::string::npos) {
      l.key = line;
    } else {
      // Only the first "=" divides the line; later ones belong to the value.
      l.key = Trim(line.substr(0, eq));
      l.value = Unquote(Trim(line.substr(eq + 1)));
    }
    if (l.key.empty()) continue;
    out.sections.back().lines.push_back(std::move(l));
  }
  return out;
}

std::vector<LabelFamily> ReadLabelFamilies(const ProfileText& file) {
  std::vector<LabelFamily> families;
  if (const ProfileSection* s = file.find(kFamilySection)) {
    for (const ProfileLine& l : s->lines) {
      // Counts the families kept, so skipped lines do not use up the limit.
      if (static_cast<int>(families.size()) == kMaxLabelFamilies) break;
      // A prefix cut short would name another family's sections: such a family is left out.
      if (l.key.empty() || l.key.size() > kMaxFamilyPrefix) continue;
      LabelFamily f{l.key, l.value.empty() ? l.key : l.value};
      if (f.name.size() > kMaxFamilyName) f.name.resize(kMaxFamilyName);
      families.push_back(std::move(f));
    }
  }
  if (families.empty()) families.push_back({kDefaultFamilyPrefix, kDefaultFamilyName});
  return families;
}

bool operator==(const LabelSheet& a, const LabelSheet& b) {
  return a.name == b.name && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
         a.pitchX == b.pitchX && a.pitchY == b.pitchY && a.columns == b.columns && a.rows == b.rows;
}

std::string PaperKey(const PageGeometry& page) {
  // Room for two 64-bit numbers of up to 20 characters, the underscore and the closing zero.
  char key[48];
  std::snprintf(key, sizeof key, "%lld_%lld",
                static_cast<long long>(PaperKeyValue(page.paperWidth, page.resolutionX)),
                static_cast<long long>(PaperKeyValue(page.paperHeight, page.resolutionY)));
  return key;
}

std::string LabelSectionName(const std::string& prefix, const PageGeometry& page) {
  // "AV" on US Letter gives "AV5100_6600".
  return prefix + PaperKey(page);
}

bool ParseLabelValues(const std::string& value, LabelValues* out) {
  std::int64_t v[kLabelValueCount];
  std::size_t pos = 0;
  for (int i = 0; i < kLabelValueCount; ++i) {
    if (i > 0) {
      // ReadInteger has skipped the blanks, so anything but a comma here breaks the line: "10 ,
      // 20" passes, "10 20" does not.
      if (pos >= value.size() || value[pos] != ',') return false;
      ++pos;
    }
    if (!ReadInteger(value, &pos, &v[i])) return false;
  }
  auto within = [](std::int64_t x, std::int64_t lo, std::int64_t hi) { return x >= lo && x <= hi; };
  // Pitches may be 0, since LabelSheetFromValues raises them to the label size; sizes and counts
  // start at 1. *out is written only after all eight pass.
  const bool sound = within(v[0], 0, kMaxLabelUnits) && within(v[1], 0, kMaxLabelUnits) &&
                     within(v[2], 1, kMaxLabelUnits) && within(v[3], 1, kMaxLabelUnits) &&
                     within(v[4], 0, kMaxLabelUnits) && within(v[5], 0, kMaxLabelUnits) &&
                     within(v[6], 1, kMaxLabelCount) && within(v[7], 1, kMaxLabelCount);
  if (!sound) return false;
  *out = {static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]), static_cast<std::int32_t>(v[2]),
          static_cast<std::int32_t>(v[3]), static_cast<std::int32_t>(v[4]), static_cast<std::int32_t>(v[5]),
          static_cast<std::int32_t>(v[6]), static_cast<std::int32_t>(v[7])};
  return true;
}

LabelSheet LabelSheetFromValues(const std::string& name, const LabelValues& v, const PageGeometry& page) {
  LabelSheet s;
  s.name = name.size() > kMaxLabelName ? name.substr(0, kMaxLabelName) : name;
  s.x = ToPixels(v.x, page.resolutionX);
  s.y = ToPixels(v.y, page.resolutionY);
  // A label narrower than a printer pixel still covers one.
  s.w = std::max<std::int32_t>(1, ToPixels(v.w, page.resolutionX));
  s.h = std::max<std::int32_t>(1, ToPixels(v.h, page.resolutionY));
  // Needs the final s.w and s.h from above: a pitch of 0 with a 787-pixel label becomes 787, so
  // neighbouring labels do not overlap.
  s.pitchX = std::max(s.w, ToPixels(v.pitchX, page.resolutionX));
  s.pitchY = std::max(s.h, ToPixels(v.pitchY, page.resolutionY));
  s.columns = v.columns;
  s.rows = v.rows;
  return s;
}

LabelSheet FullPageSheet(const PageGeometry& page) {
  LabelSheet s;
  // The offset turns the printable area's corner into a position measured from the paper's corner,
  // as in the other sheets.
  s.x = page.offsetX;
  s.y = page.offsetY;
  s.w = s.pitchX = page.width;
  s.h = s.pitchY = page.height;
  s.columns = s.rows = 1;
  return s;
}

std::vector<LabelSheet> ReadLabelSheets(const ProfileText& file, const std::string& prefix,
                                        const PageGeometry& page) {
  std::vector<LabelSheet> sheets;
  if (const ProfileSection* s = file.find(LabelSectionName(prefix, page))) {
    LabelValues v;
    for (const ProfileLine& l : s->lines) {
      if (static_cast<int>(sheets.size()) == kMaxLabelSheets) break;
      // v is shared between lines but read only after a successful parse, so no values carry over
      // from a line before.
      if (ParseLabelValues(l.value, &v)) sheets.push_back(LabelSheetFromValues(l.key, v, page));
    }
  }
  if (sheets.empty()) sheets.push_back(FullPageSheet(page));
  return sheets;
}

}  // namespace quill
