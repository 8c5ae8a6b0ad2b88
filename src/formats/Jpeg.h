// JPEG files through libjpeg (release 6b interface): the reader for ".JPG" and the writer
// for save type 6.
#pragma once

#include "formats/ReadResult.h"
#include "image/Image.h"
#include "shell/Platform.h"

namespace quill {

// How CMYK pictures turn into RGB: the settings "BlackGeneration" and "UnderColorRemov".
struct JpegSettings {
  int blackGeneration = 33;     // 0 to 100
  int underColourRemoval = 20;  // 0 to 100
};

// Start-up hands the two settings over once (from StartupSettings); values are clamped to
// 0 to 100. ReadJpeg builds its CMYK tables from what was set last.
void SetJpegSettings(const JpegSettings& settings);
const JpegSettings& CurrentJpegSettings();

// Reads the JPEG file named by CurrentFileName. Gray files give a Gray8 Image (HeaderBytes
// 1064), colour and CMYK files an Rgb24 Image (HeaderBytes 40), with the JFIF density as
// pixels per metre. Never NotThisFormat: a file the library rejects is Unreadable, as is a
// picture too large for memory (after the out-of-memory warning). A file that cannot be
// opened shows the file-not-found warning and gives ReadFailed; so does Esc (silently).
// Damage after decoding began gives the picture decoded so far, the rest black.
ReadResult ReadJpeg(OwnerWindow owner);

// WriteJpeg's result besides kWriteOk (1), kWriteFailed (0, a library or disk error, not
// reported here) and kWriteAborted (2, Esc, or an Image that JPEG cannot hold, reported):
// the file could not be created, already reported.
constexpr int kWriteNotCreated = 3;

// Writes a Gray8 or Rgb24 Image as a baseline JFIF file at quality 1 to 100 (the Save As
// dialog's JPEG quality), with its resolution as dots per inch. Other kinds show the
// indexed-image warning and leave the file untouched.
int WriteJpeg(const Image& image, const char* path, int quality, OwnerWindow owner = nullptr);

}  // namespace quill
