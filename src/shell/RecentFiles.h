// The recent-file list: slot 0 holds the directory of the last opened file, slots 1 to 4
// the four most recent paths, newest first.
#pragma once

#include <array>
#include <string>

namespace quill {

class RecentFileList {
 public:
  static constexpr int kSlots = 5;
  static constexpr std::size_t kSlotCapacity = 128;

  // Records an opened file's full path. Returns true when the entries 1 to 4 changed
  // order or content, so that the menu entries must be rebuilt.
  bool add(const std::string& path);
  // Puts the directory part of path into slot 0.
  void rememberDirectory(const std::string& path);

  const std::string& slot(int index) const { return slots_[index]; }
  void setSlot(int index, const std::string& text);
  // The slot a recent-file command opens: command - 113, clamped to 1 to 4.
  static int slotForCommand(int command);

 private:
  std::array<std::string, kSlots> slots_;
};

// The directory part of a path: the characters before the last backslash, or the text
// up to and including a colon met first from the end, or empty.
std::string DirectoryPart(const std::string& path);

}  // namespace quill
