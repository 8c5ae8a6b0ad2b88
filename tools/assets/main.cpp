// quillora-assets: generates the program's resources and data files at build time.
//   quillora-assets resources DIR   string table script, icons and cursors for windres
#include <cstdio>
#include <cstring>
#include <string>

#include "ResourceWriters.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "resources") == 0) {
    return assets::WriteResources(argv[2]) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: quillora-assets resources DIR\n");
  return 2;
}
