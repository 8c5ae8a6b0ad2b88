/*
 * Does the arithmetic behind the Rotate and Image Size dialogs without touching a window. Typed
 * text becomes a checked number, which is then either brought into one turn and converted for the
 * rotate command, or put into a size form whose linked boxes are recalculated. The form keeps its
 * opening values beside the current ones, and the acceptance tests compare the two. The remembered
 * dialog settings are the one state shared between calls.
 */
#include "ops/GeometryDialogs.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "ops/DocumentGeometry.h"
#include "ops/Resample.h"
#include "shell/CommandIds.h"

namespace quill {
namespace {

constexpr int kFullTurn = 360;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// trunc(value + 0.5), held inside the 32-bit range.
std::int32_t RoundBox(double value) {
  const double v = value + 0.5;
  // Written as a negated test so that a NaN is caught here too; converting one to an integer is
  // undefined.
  if (!(v > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (v >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

}  // namespace

GeometryDialogMemory& GeometryDialogs() {
  static GeometryDialogMemory memory;
  return memory;
}

bool ParseWholeNumber(const char* text, std::int32_t* value) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // Steps past the sign whichever it is, and notes a minus.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  std::int64_t n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    n = n * 10 + (*p - '0');
    // Lets through one more than the largest positive value, since 2147483648 is valid after a
    // minus. Testing at each digit also keeps a long number from overflowing n.
    if (n > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return false;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return false;
  if (negative) n = -n;
  if (n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min())
    return false;
  *value = static_cast<std::int32_t>(n);
  return true;
}

int NormaliseRotateAngle(std::int32_t angle) {
  const std::int64_t n = angle;
  if (n >= 0) return static_cast<int>(n % kFullTurn);
  // Keeps the remainder's operand positive, as % on a negative number gives a negative result. For
  // -30, 389 % 360 is 29 and 359 - 29 gives 330; for -360 the result is 0.
  return static_cast<int>(359 - (359 - n) % kFullTurn);
}

int RotateCommandAngle(int command, int dialogAngle) {
  switch (command) {
    case CMD_ROTATE_LEFT: return 270;
    case CMD_ROTATE_180: return 180;
    case CMD_ROTATE_RIGHT: return 90;
    // Turns the dialog's anticlockwise angle into the opposite sense, so 30 becomes 330. Zero is
    // kept apart because the subtraction would give 360.
    case CMD_ROTATE_DEGREES: return dialogAngle == 0 ? 0 : kFullTurn - dialogAngle;
    default: return 0;
  }
}

DialOffset DialPointForAngle(int angle, int distance) {
  const double a = NormaliseRotateAngle(angle) * kRadiansPerDegree;
  // The sine is negated because screen y grows downwards: 90 degrees at distance 1000 gives (0,
  // -1000).
  return {static_cast<int>(std::lround(distance * std::cos(a))),
          static_cast<int>(-std::lround(distance * std::sin(a)))};
}

int OpeningResolution(std::int32_t pixelsPerMetre) {
  const int dpi = PixelsPerMetreToDpi(pixelsPerMetre);
  return dpi > 0 ? dpi : kDefaultResolution;
}

ImageSizeForm OpenImageSizeForm(std::int32_t width, std::int32_t height, std::int32_t pixelsPerMetre,
                                int bits, bool keepAspect) {
  ImageSizeForm f;
  f.originalWidth = f.width = width;
  f.originalHeight = f.height = height;
  f.originalResolution = f.resolution = OpeningResolution(pixelsPerMetre);
  f.bits = bits;
  f.aspect = height > 0 ? double(width) / height : 1.0;
  f.keepAspect = keepAspect;
  f.widthScale = f.heightScale = 100;
  return f;
}

void SetSizeBox(ImageSizeForm& f, SizeBox box, std::int32_t value) {
  // A missing original size counts as 1, so the scale divisions below cannot divide by zero.
  const double w0 = f.originalWidth > 0 ? f.originalWidth : 1;
  const double h0 = f.originalHeight > 0 ? f.originalHeight : 1;
  switch (box) {
    case SizeBox::Width:
    case SizeBox::WidthScale:
      if (box == SizeBox::Width) {
        f.width = value;
        f.widthScale = RoundBox(100.0 * value / w0);
      } else {
        f.widthScale = value;
        f.width = RoundBox(value * w0 * 0.01);
      }
      if (f.keepAspect && f.aspect > 0) {
        // Follows the width already rounded, not the typed scale. From 800 x 600, a width of 400
        // gives scale 50 and height 300.
        f.height = RoundBox(f.width / f.aspect);
        f.heightScale = f.widthScale;
      }
      break;
    case SizeBox::Height:
    case SizeBox::HeightScale:
      if (box == SizeBox::Height) {
        f.height = value;
        f.heightScale = RoundBox(100.0 * value / h0);
      } else {
        f.heightScale = value;
        f.height = RoundBox(value * h0 * 0.01);
      }
      if (f.keepAspect) {
        f.width = RoundBox(f.aspect * f.height);
        f.widthScale = f.heightScale;
      }
      break;
    case SizeBox::Resolution:
      f.resolution = value;
      break;
  }
}

std::int64_t DataSizeKilobytes(const ImageSizeForm& f) {
  // The first factor is widened so the whole product is 64-bit. For 800 x 600 at 24 bits, 11520000
  // / 8192 is 1406, and 1 is added.
  return std::int64_t(f.bits) * f.height * f.width / 8192 + 1;
}

bool ImageSizeAcceptable(const ImageSizeForm& f) {
  if (f.width <= 0 || f.height <= 0 || f.resolution < 0) return false;
  // The new document's record keeps its size in 16-bit fields.
  if (f.width > kMaxDocumentSide || f.height > kMaxDocumentSide) return false;
  return f.width != f.originalWidth || f.height != f.originalHeight ||
         f.resolution != f.originalResolution;
}

bool ImageSizeAsksResolutionOnly(const ImageSizeForm& f) {
  // Relies on ImageSizeAcceptable having passed: with the size unchanged, the resolution must then
  // be what differs.
  return f.width == f.originalWidth && f.height == f.originalHeight;
}

}  // namespace quill
