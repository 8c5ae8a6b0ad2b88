/*
 * Runs the four resource writers in order, stopping at the first failure, so later ones are
 * skipped.
 */
#include "ResourceWriters.h"

#include "Cursors.h"
#include "Icons.h"

namespace assets {
bool WriteStringsRc(const std::string& path);

bool WriteResources(const std::string& dir) {
  return WriteStringsRc(dir + "/strings.rc") && WriteIcons(dir) && WriteCursors(dir) &&
         WriteArtResources(dir);
}
}  // namespace assets
