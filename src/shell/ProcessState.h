// The few process-wide values of opening and saving, shared by the shell and the core.
#pragma once

#include <cstddef>

namespace quill {

// Longest path the program keeps, including the terminating zero.
constexpr std::size_t kPathCapacity = 128;

// The path the next open or save acts on.
extern char CurrentFileName[kPathCapacity];
// While set, PollAbort never reports Esc and ShowFileNotFound shows nothing.
extern bool QuietMode;
// Normally set; cleared while a multi-file open runs, which silences ShowFileNotFound.
extern bool BatchOpen;
// Set while a view tracks the mouse itself: PollAbort(0) then ignores the left button.
extern bool IgnoreButton;

// Copies path into CurrentFileName in lower case. Returns false, and leaves the buffer
// unchanged, when the path does not fit: a cut path would name a different file.
bool SetCurrentFileName(const char* path);

}  // namespace quill
