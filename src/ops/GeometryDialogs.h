// The rules of the Rotate and Image Size dialogs and of the rotate commands, apart from
// the windows: angle normalisation, the dial direction of a typed angle, and the linked
// width, height and scale boxes.
#pragma once

#include <cstdint>

namespace quill {

// What the dialogs remember while the program runs (never saved).
struct GeometryDialogMemory {
  int lastRotateAngle = 0;  // the number last accepted by the Rotate dialog
  bool keepAspect = true;   // the Image Size dialog's "Keep Aspect Ratio"
};
GeometryDialogMemory& GeometryDialogs();

// A whole number as an edit box holds it: blanks around an optional sign and at least one
// digit, within the 32-bit range. False for anything else.
bool ParseWholeNumber(const char* text, std::int32_t* value);

// The Rotate dialog's angle: 0 to 359, so 370 becomes 10 and -30 becomes 330.
int NormaliseRotateAngle(std::int32_t angle);

// The angle handed to RotateImage by a rotate command: 158 (left 90) 270, 159 180,
// 160 (right 90) 90, 161 360 minus the dialog's angle. 0 for other commands and for a
// dialog angle of 0 (nothing to do).
int RotateCommandAngle(int command, int dialogAngle);

// A point (dx, dy) from the dial's centre, screen y downwards, in the direction of the
// angle (counted anticlockwise from the right), distance pixels away; the dial reads it
// back as the same angle for a distance of 1000.
struct DialOffset {
  int dx, dy;
};
DialOffset DialPointForAngle(int angle, int distance);

// The boxes of the Image Size dialog and the values it opened with.
struct ImageSizeForm {
  std::int32_t originalWidth = 0, originalHeight = 0;
  int originalResolution = 0;  // dots per inch
  int bits = 24;
  double aspect = 1.0;  // original width / original height
  bool keepAspect = true;
  std::int32_t width = 0, height = 0, widthScale = 100, heightScale = 100;
  int resolution = 0;
};

// The dialog's resolution for a header value: pixels per metre as dots per inch, or 200
// when that gives 0 or less.
int OpeningResolution(std::int32_t pixelsPerMetre);
constexpr int kDefaultResolution = 200;

ImageSizeForm OpenImageSizeForm(std::int32_t width, std::int32_t height, std::int32_t pixelsPerMetre,
                                int bits, bool keepAspect);

enum class SizeBox { Width, Height, WidthScale, HeightScale, Resolution };
// A new number in one box; the linked boxes follow: width and width scale set each other
// (and, with keep-aspect, the height and the height scale), the same for the height.
void SetSizeBox(ImageSizeForm& form, SizeBox box, std::int32_t value);

// "Data Size" in kilobytes: bits x height x width / 8192 + 1.
std::int64_t DataSizeKilobytes(const ImageSizeForm& form);

// OK is accepted when width and height are above 0 (and fit a document record), the
// resolution 0 or more and at least one of the three differs from the opening values.
bool ImageSizeAcceptable(const ImageSizeForm& form);

// The question "Change resolution without creating a new document?" is asked when only
// the resolution changed.
bool ImageSizeAsksResolutionOnly(const ImageSizeForm& form);

}  // namespace quill
