#pragma once
#include <string>

namespace assets {
// Writes strings.rc, quillora.ico, quillora-small.ico, the cursors (placement.cur,
// hand.cur, grab.cur, grabbing.cur), and art.rc with the track pieces and counter
// pictures it names, into dir.
bool WriteResources(const std::string& dir);
// art.rc and its pictures (the cursors come from WriteCursors).
bool WriteArtResources(const std::string& dir);
}
