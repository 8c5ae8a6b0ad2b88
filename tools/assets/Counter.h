// The copies counter: one 27 by 18 picture per count, bitmap resources 9300 to 9399 (9399
// shows 99, the most copies there can be). Pale figures on dark glass, like the text
// boxes beside the page.
#pragma once

#include "Canvas.h"

namespace assets {

constexpr int kCounterFirst = 9300;
constexpr int kCounterLast = 9399;

// The picture for a count of 0 to 99.
Canvas DrawCounter(int copies);

}  // namespace assets
