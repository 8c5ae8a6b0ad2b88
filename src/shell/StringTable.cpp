/*
 * Answers text lookups from a constant table built out of StringTable.def. FindText does the
 * search; LoadText and Text build on it and turn an unknown id into empty text.
 */
#include "shell/StringTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quill {
namespace {

struct Entry {
  int id;
  const char* text;
};

constexpr Entry kEntries[] = {
#define QSTR(id, text) {id, text},
#include "shell/StringTable.def"
#undef QSTR
};

// The binary search in FindText depends on this order; comparing with >= also rejects duplicate
// ids.
constexpr bool SortedById() {
  for (std::size_t i = 1; i < std::size(kEntries); ++i)
    if (kEntries[i - 1].id >= kEntries[i].id) return false;
  return true;
}
static_assert(SortedById(), "StringTable.def must list ids in ascending order, each once");

}  // namespace

const char* FindText(int id) {
  auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                             [](const Entry& e, int key) { return e.id < key; });
  // lower_bound stops at the first id not below the one sought, which may be a larger one.
  if (it == std::end(kEntries) || it->id != id) return nullptr;
  return it->text;
}

int LoadText(int id, char* buffer, std::size_t size) {
  if (size == 0) return 0;
  const char* text = FindText(id);
  if (!text) {
    buffer[0] = '\0';
    return 0;
  }
  // One byte is kept for the terminator: with size 4, "Hello" becomes "Hel" and 3 is returned.
  std::size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::string Text(int id) {
  const char* text = FindText(id);
  return text ? std::string(text) : std::string();
}

}  // namespace quill
