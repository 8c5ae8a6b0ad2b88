// The settings and rules of the Open and Save As dialogs that do not depend on the
// platform: what the dialogs remember while the program runs, their file-type lists, which
// of the extra controls each type shows, the quality scroll bar, and the extension that
// the dialogs append to a typed name.
#pragma once

#include <string>

#include "formats/FormatTable.h"

namespace quill {

enum class DialogMode { Open, Save };

// Kept while the program runs, never stored.
struct FileDialogSettings {
  int openFilterIndex = 1;  // 1 = "All Image Files", then one per format in reader order
  int saveType = kSaveTypeJpeg;
  int jpegQuality = 90;     // 1 to 100
  bool compress = false;
  std::string saveDirectory;
  DialogMode mode = DialogMode::Open;
};

FileDialogSettings& DialogSettings();
// The writers' options from the settings.
WriteOptions CurrentWriteOptions();

constexpr int kAllImageFilesFilter = 1;
constexpr int kOpenFilterCount = 1 + kFileFormatCount;
constexpr int kMinQuality = 1;
constexpr int kMaxQuality = 100;

// The platform's filter lists: pairs of display text and pattern, each ended by a zero,
// the list ended by a second zero.
std::string OpenFilterList();
std::string SaveFilterList();

// The extension of the selected type: open mode by filter index (none for "All Image
// Files"), save mode by save type. Empty when there is none.
std::string SelectedTypeExtension(DialogMode mode, int selectedType);

// Which of the extra controls the dialogs show for a selected type.
struct ExtraControls {
  bool compress = false;  // the "&Compress" check box: TIFF and TGA when saving
  bool quality = false;   // the "&Quality:" label and scroll bar: JPEG and FlashPix when saving
};
ExtraControls ExtraControlsFor(DialogMode mode, int selectedType);

// The quality label, "&Quality: %d".
std::string QualityLabel(int quality);

// The quality after a scroll-bar action (the platform's scroll codes): line steps of 1,
// page steps of 10, the ends 1 and 100, thumb tracking and position follow the thumb;
// limited to 1 to 100.
int QualityAfterScroll(int quality, int scrollCode, int thumbPosition);

// A typed name as the dialog hands it on: with the selected type's extension appended
// when it has none, unless the open filter is "All Image Files".
std::string NameWithTypeExtension(const std::string& name, DialogMode mode, int selectedType);

}  // namespace quill
