#include "Icons.h"

#include "IcoWriter.h"
#include "Shadow.h"

namespace assets {
namespace {

// The landscape palette.
constexpr Rgba kSkyTop = Rgb8(52, 104, 210);
constexpr Rgba kSkyHorizon = Rgb8(176, 216, 250);
constexpr Rgba kSunCore = Rgb8(255, 248, 190);
constexpr Rgba kSunMid = Rgb8(255, 222, 90);
constexpr Rgba kSunRim = Rgb8(255, 184, 40);
constexpr Rgba kFarHillTop = Rgb8(86, 160, 124);
constexpr Rgba kFarHillFoot = Rgb8(48, 116, 96);
constexpr Rgba kNearHillTop = Rgb8(146, 210, 74);
constexpr Rgba kNearHillFoot = Rgb8(52, 140, 46);
// The print paper: white, a touch cooler at the bottom, with a thin grey edge so the
// prints stand apart on white desktops too.
constexpr Rgba kPaperTop = Rgb8(255, 255, 255);
constexpr Rgba kPaperBottom = Rgb8(230, 234, 242);
constexpr Rgba kPaperEdge = Rgb8(140, 150, 168);
// The quill, in the shell blue.
constexpr Rgba kVaneOuterBase = Rgb8(58, 84, 196);
constexpr Rgba kVaneOuterTip = Rgb8(132, 156, 244);
constexpr Rgba kVaneInnerBase = Rgb8(120, 146, 240);
constexpr Rgba kVaneInnerTip = Rgb8(206, 218, 255);
constexpr Rgba kVaneEdge = Rgb8(34, 50, 128);
constexpr Rgba kNibDark = Rgb8(30, 36, 66);
constexpr Rgba kNibLight = Rgb8(112, 124, 166);

constexpr ShadowStyle kPrintShadow{0.6, 1.4, 1.3, Rgb8(16, 24, 56, 120)};
constexpr ShadowStyle kQuillShadow{0.8, 1.0, 0.9, Rgb8(16, 24, 56, 110)};

// Where things go at one of the curve-drawn sizes, on whole pixels where an edge shows.
struct IconLayout {
  Rect front;      // the front print
  double border;   // its white border
  Rect back;       // the print behind, before its tilt
  double backTilt; // degrees
  double corner;   // paper corner radius
  Point nib, top;  // the quill's point and the tip of its feather
  double vane;     // the feather's half width at its widest
};

IconLayout LayoutFor(int size) {
  if (size >= 48) return {{3, 17, 35, 27}, 3, {6, 5, 31, 24}, -9, 1.2, {32, 46}, {45, 3}, 8};
  return {{2, 11, 24, 18}, 2, {4, 3, 21, 16}, -9, 0.8, {21.5, 31}, {30.5, 2}, 5.5};
}

Point At(const Rect& r, double u, double v) { return {r.x + r.w * u, r.y + r.h * v}; }

Paint PaperPaint(const Rect& paper) {
  return Paint::Linear(At(paper, 0, 0), At(paper, 0, 1), {{0, kPaperTop}, {1, kPaperBottom}});
}

// The landscape of the front print, in fractions of its photo area so that it reads the
// same at every size drawn with curves.
void DrawLandscape(Canvas& canvas, const Rect& photo) {
  Canvas layer(canvas.Width(), canvas.Height());
  layer.FillPath(Path().AddRect(photo),
                 Paint::Linear(At(photo, 0, 0), At(photo, 0, 0.7), {{0, kSkyTop}, {1, kSkyHorizon}}));

  Point sun = At(photo, 0.30, 0.30);
  double r = photo.h * 0.15;
  layer.FillPath(Path().AddCircle(sun, r * 2.4),
                 Paint::Radial(sun, r * 2.4, {{0, WithAlpha(kSunMid, 0.6f)}, {1, WithAlpha(kSunMid, 0)}}));
  layer.FillPath(Path().AddCircle(sun, r),
                 Paint::Radial(sun - Point{r * 0.3, r * 0.3}, r * 1.3,
                               {{0, kSunCore}, {0.5f, kSunMid}, {1, kSunRim}}));

  Path far;
  far.MoveTo(At(photo, -0.02, 0.70))
      .CubicTo(At(photo, 0.20, 0.60), At(photo, 0.40, 0.48), At(photo, 0.64, 0.48))
      .CubicTo(At(photo, 0.82, 0.48), At(photo, 0.94, 0.56), At(photo, 1.02, 0.60))
      .LineTo(At(photo, 1.02, 1.02)).LineTo(At(photo, -0.02, 1.02)).Close();
  layer.FillPath(far, Paint::Linear(At(photo, 0, 0.48), At(photo, 0, 1),
                                    {{0, kFarHillTop}, {1, kFarHillFoot}}));

  Path near;
  near.MoveTo(At(photo, -0.02, 0.64))
      .CubicTo(At(photo, 0.14, 0.58), At(photo, 0.30, 0.60), At(photo, 0.48, 0.72))
      .CubicTo(At(photo, 0.64, 0.82), At(photo, 0.82, 0.84), At(photo, 1.02, 0.80))
      .LineTo(At(photo, 1.02, 1.02)).LineTo(At(photo, -0.02, 1.02)).Close();
  layer.FillPath(near, Paint::Linear(At(photo, 0, 0.6), At(photo, 0, 1),
                                     {{0, kNearHillTop}, {1, kNearHillFoot}}));

  // The sheen of a glossy print across the upper left.
  Path sheen;
  sheen.MoveTo(At(photo, 0, 0)).LineTo(At(photo, 0.7, 0)).LineTo(At(photo, 0, 0.62)).Close();
  layer.FillPath(sheen, Paint::Linear(At(photo, 0, 0), At(photo, 0.35, 0.32),
                                      {{0, Rgb8(255, 255, 255, 100)}, {1, Rgb8(255, 255, 255, 0)}}));

  layer.ClipTo(Rasterize(Path().AddRect(photo), canvas.Width(), canvas.Height()));
  canvas.Draw(layer);
}

// The print behind, tinted in the shell blue: sea under a pale sky.
void DrawBlueScene(Canvas& canvas, const Rect& photo, const Affine& tilt) {
  canvas.FillPath(Path().AddRect(photo).Transformed(tilt),
                  Paint::Linear(At(photo, 0, 0), At(photo, 0, 1),
                                {{0, Shade(kShellBlue, -0.2f)}, {1, Shade(kShellBlue, 0.45f)}})
                      .Transformed(tilt));
  Path sea;
  sea.MoveTo(At(photo, 0, 0.62))
      .CubicTo(At(photo, 0.3, 0.54), At(photo, 0.6, 0.72), At(photo, 1, 0.58))
      .LineTo(At(photo, 1, 1)).LineTo(At(photo, 0, 1)).Close();
  canvas.FillPath(sea.Transformed(tilt), WithAlpha(Shade(kShellBlue, -0.4f), 0.9f));
}

// Paper with its edge and shadow; returns the photo area inside the border.
void DrawPaper(Canvas& canvas, const Rect& paper, double corner, const Affine& tilt) {
  Path outline = Path().AddRoundedRect(paper, corner).Transformed(tilt);
  DrawShadow(canvas, outline, kPrintShadow);
  canvas.FillPath(outline, kPaperEdge);
  canvas.FillPath(Path().AddRoundedRect(paper.Inset(1), corner * 0.5).Transformed(tilt),
                  PaperPaint(paper).Transformed(tilt));
}

// A quill pen: a feather in the shell blue on a dark, sharpened shaft, drawn along the
// line from its point (nib) to the tip of the feather, which bends slightly outwards.
void DrawQuill(Canvas& canvas, Point nib, Point top, double halfWidth) {
  Point axis = top - nib;
  double length = Length(axis);
  Point u = axis * (1 / length);
  // Local frame: x along the quill in pixels from the nib, y across it (negative y is
  // the wide, outer side of the feather).
  Affine frame{u.x, u.y, -u.y, u.x, nib.x, nib.y};
  auto L = [&](double t, double across) { return Point{length * t, across}; };
  const double w = halfWidth;
  const double base = 0.28;   // where the feather starts on the shaft
  const Point tip = L(1.0, w * 0.22);

  Path outer;  // the wide half
  outer.MoveTo(L(base, 0))
      .CubicTo(L(0.36, -w * 1.1), L(0.74, -w * 1.15), tip)
      .CubicTo(L(0.80, -w * 0.1), L(0.55, 0), L(base, 0))
      .Close();
  Path inner;  // the narrow half
  inner.MoveTo(L(base, 0))
      .CubicTo(L(0.55, 0), L(0.80, -w * 0.1), tip)
      .CubicTo(L(0.86, w * 0.72), L(0.50, w * 0.78), L(base, 0))
      .Close();
  Path feather = Path().AddPath(outer).AddPath(inner).Transformed(frame);

  Path shaft;
  shaft.MoveTo(L(0, 0)).LineTo(L(0.10, -w * 0.24)).LineTo(L(base + 0.06, -w * 0.13))
      .LineTo(L(base + 0.06, w * 0.13)).LineTo(L(0.10, w * 0.22)).Close();
  Path shaftOnCanvas = shaft.Transformed(frame);

  DrawShadow(canvas, Path().AddPath(feather).AddPath(shaftOnCanvas), kQuillShadow);

  const int cw = canvas.Width(), ch = canvas.Height();
  Canvas layer(cw, ch);
  layer.FillPath(shaftOnCanvas, Paint::Linear(L(0, -w * 0.2), L(0, w * 0.2),
                                              {{0, kNibLight}, {1, kNibDark}}).Transformed(frame));
  // The edge colour first, then each half inset by drawing it over a slightly smaller copy.
  layer.FillPath(feather, kVaneEdge);
  Affine shrink = frame * Affine::Translate(length * 0.62, 0) * Affine::Scale(0.94, 0.86) *
                  Affine::Translate(-length * 0.62, 0);
  layer.FillPath(outer.Transformed(shrink),
                 Paint::Linear(L(base, -w), L(1.0, -w), {{0, kVaneOuterBase}, {1, kVaneOuterTip}})
                     .Transformed(frame));
  layer.FillPath(inner.Transformed(shrink),
                 Paint::Linear(L(base, w), L(1.0, w), {{0, kVaneInnerBase}, {1, kVaneInnerTip}})
                     .Transformed(frame));
  // Splits between the barbs on the wide side, slanting back towards the shaft.
  for (double t : {0.52, 0.70}) {
    Path split;
    split.MoveTo(L(t, -w * 1.3)).LineTo(L(t - 0.12, -w * 0.3)).LineTo(L(t + 0.035, -w * 1.3)).Close();
    layer.Erase(Rasterize(split.Transformed(frame), cw, ch));
  }
  // The shaft through the feather: a light line thinning towards the tip.
  Path rachis;
  rachis.MoveTo(L(base, -0.5)).LineTo(L(0.95, w * 0.18 - 0.1)).LineTo(L(0.95, w * 0.18 + 0.1))
      .LineTo(L(base, 0.5)).Close();
  layer.FillPath(rachis.Transformed(frame), Rgb8(240, 245, 255, 235));
  canvas.Draw(layer);
}

Canvas DrawLargeIcon(int size) {
  IconLayout l = LayoutFor(size);
  Canvas canvas(size, size);

  Affine tilt = Affine::RotateAbout(l.backTilt, l.back.Centre());
  DrawPaper(canvas, l.back, l.corner, tilt);
  DrawBlueScene(canvas, l.back.Inset(l.border), tilt);

  DrawPaper(canvas, l.front, l.corner, Affine{});
  DrawLandscape(canvas, l.front.Inset(l.border));

  DrawQuill(canvas, l.nib, l.top, l.vane);
  return canvas;
}

// The 16 by 16 icon: the same two prints, straight and on whole pixels, with a landscape
// a few pixel rows high and no quill, so that it stays crisp in a title bar.
Canvas DrawSmallIcon() {
  Canvas canvas(16, 16);
  const ShadowStyle shadow{0.4, 0.7, 0.6, Rgb8(16, 24, 56, 130)};

  Rect back{3, 0, 13, 11};
  DrawShadow(canvas, Path().AddRect(back), shadow);
  canvas.FillPath(Path().AddRect(back), kPaperEdge);
  canvas.FillPath(Path().AddRect(back.Inset(1)), kPaperTop);
  Rect backPhoto = back.Inset(2);
  canvas.FillPath(Path().AddRect(backPhoto),
                  Paint::Linear(At(backPhoto, 0, 0), At(backPhoto, 0, 1),
                                {{0, Shade(kShellBlue, -0.2f)}, {1, Shade(kShellBlue, 0.4f)}}));

  Rect front{0, 4, 13, 12};
  DrawShadow(canvas, Path().AddRect(front), shadow);
  canvas.FillPath(Path().AddRect(front), kPaperEdge);
  canvas.FillPath(Path().AddRect(front.Inset(1)), PaperPaint(front));

  Rect photo = front.Inset(2);  // 9 by 8 pixels, from (2, 6)
  Canvas layer(16, 16);
  layer.FillPath(Path().AddRect(photo),
                 Paint::Linear({0, 6}, {0, 11}, {{0, kSkyTop}, {1, kSkyHorizon}}));
  // The sun as a 3 by 3 pixel disc with a bright core.
  layer.FillPath(Path().AddRect({3, 7, 3, 3}), Rgb8(255, 250, 220), FillRule::NonZero, 0.4f);
  layer.FillPath(Path().AddRect({4, 7, 1, 3}).AddRect({3, 8, 3, 1}), kSunMid);
  layer.SetPixel(4, 8, kSunCore);
  Path far;
  far.MoveTo({2, 11}).LineTo({6, 10}).LineTo({8, 9.6}).LineTo({11, 10.4}).LineTo({11, 14})
      .LineTo({2, 14}).Close();
  layer.FillPath(far, Paint::Linear({0, 10}, {0, 14}, {{0, kFarHillTop}, {1, kFarHillFoot}}));
  Path near;
  near.MoveTo({2, 11.6}).LineTo({4, 11.4}).LineTo({7, 12.3}).LineTo({11, 12.6}).LineTo({11, 14})
      .LineTo({2, 14}).Close();
  layer.FillPath(near, Paint::Linear({0, 11.5}, {0, 14}, {{0, kNearHillTop}, {1, kNearHillFoot}}));
  layer.ClipTo(Rasterize(Path().AddRect(photo), 16, 16));
  canvas.Draw(layer);
  return canvas;
}

}  // namespace

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> kSizes{48, 32, 16};
  return kSizes;
}

Canvas DrawAppIcon(int size) { return size <= 16 ? DrawSmallIcon() : DrawLargeIcon(size); }

bool WriteIcons(const std::string& dir) {
  Rgba8Image i48 = DrawAppIcon(48).ToRgba8();
  Rgba8Image i32 = DrawAppIcon(32).ToRgba8();
  Rgba8Image i16 = DrawAppIcon(16).ToRgba8();
  return WriteIco(dir + "/quillora.ico", {i48, i32, i16}) &&
         WriteIco(dir + "/quillora-small.ico", {i16, i32});
}

}  // namespace assets
