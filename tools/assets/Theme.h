// The colours of the main window's art, in one place so that the five screens, the
// faces, the counter and the about pictures speak one visual language: a deep indigo
// window, raised control pods, dark wells around the views, and round jewel buttons with
// silver rims whose bodies say what they do (warm for getting photos, green for OK, red
// for cancel and clear, the shell blue for the photo work, steel for the small controls).
#pragma once

#include "Colour.h"

namespace assets {
namespace theme {

// The window background, top to bottom (a vertical gradient only: anything drawn at the
// same height on two screens sees the same colour).
constexpr Rgba kBaseTop = Rgb8(44, 54, 118);
constexpr Rgba kBaseBottom = Rgb8(20, 25, 62);

// Control pods: raised, flat-topped plates that carry the small buttons and sliders. Their
// face is one flat colour, so a button face fits any pod on any screen.
constexpr Rgba kPodFace = Rgb8(50, 62, 134);
constexpr Rgba kPodRim = Rgb8(104, 122, 206);
constexpr Rgba kPodEdge = Rgb8(16, 20, 52);

// Wells: the recessed frames around the page view, the strips and the previews.
constexpr Rgba kWellFloor = Rgb8(10, 13, 34);
constexpr Rgba kWellLip = Rgb8(118, 138, 226);

// Text on the skins.
constexpr Rgba kCaption = Rgb8(214, 222, 250);
constexpr Rgba kCaptionDim = Rgb8(150, 162, 214);
constexpr Rgba kTitle = Rgb8(240, 244, 255);
constexpr Rgba kAccentText = Rgb8(255, 196, 92);
constexpr Rgba kTextShadow = Rgb8(6, 8, 24, 200);

// Button rims and bodies (top and bottom of the body's gradient).
constexpr Rgba kRimLight = Rgb8(236, 240, 252);
constexpr Rgba kRimDark = Rgb8(96, 108, 150);
struct BodyColours {
  Rgba top, bottom;
};
constexpr BodyColours kSteel{Rgb8(128, 146, 214), Rgb8(52, 66, 142)};
constexpr BodyColours kShell{Rgb8(136, 160, 255), Rgb8(58, 82, 206)};
constexpr BodyColours kAmber{Rgb8(255, 204, 96), Rgb8(222, 116, 18)};
constexpr BodyColours kGreen{Rgb8(132, 222, 112), Rgb8(34, 142, 58)};
constexpr BodyColours kRed{Rgb8(255, 132, 116), Rgb8(186, 38, 44)};
constexpr BodyColours kTeal{Rgb8(110, 218, 226), Rgb8(20, 128, 160)};
constexpr BodyColours kViolet{Rgb8(196, 150, 255), Rgb8(108, 56, 200)};
constexpr BodyColours kRose{Rgb8(255, 150, 196), Rgb8(190, 52, 120)};
// The look of a button that cannot be used yet (the empty page's crop, edit, frame, clear).
constexpr BodyColours kIdle{Rgb8(104, 112, 150), Rgb8(58, 64, 98)};

// The glow of a lit button.
constexpr Rgba kGlow = Rgb8(170, 220, 255);

// The copies counter and the text boxes: dark glass with pale blue figures.
constexpr Rgba kDisplayGlass = Rgb8(4, 6, 18);
constexpr Rgba kDisplayInk = Rgb8(150, 226, 255);

}  // namespace theme
}  // namespace assets
