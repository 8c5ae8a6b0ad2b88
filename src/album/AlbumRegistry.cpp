/*
 * Serves album names, paths and current indexes from the settings file. The lists of the four
 * kinds are loaded together on the first lookup that finds a settings file, then answered from
 * memory until ResetAlbumRegistry. The current index is not cached: it goes to the settings file
 * on each call. Lookups funnel through Line, which turns a bad index into null.
 */
#include "album/AlbumRegistry.h"

#include <array>
#include <vector>

#include "album/AlbumEnvironment.h"
#include "album/AlbumContainer.h"
#include "shell/Settings.h"

namespace quill {
namespace {

constexpr const char* kSectionNames[kAlbumKinds] = {"ALBUMS", "CRPALBUM", "EDALBUM",
                                                    "FRMALBUM"};

struct Registry {
  std::array<std::vector<std::string>, kAlbumKinds> lines;
  bool loaded = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

const std::vector<std::string>& Lines(int kind) {
  Registry& registry = TheRegistry();
  // Without a settings file there is nothing to read yet; the lists are read once one is
  // installed.
  IniStore* ini = CurrentAlbumEnvironment().ini;
  if (!registry.loaded && ini) {
    for (int slot = 0; slot < kAlbumKinds; ++slot) {
      std::vector<std::string>& kept = registry.lines[slot];
      kept.clear();
      for (const std::string& line : ini->readSection(kSectionNames[slot])) {
        // An empty line ends the list instead of being skipped, so entries behind it are not
        // loaded.
        if (line.empty() || kept.size() >= kRegistryAlbumLimit) break;
        kept.push_back(line.substr(0, kRegistryLineLimit));
      }
    }
    // Set even if the sections were empty, so an empty registry is not read again on each call.
    registry.loaded = true;
  }
  return registry.lines[AlbumSlot(kind)];
}

// The pointer refers into the loaded lists and is valid only until ResetAlbumRegistry clears them.
const std::string* Line(int kind, int index) {
  const std::vector<std::string>& lines = Lines(kind);
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return nullptr;
  return &lines[index];
}

}  // namespace

int AlbumSlot(int kind) { return kind >= kPhotoAlbum && kind <= kFrameAlbum ? kind - 1 : 0; }

const char* AlbumSectionName(int kind) { return kSectionNames[AlbumSlot(kind)]; }

int AlbumCount(int kind) { return static_cast<int>(Lines(kind).size()); }

// "album1.abm=Trips" gives "album1.abm"; a line without "=" is taken whole, because find then
// returns npos.
bool AlbumFileName(int kind, int index, std::string* name) {
  name->clear();
  const std::string* line = Line(kind, index);
  if (!line) return false;
  *name = line->substr(0, line->find('='));
  return true;
}

// Splits at the first "=", so "album1.abm=A=B" gives "A=B".
bool AlbumDisplayName(int kind, int index, std::string* name) {
  name->clear();
  const std::string* line = Line(kind, index);
  if (!line) return false;
  const std::size_t equals = line->find('=');
  if (equals != std::string::npos) *name = line->substr(equals + 1);
  return true;
}

bool AlbumPath(int kind, int index, std::string* path) {
  path->clear();
  std::string file;
  if (!AlbumFileName(kind, index, &file)) return false;
  std::string full = CurrentAlbumEnvironment().programDirectory + AlbumSectionName(kind) + "\\" + file;
  // The limit is what a container text field holds: 127 characters pass, 128 are refused.
  if (full.size() > kAlbumTextLimit) return false;
  *path = std::move(full);
  return true;
}

// The index is not compared with AlbumCount; one past the list comes back as stored, and the name
// and path lookups then return false for it.
int CurrentAlbumIndex(int kind) {
  IniStore* ini = CurrentAlbumEnvironment().ini;
  if (!ini) return 0;
  const int index = ini->readInt(kCurrentAlbumSection, AlbumSectionName(kind), 0);
  return index < 0 ? 0 : index;
}

bool SetCurrentAlbumIndex(int kind, int index) {
  IniStore* ini = CurrentAlbumEnvironment().ini;
  if (!ini) return false;
  return ini->writeString(kCurrentAlbumSection, AlbumSectionName(kind), std::to_string(index));
}

void ResetAlbumRegistry() {
  Registry& registry = TheRegistry();
  for (auto& lines : registry.lines) lines.clear();
  registry.loaded = false;
}

}  // namespace quill
