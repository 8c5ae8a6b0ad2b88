/*
 * Turns the dialogs' remembered settings and the selected type into filter lists, extensions,
 * visible controls and writer options. The settings are a single object shared by the whole
 * program, and CurrentWriteOptions reads them at the moment it is called. The open list has a
 * combined entry ahead of the single formats, so its indexes are offset from the reader order,
 * while saving works with save type numbers directly.
 */
#include "formats/FileDialogRules.h"

#include <algorithm>
#include <cstdio>

#include "shell/StringTable.h"

namespace quill {
namespace {

constexpr int kQualityFormat = 2504;
constexpr const char* kAllImageFiles = "All Image Files";
constexpr int kQualityPage = 10;

// The platform's scroll codes.
enum ScrollCodes {
  kLineLeft = 0,
  kLineRight = 1,
  kPageLeft = 2,
  kPageRight = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kLeftEnd = 6,
  kRightEnd = 7,
};

std::string Pattern(FileFormat format) { return "*" + FormatExtension(format); }

// The zeros are part of the string's content, so they are pushed one by one; a list read as an
// ordinary C string would end after its first text.
void AddFilter(std::string* list, const std::string& text, const std::string& pattern) {
  list->append(text);
  list->push_back('\0');
  list->append(pattern);
  list->push_back('\0');
}

}  // namespace

FileDialogSettings& DialogSettings() {
  static FileDialogSettings settings;
  return settings;
}

WriteOptions CurrentWriteOptions() {
  WriteOptions o;
  // The field can be set to any int, so the range is enforced here, before a writer sees it.
  o.quality = std::clamp(DialogSettings().jpegQuality, kMinQuality, kMaxQuality);
  o.compress = DialogSettings().compress;
  return o;
}

std::string OpenFilterList() {
  std::string all;
  for (int i = 0; i < kFileFormatCount; ++i) {
    if (i) all += ';';
    all += Pattern(static_cast<FileFormat>(i));
  }
  std::string list;
  AddFilter(&list, kAllImageFiles, all);
  for (int i = 0; i < kFileFormatCount; ++i) {
    const std::string p = Pattern(static_cast<FileFormat>(i));
    AddFilter(&list, p, p);
  }
  // The last pair already ended with a zero, so this one makes the double zero that closes the
  // list.
  list.push_back('\0');
  return list;
}

std::string SaveFilterList() {
  std::string list;
  for (int t = kFirstSaveType; t <= kLastSaveType; ++t) {
    const std::string p = "*" + SaveTypeExtension(t);
    AddFilter(&list, p, p);
  }
  list.push_back('\0');
  return list;
}

std::string SelectedTypeExtension(DialogMode mode, int selectedType) {
  if (mode == DialogMode::Save) return SaveTypeExtension(selectedType);
  // Filter 2 gives order 0; filter 1, the combined entry, gives -1 and so an empty extension.
  const int order = selectedType - 2;  // filter 2 is the first format
  if (order < 0 || order >= kFileFormatCount) return std::string();
  return FormatExtension(static_cast<FileFormat>(order));
}

ExtraControls ExtraControlsFor(DialogMode mode, int selectedType) {
  ExtraControls c;
  if (mode != DialogMode::Save) return c;
  c.compress = selectedType == kSaveTypeTiff || selectedType == kSaveTypeTga;
  c.quality = selectedType == kSaveTypeJpeg || selectedType == kSaveTypeFlashPix;
  return c;
}

std::string QualityLabel(int quality) {
  char text[64];
  // The table text is used as the format, so it must hold exactly one integer placeholder.
  // Anything beyond 63 characters is cut off.
  std::snprintf(text, sizeof text, Text(kQualityFormat).c_str(), quality);
  return text;
}

int QualityAfterScroll(int quality, int scrollCode, int thumbPosition) {
  switch (scrollCode) {
    case kLineLeft: quality -= 1; break;
    case kLineRight: quality += 1; break;
    case kPageLeft: quality -= kQualityPage; break;
    case kPageRight: quality += kQualityPage; break;
    case kLeftEnd: quality = kMinQuality; break;
    case kRightEnd: quality = kMaxQuality; break;
    case kThumbPosition:
    case kThumbTrack: quality = thumbPosition; break;
    default: break;
  }
  // Steps may overshoot and are pulled back here: a page right from 95 gives 105, then 100. An
  // unknown scroll code keeps the quality, still limited to the range.
  return std::clamp(quality, kMinQuality, kMaxQuality);
}

std::string NameWithTypeExtension(const std::string& name, DialogMode mode, int selectedType) {
  if (mode == DialogMode::Open && selectedType == kAllImageFilesFilter) return name;
  // PathExtension points at the closing zero when there is no extension. A name that has one, even
  // an unknown one, is returned as typed.
  if (name.empty() || *PathExtension(name.c_str())) return name;
  return name + SelectedTypeExtension(mode, selectedType);
}

}  // namespace quill
