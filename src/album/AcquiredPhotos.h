// Photos that arrive from a scanner or camera while an album is open: their file names in
// the program's "photos" folder, and their filing into the open album.
#pragma once

#include <string>

#include "image/Image.h"

namespace quill {

// A local calendar date as the C library gives it.
struct AcquiredDate {
  int day = 1;               // 1 to 31
  int month = 0;             // 0 to 11
  int yearsSince1900 = 100;
};

// Today's local date.
AcquiredDate TodayForAcquiredPhotos();

// The date stamp kept in "CurrCamDate": day + 100 x (month + 1), so 17 December is 1217.
int AcquiredDateStamp(const AcquiredDate& date);

// The 12-character name of photo number (1 to 999) of the date: the month's three letters,
// the day as two digits, the hundreds digit of the number (from 100 on) or else one of
// "_#-^$" chosen by the year, the tens and units digits, ".jpg". The 7th photo of 17 December
// 1999 is "Dec17-07.jpg".
std::string AcquiredPhotoFileName(const AcquiredDate& date, int number);

// NextAcquiredPhotoName: the running number is "CurrCamNum" of the settings, restarting at
// 1 on a new date ("CurrCamDate") or when it is out of 1 to 999. CurrentFileName becomes
// ProgramDirectory in lower case + "photos\" + the name; then "CurrCamDate" (for number 1)
// and "CurrCamNum" = number + 1 are written. False, with CurrentFileName and the settings
// unchanged, when the path would be longer than 127 characters.
bool NextAcquiredPhotoName();
bool NextAcquiredPhotoName(const AcquiredDate& date);

// AddAcquiredPhoto's results.
enum AcquiredPhotoResult : int {
  kAcquiredNotAdded = 0,  // not saved, already in the album, or no memory for the entry
  kAcquiredAdded = 1,
  kAcquiredAlbumFull = 2,  // saved, but the album has 5000 entries (warning 2558 shown)
};

// Files a photo from the scanner or camera into the open (in-memory) album: names it,
// converts it to 24-bit RGB if needed, saves it as JPEG at the Save As dialog's quality,
// makes its entry and appends it, scrolling the strip so that its last row shows. The
// Image is consumed in every case. A path the album already refers to is neither saved
// over nor added.
int AddAcquiredPhoto(Image image);
int AddAcquiredPhoto(Image image, const AcquiredDate& date);

}  // namespace quill
