// quillora-assets: generates the program's resources and data files at build time.
//   quillora-assets resources DIR   string table script, icons, cursors and art.rc for windres
//   quillora-assets data DIR        skins, button faces, sounds and label sheets for the
//                                   program directory, and the sample photo album
//   quillora-assets photos DIR      only the sample photo album: DIR/photos and DIR/ALBUMS
//   quillora-assets preview DIR     PNG previews of everything drawn, for looking at
//   quillora-assets selftest        checks of the drawing library and the file writers
#include <cstdio>
#include <cstring>
#include <string>

#include "DataFiles.h"
#include "Preview.h"
#include "ResourceWriters.h"
#include "SampleAlbum.h"
#include "SelfTest.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "resources") == 0) {
    return assets::WriteResources(argv[2]) ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "data") == 0) {
    return assets::WriteDataFiles(argv[2]) ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "photos") == 0) {
    return assets::WriteSampleAlbum(argv[2]) ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "preview") == 0) {
    return assets::WritePreviews(argv[2]) ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "selftest") == 0) {
    return assets::RunSelfTest() ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: quillora-assets resources DIR\n"
               "       quillora-assets data DIR\n"
               "       quillora-assets photos DIR\n"
               "       quillora-assets preview DIR\n"
               "       quillora-assets selftest\n");
  return 2;
}
