// `quillora-assets data DIR`: the program directory's data files. The five skins
// ("SLAYOUT.LOG" and the others: 640 by 480, 24-bit BMP), the button-face archive
// "Buttons.ui", the sounds "tick.wav" and "snap.wav", the label sheets "lblspec.ini" and
// the about window's pictures ("quilloraabt.log", "logo.log", "logo1.log", "logo2.log"),
// and the sample photo album ("photos" and "ALBUMS", SampleAlbum.h).
// Every file is read back with the program's own readers (the BMP reader for the skins,
// the face-archive reader for "Buttons.ui") or an independent parser and checked.
#pragma once

#include <string>

namespace assets {

bool WriteDataFiles(const std::string& dir);

}  // namespace assets
