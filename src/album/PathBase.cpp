/*
 * Turns a path stored in an album record into a full one by a switch over its base, keeping no
 * state between calls. CompletePath works on a local string and hands it over only after the
 * length check.
 */
#include "album/PathBase.h"

#include "album/AlbumContainer.h"

namespace quill {
namespace {

constexpr int kDriveLetters = 26;

}  // namespace

bool CompletePath(const std::string& stored, std::uint16_t base,
                  const AlbumEnvironment& environment, std::string* completed) {
  std::string out;
  switch (base) {
    case kPathInProgram:
      out = environment.programDirectory + stored;
      break;
    case kPathOtherDrive: {
      out = stored;
      int offset = environment.driveOffset;
      // An offset outside 0 to 25 would give no letter; offset 3 turns "c:\x" into "d:\x".
      if (offset < 0 || offset >= kDriveLetters) offset = kDefaultDriveOffset;
      if (!out.empty()) out[0] = static_cast<char>('a' + offset);
      break;
    }
    case kPathInContent: {
      out = environment.contentFolder.empty() ? environment.programDirectory
                                              : environment.contentFolder;
      // The backslash is added only when missing, and never to an empty folder.
      if (!out.empty() && out.back() != '\\') out += '\\';
      out += stored;
      break;
    }
    default:
      out = stored;
      break;
  }
  if (out.size() > kAlbumTextLimit) return false;
  *completed = std::move(out);
  return true;
}

std::string ReferencedPath(const std::string& stored, std::uint16_t base,
                           const AlbumEnvironment& environment) {
  return base == kPathInProgram ? environment.programDirectory + stored : stored;
}

}  // namespace quill
