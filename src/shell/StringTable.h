// The program's string table, shared by the core and the resource script.
#pragma once

#include <cstddef>
#include <string>

namespace quill {

// The text of a string id, or nullptr when the table has no such id.
const char* FindText(int id);

// LoadText of the shell helpers: copies the text into buffer (cut to size - 1 characters)
// and returns its length; an unknown id gives an empty buffer and 0.
int LoadText(int id, char* buffer, std::size_t size);

// Convenience for callers that format with the text.
std::string Text(int id);

}  // namespace quill
