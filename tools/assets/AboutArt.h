// The about window's pictures, in the program directory: its background
// "quilloraabt.log" (460 by 329) and the three faces of its one hot spot, the web-site
// button at (377, 286) to (460, 329): "logo.log", "logo1.log" and "logo2.log" (normal,
// lit, pressed), each the background under the button with the button drawn on it.
#pragma once

#include <string>

#include "Canvas.h"
#include "Widgets.h"

namespace assets {

constexpr int kAboutWidth = 460;
constexpr int kAboutHeight = 329;
constexpr int kAboutButtonX = 377, kAboutButtonY = 286;
constexpr int kAboutButtonWidth = 83, kAboutButtonHeight = 43;

Canvas DrawAboutBackground();
Canvas DrawAboutButton(const Canvas& background, ButtonLook look);

// The four files, each read back with the program's BMP reader.
bool WriteAboutPictures(const std::string& dir);

}  // namespace assets
