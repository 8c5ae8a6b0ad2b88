// PathBase: how the path stored in an album record is completed when the album is read.
#pragma once

#include <cstdint>
#include <string>

#include "album/AlbumEnvironment.h"

namespace quill {

enum PathBase : std::uint16_t {
  kPathComplete = 0,     // the path is complete; the only base the program writes
  kPathInProgram = 1,    // relative to ProgramDirectory
  kPathOtherDrive = 2,   // complete, but its drive letter becomes "a" + the drive offset
  kPathInContent = 3,    // relative to the content folder (ProgramDirectory by default)
};

// The completed path of a stored path and its base; other base values leave the path as it
// is. False, with *completed untouched, when the result would be longer than the 127
// characters a record holds: a cut path would name another file.
bool CompletePath(const std::string& stored, std::uint16_t base,
                  const AlbumEnvironment& environment, std::string* completed);

// The path an entry refers to, for comparisons: ProgramDirectory in front for base 1,
// as stored otherwise (loading has completed the other bases already). No length limit.
std::string ReferencedPath(const std::string& stored, std::uint16_t base,
                           const AlbumEnvironment& environment);

}  // namespace quill
