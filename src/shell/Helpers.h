// Small helpers that nearly every part of the program calls: memory with the
// out-of-memory warning, Esc polling, message boxes, untitled names, number and path
// formatting.
#pragma once

#include <cstddef>
#include <string>

#include "shell/Platform.h"

namespace quill {

// Spare bytes every block carries beyond what its content needs.
constexpr std::size_t kBlockSpare = 10;

// A zero-filled movable block of bytes + 10 bytes, or nullptr after the warning
// "There is not enough memory." (once per failed call).
BlockHandle AllocBlock(std::size_t bytes);
void FreeBlock(BlockHandle block);

// What to poll: the Esc key, or the left mouse button.
enum class AbortSource { Button = 0, Escape = 1 };
// True when the user asked to stop: Esc (unless QuietMode) or the left button (unless
// IgnoreButton). Long loops call it once per row or step.
bool PollAbort(AbortSource what);
// The raw variant the loops of the file code use: 1 is Esc, 0 the button, others false.
bool PollAbort(int what);

// Yes/No question titled "Quillora 2.0"; false only when the user answers No (true when
// the string cannot be loaded).
bool AskYesNo(OwnerWindow owner, int stringId);
// Warning titled "Warning" (text cut to 128 characters); nothing when the string is absent.
void ShowWarning(OwnerWindow owner, int stringId);
// Warning with a text built by the caller.
void ShowWarningText(OwnerWindow owner, const std::string& text);
// The "file not found" warning for CurrentFileName, unless QuietMode or !BatchOpen.
void ShowFileNotFound(OwnerWindow owner);
void Beep();

// The untitled name of a base string: "<text>-NN", the counter running 00 to 99 and
// wrapping. Writes at most size - 1 characters.
void MakeUntitledName(char* buffer, std::size_t size, int stringId);
bool IsUntitledName(const char* name);
// The counter, for tests and for documents that reset it.
int& UntitledCounter();

// Fixed-point text of value with digits decimals (1 or 2), with the given separator.
std::string FormatDecimal(double value, int digits, char separator = '.');

// Shortens path in place to budget characters: "...\rest\of\path" or "filena...".
void ShortenPath(char* path, std::size_t budget);
std::string ShortenPath(const std::string& path, std::size_t budget);

// The directory of a module path including its final backslash (cut after the last
// backslash or colon); empty when it has neither.
std::string DirectoryOf(const std::string& modulePath);

// IsNewShell's rule on a Windows version.
bool IsNewShellVersion(unsigned major, unsigned minor);

}  // namespace quill
