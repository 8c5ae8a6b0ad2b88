// The screens of the main window. Each screen has its own skin picture and its own range
// of hot spots; value 1 is reserved and never shown.
#pragma once

namespace quill {

enum class ScreenState : int {
  Layout = 0,
  Reserved = 1,
  Crop = 2,
  Edit = 3,
  Frame = 4,
};

}  // namespace quill
