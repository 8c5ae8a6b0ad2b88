// The fixed places of the main window's child windows, boxes and pictures, in client
// coordinates (edges included, like the hot-spot rectangles). The skins are drawn around
// them and the main window places its children with them.
#pragma once

#include "shell/HotSpotMap.h"

namespace quill {

constexpr int kMainWindowWidth = 640;
constexpr int kMainWindowHeight = 480;

// Layout screen: the page view ("viewwnd") and the layout-sample strip ("sampwnd").
constexpr ClientRect kPageViewRect = ClientRect::AtSize(169, 12, 300, 301);
constexpr ClientRect kLayoutStripRect = ClientRect::AtSize(44, 354, 546, 117);

// Layout screen: the two text boxes (white text on black) are the layout regions 4 and 5,
// and the copies counter picture is copied to the top-left corner of region 0.
constexpr ClientRect kLayoutNameBox{43, 322, 158, 341};
constexpr ClientRect kPhotoSizeBox{169, 322, 470, 341};
constexpr int kCopiesCounterWidth = 27;
constexpr int kCopiesCounterHeight = 18;
constexpr ClientRect kCopiesCounterRect =
    ClientRect::AtSize(587, 208, kCopiesCounterWidth, kCopiesCounterHeight);

// Crop, edit and frame screens: the preview window, 290 by 290 pixels.
constexpr ClientRect kTouchUpPreviewRect = ClientRect::AtSize(238, 64, 290, 290);

// Crop, edit and frame screens: the album strip's three cells, top to bottom, and the
// box the album's name is written into (white on black, centred on x = 104): the
// rectangle from (50, 32) to (162, 48) with its right and bottom edges left out.
constexpr int kAlbumCellCount = 3;
constexpr int kAlbumCellSize = 115;
constexpr int kAlbumCellLeft = 48;
constexpr int kAlbumCellTop = 61;
constexpr int kAlbumCellPitch = 127;
constexpr ClientRect AlbumCellRect(int cell) {
  return ClientRect::AtSize(kAlbumCellLeft, kAlbumCellTop + kAlbumCellPitch * cell,
                            kAlbumCellSize, kAlbumCellSize);
}
constexpr ClientRect kAlbumNameBox{50, 32, 161, 47};
constexpr int kAlbumNameCentreX = 104;

}  // namespace quill
