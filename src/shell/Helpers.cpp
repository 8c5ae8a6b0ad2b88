/*
 * Wraps the memory, key and message services of CurrentPlatform(), and formats names, numbers and
 * paths. AskYesNo and ShowWarning fetch their text from the string table and show no box when it
 * is missing. QuietMode, IgnoreButton and BatchOpen gate the polling and the file-not-found
 * message, while the untitled counter is the state kept here.
 */
#include "shell/Helpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/ProcessState.h"
#include "shell/StringTable.h"

namespace quill {
namespace {

constexpr const char* kProgramTitle = "Quillora 2.0";
constexpr const char* kWarningTitle = "Warning";
constexpr std::size_t kWarningLimit = 128;
constexpr int kNotEnoughMemory = 2004;
constexpr int kIsNotFound = 119;

int gUntitledCounter = 0;

}  // namespace

BlockHandle AllocBlock(std::size_t bytes) {
  BlockHandle block = nullptr;
  // A size within 10 bytes of the largest size_t would wrap round to a tiny request. Skipping the
  // allocation leaves block null, so such a size ends in the same warning as a failed one.
  if (bytes <= static_cast<std::size_t>(-1) - kBlockSpare)
    block = CurrentPlatform().blocks->allocate(bytes + kBlockSpare);
  if (!block) ShowWarning(nullptr, kNotEnoughMemory);
  return block;
}

void FreeBlock(BlockHandle block) {
  if (block) CurrentPlatform().blocks->release(block);
}

bool PollAbort(AbortSource what) {
  return PollAbort(static_cast<int>(what));
}

bool PollAbort(int what) {
  AbortKeys& keys = *CurrentPlatform().keys;
  if (what == 1) {
    // The key is read even in quiet mode; QuietMode suppresses only the result.
    bool down = keys.escapePressed();
    return down && !QuietMode;
  }
  if (what == 0) {
    bool down = keys.leftButtonPressed();
    return down && !IgnoreButton;
  }
  return false;
}

bool AskYesNo(OwnerWindow owner, int stringId) {
  const char* text = FindText(stringId);
  if (!text) return true;
  Answer a = CurrentPlatform().messages->show(owner, text, kProgramTitle, MessageIcon::Question,
                                              MessageButtons::YesNo);
  return a != Answer::No;
}

void ShowWarning(OwnerWindow owner, int stringId) {
  const char* text = FindText(stringId);
  if (!text) return;
  ShowWarningText(owner, text);
}

void ShowWarningText(OwnerWindow owner, const std::string& text) {
  CurrentPlatform().messages->show(owner, text.substr(0, kWarningLimit), kWarningTitle,
                                   MessageIcon::Warning, MessageButtons::Ok);
}

void ShowFileNotFound(OwnerWindow owner) {
  if (QuietMode || !BatchOpen) return;
  std::string text = "The file:\n";
  text += CurrentFileName;
  text += Text(kIsNotFound);
  // Goes straight to the message box, not through ShowWarningText, so a long path is not cut at
  // 128 characters.
  CurrentPlatform().messages->show(owner, text, kWarningTitle, MessageIcon::Warning,
                                   MessageButtons::Ok);
}

void Beep() { CurrentPlatform().messages->beep(); }

int& UntitledCounter() { return gUntitledCounter; }

void MakeUntitledName(char* buffer, std::size_t size, int stringId) {
  if (size == 0) return;
  std::snprintf(buffer, size, "%s-%02d", Text(stringId).c_str(), gUntitledCounter);
  gUntitledCounter = (gUntitledCounter + 1) % 100;
}

bool IsUntitledName(const char* name) {
  return name && std::strncmp(name, "Untitled-", 9) == 0;
}

std::string FormatDecimal(double value, int digits, char separator) {
  long p = 1;
  for (int i = 0; i < digits; ++i) p *= 10;
  // Truncation toward zero after adding one half, as the fixed-point readouts expect.
  // The product is stored as a double first, so that x87 extended precision on 32-bit
  // builds cannot turn 2.995 x 100 into 299.4999... where double arithmetic gives 299.5.
  volatile double scaled = value * static_cast<double>(p);
  // With one digit, 1.25 scales to 12.5, becomes 13 after the half is added, and prints as "1.3".
  long v = static_cast<long>(scaled + 0.5);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ld", v / p);
  std::string out = buf;
  out += separator;
  for (int i = 0; i < digits; ++i) {
    // Drops the digits already printed before p shrinks, which keeps inner zeros: 1305 with p =
    // 100 prints "13", then 5 / 10 = 0, then 5 / 1 = 5, giving "13.05".
    v %= p;
    p /= 10;
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v / p));
    out += buf;
  }
  return out;
}

std::string ShortenPath(const std::string& path, std::size_t budget) {
  if (path.size() <= budget) return path;
  // The last budget characters start at s, and cutting at the first backslash from there keeps
  // whole path parts. "C:\photos\summer\a.bmp" has 22 characters; a budget of 12 gives s = 10, and
  // the next backslash yields "...\a.bmp".
  std::size_t s = path.size() - budget;
  std::size_t slash = path.find('\\', s);
  if (slash != std::string::npos) return "..." + path.substr(slash);
  // The file name alone is longer than the budget.
  std::size_t last = path.rfind('\\', s);
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  // The subtraction is unsigned, so a budget below 3 must not reach it; such a budget leaves just
  // the dots.
  std::size_t keep = budget >= 3 ? budget - 3 : 0;
  return name.substr(0, keep) + "...";
}

void ShortenPath(char* path, std::size_t budget) {
  std::string out = ShortenPath(std::string(path), budget);
  // The result is never longer than the budget + 3 and never longer than the input
  // for budgets of 3 or more, so it fits where the path was.
  std::size_t room = std::strlen(path);
  // Cutting to the old length keeps the copy and its terminator within the space the original
  // string occupied.
  if (out.size() > room) out.resize(room);
  std::memcpy(path, out.c_str(), out.size() + 1);
}

std::string DirectoryOf(const std::string& modulePath) {
  std::size_t cut = modulePath.find_last_of("\\:");
  if (cut == std::string::npos) return std::string();
  return modulePath.substr(0, cut + 1);
}

// Versions 3.95 and 4.0 count as new, 3.51 does not.
bool IsNewShellVersion(unsigned major, unsigned minor) { return major > 3 || minor >= 95; }

}  // namespace quill
