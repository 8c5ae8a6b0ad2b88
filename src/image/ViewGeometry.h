// The arithmetic of a zoomed view: zoom steps and their limits, the initial view of a new
// document, the zoom commands with fit to window, scroll ranges and scroll steps, and the
// mapping between client and Image coordinates.
//
// Zoom step z: 0 is 1:1; z > 0 magnifies by z + 1 (each pixel a (z + 1) x (z + 1) block);
// z < 0 reduces by 1 - z (every (1 - z)-th pixel of every (1 - z)-th row is shown).
#pragma once

namespace quill {

constexpr int kMaxZoomStep = 15;
// A magnification is kept only while both zoomed sides stay within this.
constexpr int kMaxZoomedSide = 16384;

struct ViewRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};
ViewRect Intersect(const ViewRect& a, const ViewRect& b);

// The zoomed size of a length n: n x (z + 1), or n / (1 - z) rounded down.
int ZoomedLength(int n, int zoom);
// The Image column or row under a zoomed coordinate (>= 0): v / (z + 1) or v x (1 - z).
int SourceCoordinate(int zoomed, int zoom);

// A positive zoom whose zoomed picture would exceed 16384 pixels on either side becomes
// 16384 / max(width, height) - 1 (not below 0); limited tells that it was lowered.
struct LimitedZoom {
  int zoom;
  bool limited;
};
LimitedZoom LimitMagnification(int zoom, int width, int height);

// The zoom the painter uses in centred and full-screen mode: at most 15, then limited.
int CentredPainterZoom(int zoom, int width, int height);

// A new document: b = max(width / 321, height / 321), zoom -b, a window of
// width / (b + 1) by height / (b + 1) centred on (10320, 10160) of the parent's client.
struct InitialView {
  int zoom;
  int windowWidth, windowHeight;
  int x, y;
};
InitialView InitialDocumentView(int width, int height);

// The document window's client as fit to window sees it.
struct FitClient {
  int width = 0, height = 0;       // client size now
  int horizontalBarHeight = 0;     // the platform's horizontal scroll-bar height
};
// Fit to window: the largest magnification (at most 15) at which the picture fits the
// client as it would be without the scroll bars the current zoom needs, or else the
// reduction that makes it fit.
int FitToWindowZoom(int width, int height, int currentZoom, const FitClient& client);

// Commands 200 to 234 on a document of width x height at zoom currentZoom.
constexpr int kZoomCommandFirst = 200;
constexpr int kZoomCommandLast = 234;
constexpr int kZoomIn = 232, kZoomOut = 233, kFitToWindow = 234;
struct ZoomOutcome {
  int zoom;      // the new zoom (the current one when nothing changed)
  bool beep;     // the magnification was lowered, or nothing changed
  bool changed;
};
ZoomOutcome ZoomForCommand(int command, int currentZoom, int width, int height,
                           const FitClient& client);

// Scroll bars for a zoomed picture of zoomedWidth x zoomedHeight in a client of
// clientWidth x clientHeight measured without scroll bars.
struct ScrollBarsNeeded {
  bool horizontal = false, vertical = false;
  int maxX = 0, maxY = 0;  // range maxima (minimum 0)
};
ScrollBarsNeeded ComputeScrollBars(int zoomedWidth, int zoomedHeight, int clientWidth,
                                   int clientHeight, int horizontalBarHeight,
                                   int verticalBarWidth, bool hundredAs99 = false);
// An old scroll position carried over to a new range: p x new / old when the old maximum
// was positive, then limited to 0 .. new maximum.
int RescaledScrollPosition(int position, int oldMax, int newMax);

// The platform's scroll codes.
enum ScrollCode : int {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEnd = 8,
};
// The position after a scroll action: line steps of a tenth of the client extent (at
// least 1), page steps of the whole extent, the thumb position, the ends; limited to
// 0 .. max. Thumb tracking and the end of a scroll leave the position where it is.
int ScrollTarget(int code, int position, int thumb, int extent, int max);

// The Image pixel under a client point of a view scrolled to (scrollX, scrollY): inside
// false and the nearest pixel of the Image when the point lies outside it.
struct ImagePoint {
  int x, y;
  bool inside;
};
ImagePoint ClientToImagePoint(int x, int y, int scrollX, int scrollY, int zoom, int width,
                              int height);

// The client rectangle an Image rectangle covers: left and top limited to 0, right and
// bottom to the Image size, scaled, moved by the scroll positions, right and bottom plus
// 1. inside is true only when the rectangle lay wholly inside the Image.
struct ClientRectResult {
  ViewRect rect;
  bool inside;
};
ClientRectResult ImageRectToClientRect(const ViewRect& imageRect, int scrollX, int scrollY,
                                       int zoom, int width, int height);

}  // namespace quill
