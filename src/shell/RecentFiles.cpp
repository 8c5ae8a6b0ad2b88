/*
 * Keeps recent paths in a fixed array: adding one moves it to slot 1 and shifts others down, while
 * its directory goes to slot 0.
 */
#include "shell/RecentFiles.h"

namespace quill {

std::string DirectoryPart(const std::string& path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    if (path[i] == '\\') return path.substr(0, i);
    if (path[i] == ':') return path.substr(0, i + 1);
  }
  return std::string();
}

void RecentFileList::setSlot(int index, const std::string& text) {
  slots_[index] = text.substr(0, kSlotCapacity - 1);
}

void RecentFileList::rememberDirectory(const std::string& path) {
  setSlot(0, DirectoryPart(path));
}

bool RecentFileList::add(const std::string& rawPath) {
  // Cut first, so that an overlong path still matches its equally cut entry.
  std::string path = rawPath.substr(0, kSlotCapacity - 1);
  rememberDirectory(path);
  int found = 0;
  for (int k = 1; k < kSlots; ++k)
    if (slots_[k] == path) {
      found = k;
      break;
    }
  // Slot 0 has already been updated even when this returns false.
  if (found == 1) return false;
  // With A, B, C, D, adding C ends the shift at slot 3 and gives C, A, B, D; a new E pushes D out.
  int last = found ? found : kSlots - 1;  // the slot that is overwritten by the shift
  for (int k = last; k > 1; --k) slots_[k] = slots_[k - 1];
  slots_[1] = path;
  return true;
}

int RecentFileList::slotForCommand(int command) {
  int slot = command - 113;
  if (slot < 1) slot = 1;
  if (slot > 4) slot = 4;
  return slot;
}

}  // namespace quill
