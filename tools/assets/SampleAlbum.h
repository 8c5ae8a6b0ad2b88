// The sample photo album the program ships, so that a new user finds photos in the album
// lists, the slide show and "Add To Album":
//   DIR/photos/<name>.jpg     the sample photos (SamplePhotos.h), through the program's
//                             JPEG writer
//   DIR/ALBUMS/album1.abm     a photo album with one entry per photo, made with the album
//                             code; paths "photos\<name>.jpg" of path base 1, completed
//                             with the install directory when the program loads it
//   DIR/ALBUMS/albums.lst     "album1.abm=Sample Photos": the album list line the
//                             installer writes into section "ALBUMS" of QUILLORA.INI
// Every photo is read back with the program's JPEG reader and the album with LoadAlbum.
#pragma once

#include <future>
#include <string>
#include <vector>

#include "PhotoKit.h"

namespace assets {

// The album's file, its display name in the album list, and its description.
constexpr const char* kSampleAlbumFile = "album1.abm";
constexpr const char* kSampleAlbumName = "Sample Photos";

// Draws the photos (SamplePhotos.h, in album order), several at a time.
std::vector<Photo> DrawSamplePhotos();
// The same in the background, so that the data command makes its other files meanwhile:
// drawing touches nothing but the photos themselves.
std::future<std::vector<Photo>> StartDrawingSamplePhotos();

// Writes the photos, the album and its list into dir; the photos drawn here or handed over.
bool WriteSampleAlbum(const std::string& dir);
bool WriteSampleAlbum(const std::string& dir, const std::vector<Photo>& photos);

}  // namespace assets
