// The sample photographs of the album a new user finds: landscapes drawn procedurally at a
// camera's size, each with the caption its album entry carries.
#pragma once

#include <vector>

#include "PhotoKit.h"

namespace assets {

struct SamplePhoto {
  const char* fileName;     // in the program directory's "photos" folder
  const char* description;  // the album entry's description (the slide show's caption)
  int width;
  int height;
  Photo (*draw)(int width, int height);
};

// In album order.
const std::vector<SamplePhoto>& SamplePhotos();

}  // namespace assets
