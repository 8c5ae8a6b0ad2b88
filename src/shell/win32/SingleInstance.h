// The single-instance rule: a second start hands its file names to the running instance.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quill {

// Tag of the WM_COPYDATA that carries one file name to the running instance.
constexpr ULONG_PTR kHandOverTag = 0x514F504E;  // "QOPN"
// Tag of the WM_COPYDATA that ends a hand-over: the running instance starts opening the
// names only then, so the second instance never waits for an open in progress.
constexpr ULONG_PTR kHandOverEndTag = 0x514F4544;  // "QOED"

// When another instance runs: brings it forward, hands it the names and returns true
// (the caller then exits with code 0). False when none runs.
bool HandToRunningInstance(const std::vector<std::string>& names);

}  // namespace quill
