/*
 * Does the integer arithmetic that ties a photo to its window: zoom choice, scroll ranges and the
 * mapping of points and rectangles. The functions keep no state, so the caller passes in the
 * current zoom, sizes and scroll positions and stores what comes back. A zoom command goes through
 * FitToWindowZoom when asked and then through LimitMagnification. ImageCoordinate and
 * ScaledCoordinate convert in opposite directions, for points and rectangles.
 */
#include "image/ViewGeometry.h"

#include <algorithm>

namespace quill {
namespace {

constexpr int kInitialViewDivisor = 321;  // photos up to 320 pixels start at 1:1
constexpr int kInitialCentreX = 10320;    // far outside any parent's client area
constexpr int kInitialCentreY = 10160;
constexpr int kFitMinimumClient = 16;
constexpr int kLineFraction = 10;

// Division rounding towards minus infinity, so points left of or above the Image map
// outside it.
int FloorDiv(int a, int b) {
  // C++ division drops the fraction towards zero, so -1 / 4 gives 0, a pixel inside the Image; the
  // correction makes it -1.
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int ImageCoordinate(int client, int scroll, int zoom) {
  const int v = client + scroll;
  return zoom >= 0 ? FloorDiv(v, zoom + 1) : v * (1 - zoom);
}

int ScaledCoordinate(int v, int zoom) { return zoom >= 0 ? v * (zoom + 1) : v / (1 - zoom); }

}  // namespace

ViewRect Intersect(const ViewRect& a, const ViewRect& b) {
  ViewRect r;
  r.left = std::max(a.left, b.left);
  r.top = std::max(a.top, b.top);
  r.right = std::min(a.right, b.right);
  r.bottom = std::min(a.bottom, b.bottom);
  if (r.empty()) r = ViewRect{};
  return r;
}

int ZoomedLength(int n, int zoom) { return zoom >= 0 ? n * (zoom + 1) : n / (1 - zoom); }

int SourceCoordinate(int zoomed, int zoom) {
  return zoom >= 0 ? zoomed / (zoom + 1) : zoomed * (1 - zoom);
}

LimitedZoom LimitMagnification(int zoom, int width, int height) {
  if (zoom > 0) {
    // With a side of 3000 and zoom 7, 24000 is over the limit; 16384 / 3000 is 5, so the zoom
    // becomes 4 and the side 15000. The wide type keeps the product from overflowing.
    const long long side = std::max(width, height);
    if (side * (zoom + 1) > kMaxZoomedSide) {
      const int limited = side > 0 ? static_cast<int>(kMaxZoomedSide / side) - 1 : 0;
      // A side over 16384 gives -1 here, raised to 0: the magnification falls back to 1:1, not to
      // a reduction.
      return {std::max(limited, 0), true};
    }
  }
  return {zoom, false};
}

int CentredPainterZoom(int zoom, int width, int height) {
  return LimitMagnification(std::min(zoom, kMaxZoomStep), width, height).zoom;
}

InitialView InitialDocumentView(int width, int height) {
  // A 700 x 500 photo gives b = 2, so it is shown at a third in a 233 x 166 window; the divisor
  // 321 keeps both window sides at 320 or less.
  const int b = std::max(width / kInitialViewDivisor, height / kInitialViewDivisor);
  InitialView v;
  v.zoom = -b;
  v.windowWidth = width / (b + 1);
  v.windowHeight = height / (b + 1);
  v.x = kInitialCentreX - v.windowWidth / 2;
  v.y = kInitialCentreY - v.windowHeight / 2;
  return v;
}

int FitToWindowZoom(int width, int height, int currentZoom, const FitClient& client) {
  if (width <= 0 || height <= 0) return currentZoom;
  int cw = client.width, ch = client.height;
  // A bar the current zoom needs takes room the fitted picture will not need.
  if (ZoomedLength(width, currentZoom) > client.width) cw += client.horizontalBarHeight;
  if (ZoomedLength(height, currentZoom) > client.height) ch += client.horizontalBarHeight;
  const int z = std::min(cw / width, ch / height);
  if (z >= 1) return std::min(z - 1, kMaxZoomStep);
  // Keeps the divisors below positive even when the client has shrunk to nothing.
  cw = std::max(cw, kFitMinimumClient);
  ch = std::max(ch, kFitMinimumClient);
  // Taking 1 off first lets an exact fit pass: 800 in 400 gives 799 / 400 = 1, a reduction by 2,
  // where 800 / 400 would reduce by 3. The larger reduction wins, so both sides fit.
  const int byWidth = (width - 1) / cw;
  const int byHeight = (height - 1) / ch;
  return byHeight < byWidth ? -byWidth : -byHeight;
}

ZoomOutcome ZoomForCommand(int command, int currentZoom, int width, int height,
                           const FitClient& client) {
  int zoom = currentZoom;
  if (command >= 200 && command <= 215) {
    zoom = command - 200;
  } else if (command >= 216 && command <= 231) {
    zoom = 216 - command;
  } else if (command == kZoomIn) {
    zoom = std::min(currentZoom + 1, kMaxZoomStep);
  } else if (command == kZoomOut) {
    zoom = currentZoom - 1;
  } else if (command == kFitToWindow) {
    zoom = FitToWindowZoom(width, height, currentZoom, client);
  }
  const LimitedZoom limited = LimitMagnification(zoom, width, height);
  ZoomOutcome out{limited.zoom, limited.limited, limited.zoom != currentZoom};
  if (!out.changed) out.beep = true;
  return out;
}

ScrollBarsNeeded ComputeScrollBars(int zoomedWidth, int zoomedHeight, int clientWidth,
                                   int clientHeight, int horizontalBarHeight,
                                   int verticalBarWidth, bool hundredAs99) {
  ScrollBarsNeeded s;
  int dx = zoomedWidth - clientWidth;
  int dy = zoomedHeight - clientHeight;
  // An overflow of a single pixel brings no bar. Each bar takes room from the other direction: 410
  // x 290 in 400 x 300 with 16-pixel bars is too wide, the horizontal bar then makes dy 6, the
  // vertical one makes dx 26, and the maxima are 25 and 5.
  if (dx > 1) {
    s.horizontal = true;
    dy += horizontalBarHeight;
  }
  if (dy > 1) {
    s.vertical = true;
    dx += verticalBarWidth;
    if (!s.horizontal && dx > 1) {
      s.horizontal = true;
      dy += horizontalBarHeight;
    }
  }
  s.maxX = std::max(dx - 1, 0);
  s.maxY = std::max(dy - 1, 0);
  if (hundredAs99 && s.maxX == 100) s.maxX = 99;
  return s;
}

int RescaledScrollPosition(int position, int oldMax, int newMax) {
  long long p = position;
  // Without an old range there is no ratio, so the position is only limited; the wide type holds
  // the product.
  if (oldMax > 0) p = p * newMax / oldMax;
  return static_cast<int>(std::clamp<long long>(p, 0, std::max(newMax, 0)));
}

int ScrollTarget(int code, int position, int thumb, int extent, int max) {
  const int line = std::max(extent / kLineFraction, 1);
  const int page = std::max(extent, 1);
  int p = position;
  switch (code) {
    case kScrollLineUp: p -= line; break;
    case kScrollLineDown: p += line; break;
    case kScrollPageUp: p -= page; break;
    case kScrollPageDown: p += page; break;
    case kScrollThumbPosition: p = thumb; break;
    case kScrollTop: p = 0; break;
    case kScrollBottom: p = max; break;
    default: return position;
  }
  return std::clamp(p, 0, std::max(max, 0));
}

ImagePoint ClientToImagePoint(int x, int y, int scrollX, int scrollY, int zoom, int width,
                              int height) {
  int ix = ImageCoordinate(x, scrollX, zoom);
  int iy = ImageCoordinate(y, scrollY, zoom);
  const bool inside = ix >= 0 && iy >= 0 && ix < width && iy < height;
  ix = std::clamp(ix, 0, std::max(width - 1, 0));
  iy = std::clamp(iy, 0, std::max(height - 1, 0));
  return {ix, iy, inside};
}

ClientRectResult ImageRectToClientRect(const ViewRect& imageRect, int scrollX, int scrollY,
                                       int zoom, int width, int height) {
  const bool inside = imageRect.left >= 0 && imageRect.top >= 0 && imageRect.right <= width &&
                      imageRect.bottom <= height;
  ViewRect r;
  r.left = ScaledCoordinate(std::max(imageRect.left, 0), zoom) - scrollX;
  r.top = ScaledCoordinate(std::max(imageRect.top, 0), zoom) - scrollY;
  // Columns 10 to 20 at zoom 1, scrolled by 5, give 15 to 36: the right edge is 20 x 2 - 5, plus
  // 1.
  r.right = ScaledCoordinate(std::min(imageRect.right, width), zoom) - scrollX + 1;
  r.bottom = ScaledCoordinate(std::min(imageRect.bottom, height), zoom) - scrollY + 1;
  return {r, inside};
}

}  // namespace quill
