/*
 * Turns a newly arrived photo into a numbered JPEG and an entry of the open album. The date and a
 * counter kept in the settings yield a path, which goes into CurrentFileName; the duplicate check
 * and the save both take it from there. The counter moves on as soon as a name is given out, so a
 * photo that fails in a later step leaves its number used.
 */
#include "album/AcquiredPhotos.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "album/AlbumEnvironment.h"
#include "formats/FileDialogRules.h"
#include "formats/Jpeg.h"
#include "ops/KindConversion.h"
#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "shell/Settings.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

constexpr const char* kMonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
// The character between day and number, by year (five of the six are used).
constexpr const char* kYearMarks = "_#-^$~";
constexpr int kYearMarkCycle = 5;
constexpr int kLastNumber = 999;
constexpr const char* kPhotoFolder = "photos\\";
constexpr int kAlbumFullText = 2558;
constexpr int kProcessingText = 100;
constexpr std::size_t kProcessingPathBudget = 32;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A month above 11 would make AcquiredPhotoFileName read past the 36 letters of kMonthNames, and a
// day above 99 would not fit its two digits.
AcquiredDate Sane(AcquiredDate date) {
  date.day = std::clamp(date.day, 1, 31);
  date.month = std::clamp(date.month, 0, 11);
  return date;
}

}  // namespace

// If the C library gives no local time, the defaults of AcquiredDate stand: 1 January 2000.
AcquiredDate TodayForAcquiredPhotos() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  AcquiredDate date;
  if (local) {
    date.day = local->tm_mday;
    date.month = local->tm_mon;
    date.yearsSince1900 = local->tm_year;
  }
  return date;
}

// Results lie between 101 and 1231, so the 0 read for an absent key matches no date.
int AcquiredDateStamp(const AcquiredDate& date) {
  const AcquiredDate d = Sane(date);
  return d.day + 100 * (d.month + 1);
}

std::string AcquiredPhotoFileName(const AcquiredDate& date, int number) {
  const AcquiredDate d = Sane(date);
  const int n = std::clamp(number, 1, kLastNumber);
  std::string name(kMonthNames + 3 * d.month, 3);
  name += static_cast<char>('0' + d.day / 10);
  name += static_cast<char>('0' + d.day % 10);
  // Photo 123 of 17 December becomes Dec17123.jpg: the hundreds digit takes the place of the year
  // mark, so the length stays 12.
  if (n >= 100) {
    name += static_cast<char>('0' + n / 100);
  } else {
    // The second modulo brings a negative remainder back into 0 to 4. For 1999, (99 + 3) % 5 is 2,
    // which picks '-'.
    const int mark = ((d.yearsSince1900 + 3) % kYearMarkCycle + kYearMarkCycle) % kYearMarkCycle;
    name += kYearMarks[mark];
  }
  name += static_cast<char>('0' + n / 10 % 10);
  name += static_cast<char>('0' + n % 10);
  name += ".jpg";
  return name;
}

bool NextAcquiredPhotoName(const AcquiredDate& date) {
  IniStore* ini = CurrentAlbumEnvironment().ini;
  const int stamp = AcquiredDateStamp(date);
  int number = 1;
  if (ini) {
    SettingsStore settings(*ini);
    number = settings.readInt(kKeyCurrCamNum, 0);
    // After photo 999 the settings hold 1000, so even the same day starts over at 1.
    if (number < 1 || number > kLastNumber || settings.readInt(kKeyCurrCamDate, 0) != stamp)
      number = 1;
  }
  const std::string path = Lower(CurrentAlbumEnvironment().programDirectory) + kPhotoFolder +
                           AcquiredPhotoFileName(date, number);
  if (path.size() >= kPathCapacity) return false;
  // The directory is lower case; the name keeps its month's capital.
  std::memcpy(CurrentFileName, path.c_str(), path.size() + 1);
  if (ini) {
    SettingsStore settings(*ini);
    // A number above 1 was kept only because the stored date equals the stamp already.
    if (number == 1) settings.writeInt(kKeyCurrCamDate, stamp);
    settings.writeInt(kKeyCurrCamNum, number + 1);
  }
  return true;
}

bool NextAcquiredPhotoName() { return NextAcquiredPhotoName(TodayForAcquiredPhotos()); }

int AddAcquiredPhoto(Image image) {
  return AddAcquiredPhoto(std::move(image), TodayForAcquiredPhotos());
}

int AddAcquiredPhoto(Image image, const AcquiredDate& date) {
  if (!NextAcquiredPhotoName(date)) return kAcquiredNotAdded;
  AlbumHooks& hooks = CurrentAlbumHooks();
  AlbumState& album = CurrentAlbum();
  hooks.enableWindows(true);
  if (ImageKindOf(image) != ImageKind::Rgb24) {
    Image converted = ConvertToRgb24(image);
    image.reset();
    if (!converted) return kAcquiredNotAdded;
    image = std::move(converted);
  }
  // Asked before saving, so that a photo the album already shows is not overwritten by
  // the new one.
  if (FindAlbumEntry(CurrentFileName)) return kAcquiredNotAdded;
  const int quality = std::clamp(DialogSettings().jpegQuality, kMinQuality, kMaxQuality);
  if (WriteJpeg(image, CurrentFileName, quality, album.window) != kWriteOk)
    return kAcquiredNotAdded;
  // Tested after the save, so the JPEG stays on disk although the full album takes no entry.
  if (album.count >= kAlbumEntryLimit) {
    image.reset();
    ShowWarning(album.window, kAlbumFullText);
    return kAcquiredAlbumFull;
  }
  hooks.enableWindows(false);
  hooks.showProcessing(Text(kProcessingText) +
                       ShortenPath(std::string(CurrentFileName), kProcessingPathBudget));
  BlockHandle entry = MakeAlbumEntry(image);
  image.reset();
  // AppendAlbumEntry frees an entry it refuses, so there is nothing to release here.
  if (!entry || !AppendAlbumEntry(entry)) return kAcquiredNotAdded;
  // With 10 entries the top row becomes 7, showing entries 7 to 9; with three or fewer it stays 0.
  album.scrollRow = std::max(0, album.count - kAlbumVisibleRows);
  hooks.entriesChanged();
  return kAcquiredAdded;
}

}  // namespace quill
