#include "Widgets.h"

#include <algorithm>
#include <cmath>

#include "Shadow.h"

namespace assets {
namespace {

constexpr double kWindowHeight = 480;

Paint Vertical(const Rect& r, Rgba top, Rgba bottom) {
  return Paint::Linear({r.x, r.y}, {r.x, r.Bottom()}, {{0, top}, {1, bottom}});
}

Rgba Lighter(Rgba c, float k) { return Shade(c, k); }

Mask Coverage(const Canvas& canvas, const Path& path) {
  return Rasterize(path, canvas.Width(), canvas.Height());
}

}  // namespace

void FillBase(Canvas& canvas, double offsetY) {
  Paint base = Paint::Linear({0, -offsetY}, {0, kWindowHeight - offsetY},
                             {{0, theme::kBaseTop}, {0.55f, Mix(theme::kBaseTop, theme::kBaseBottom, 0.6f)},
                              {1, theme::kBaseBottom}});
  canvas.FillPath(Path().AddRect({0, 0, double(canvas.Width()), double(canvas.Height())}), base);
}

void DrawPod(Canvas& canvas, const Rect& r, double radius) {
  Path outline = Path().AddRoundedRect(r, radius);
  DrawShadow(canvas, outline, ShadowStyle{0, 1.5, 1.6, Rgb8(4, 6, 20, 150)});
  canvas.FillPath(outline, theme::kPodEdge);
  // The rim: light along the top edge fading out towards the bottom.
  canvas.FillPath(Path().AddRoundedRect(r.Inset(0.6), radius - 0.6),
                  Vertical(r, theme::kPodRim, Mix(theme::kPodRim, theme::kPodFace, 0.85f)));
  canvas.FillPath(Path().AddRoundedRect(r.Inset(1.6), radius - 1.6), theme::kPodFace);
}

void DrawWell(Canvas& canvas, const Rect& hole, double lip, double radius) {
  Rect outer = hole.Inset(-lip);
  // The lip: a bevel lit from above (dark at the top, light at the bottom edge, as a hole
  // in the surface looks), around a dark floor.
  Path lipPath = Path().AddRoundedRect(outer, radius);
  canvas.FillPath(lipPath, Vertical(outer, Rgb8(6, 8, 24), WithAlpha(theme::kWellLip, 0.9f)));
  canvas.FillPath(Path().AddRoundedRect(outer.Inset(1), std::max(0.5, radius - 1)),
                  Vertical(outer, Rgb8(8, 10, 28), Rgb8(34, 42, 96)));
  canvas.FillPath(Path().AddRect(hole.Inset(-1)), theme::kWellFloor);
  // A soft inner shadow along the top and left of the opening.
  Canvas shade(canvas.Width(), canvas.Height());
  Path frame = Path().AddRect(hole.Inset(-lip)).AddRect(hole.Offset(1.5, 2).Inset(-0.5));
  shade.FillPath(frame, Rgb8(0, 0, 0, 170), FillRule::EvenOdd);
  Mask clip = Coverage(canvas, Path().AddRoundedRect(outer.Inset(1), std::max(0.5, radius - 1)));
  Mask blurred = shade.Alpha().Blurred(1.2);
  blurred.Intersect(clip);
  canvas.Fill(blurred, Rgb8(0, 0, 8), 0.55f);
  canvas.FillPath(Path().AddRect(hole), theme::kWellFloor);
}

void DrawDisplayBox(Canvas& canvas, const Rect& box) {
  Rect bezel = box.Inset(-2);
  canvas.FillPath(Path().AddRoundedRect(bezel, 2.5), Vertical(bezel, Rgb8(6, 8, 22), Rgb8(120, 140, 220)));
  canvas.FillPath(Path().AddRect(box.Inset(-1)), Rgb8(2, 3, 10));
  canvas.FillPath(Path().AddRect(box), Rgb8(0, 0, 0));
}

bool DrawCaption(Canvas& canvas, const std::string& text, double x, double baseline,
                 const TextStyle& style, Rgba colour, Align align) {
  if (!CanRender(text)) return DrawText(canvas, text, style, x, baseline, colour, align);
  double left = AlignedLeft(text, style, x, align);
  Mask ink = TextMask(canvas.Width(), canvas.Height(), text, style, left, baseline);
  canvas.Fill(ink.Shifted(0, 1).Blurred(0.7), theme::kTextShadow);
  canvas.Fill(ink, colour);
  return true;
}

void DrawRoundButton(Canvas& canvas, const RoundButton& b, ButtonLook look) {
  const int w = canvas.Width(), h = canvas.Height();
  const Point c = b.centre;
  const double R = b.radius;
  const double rim = std::max(1.6, R * 0.11);
  const double r = R - rim;
  const bool pressed = look == ButtonLook::Pressed;
  const bool lit = look == ButtonLook::Lit;
  const bool idle = look == ButtonLook::Idle;

  // Glow around a lit button (a ring fading out before the edge of the face, so it is
  // never cut off), shadow under a raised one.
  Path disc = Path().AddCircle(c, R);
  if (lit) {
    double reach = std::max(1.0, b.glowReach);
    double outer = R + reach;
    float inner = static_cast<float>((R - 1) / outer);
    canvas.FillPath(Path().AddCircle(c, outer),
                    Paint::Radial(c, outer, {{0, WithAlpha(theme::kGlow, 0.95f)}, {inner, WithAlpha(theme::kGlow, 0.95f)},
                                             {(inner + 1) / 2, WithAlpha(theme::kGlow, 0.35f)},
                                             {1, WithAlpha(theme::kGlow, 0)}}));
  } else {
    DrawShadow(canvas, disc, ShadowStyle{0, pressed ? 0.4 : 1.2, pressed ? 0.6 : std::min(1.1, b.glowReach * 0.5),
                                         Rgb8(2, 4, 16, pressed ? 120 : 170)});
  }

  // The silver rim, lit from above; turned over when the button is pushed in.
  Rgba rimTop = pressed ? theme::kRimDark : theme::kRimLight;
  Rgba rimBottom = pressed ? theme::kRimLight : theme::kRimDark;
  if (lit) rimTop = Rgb8(255, 255, 255), rimBottom = Lighter(rimBottom, 0.25f);
  if (idle) rimTop = Rgb8(150, 156, 180), rimBottom = Rgb8(70, 76, 104);
  Rect box{c.x - R, c.y - R, 2 * R, 2 * R};
  canvas.FillPath(disc, Vertical(box, rimTop, rimBottom));

  // The body.
  theme::BodyColours body = idle ? theme::kIdle : b.body;
  Rgba top = body.top, bottom = body.bottom;
  // Lit: brighter but as saturated (the bottom takes on the top's colour); pressed: the
  // body in shadow, darkest at the top where the rim overhangs it.
  if (lit) top = Lighter(top, 0.12f), bottom = Mix(bottom, Lighter(body.top, 0.05f), 0.45f);
  if (pressed) top = Shade(top, -0.34f), bottom = Shade(bottom, -0.08f);
  Path inner = Path().AddCircle(c, r);
  Rect ibox{c.x - r, c.y - r, 2 * r, 2 * r};
  canvas.FillPath(inner, Vertical(ibox, top, bottom));
  Mask innerMask = Coverage(canvas, inner);

  // Light coming back up from below, and for a pushed button a shadow along the top.
  {
    Canvas layer(w, h);
    layer.FillPath(Path().AddCircle({c.x, c.y + r * 0.55}, r * 0.8),
                   Paint::Radial({c.x, c.y + r * 0.9}, r * 0.9,
                                 {{0, WithAlpha(Lighter(bottom, 0.5f), pressed ? 0.25f : 0.55f)},
                                  {1, WithAlpha(bottom, 0)}}));
    layer.ClipTo(innerMask);
    canvas.Draw(layer);
  }
  if (pressed) {
    Mask band = innerMask;
    band.Subtract(Coverage(canvas, Path().AddCircle({c.x, c.y + r * 0.22}, r)));
    band = band.Blurred(std::max(0.8, r * 0.08));
    band.Intersect(innerMask);
    canvas.Fill(band, Rgb8(0, 0, 10), 0.7f);
  }

  // The icon, with a shadow that sets it into the glass; pushed, it sinks by a pixel.
  if (b.icon) {
    Point ic{c.x, c.y + b.iconDy + (pressed ? 1.0 : 0.0)};
    Mask icon = b.icon(w, h, ic, b.iconSize);
    Mask shade = icon.Shifted(0, 1).Blurred(0.6);
    shade.Intersect(innerMask);
    canvas.Fill(shade, Rgb8(0, 0, 20), idle ? 0.25f : 0.55f);
    if (lit) canvas.Fill(icon.Blurred(1.0), Rgb8(255, 255, 255), 0.45f);
    canvas.Fill(icon, idle ? Rgb8(188, 192, 210) : Rgb8(255, 255, 255), idle ? 0.55f : 1.0f);
  }

  // The gloss over the upper half.
  {
    Canvas gloss(w, h);
    Point gc{c.x, c.y - r * 0.42};
    Path cap = Path().AddEllipse(gc, r * 0.8, r * 0.52);
    float strength = pressed ? 0.18f : (lit ? 0.6f : 0.48f);
    if (idle) strength = 0.22f;
    gloss.FillPath(cap, Paint::Linear({gc.x, gc.y - r * 0.52}, {gc.x, gc.y + r * 0.52},
                                      {{0, Rgb8(255, 255, 255, int(255 * strength))},
                                       {1, Rgb8(255, 255, 255, 0)}}));
    gloss.ClipTo(innerMask);
    canvas.Draw(gloss);
  }
}

void DrawPillButton(Canvas& canvas, const Rect& r, const theme::BodyColours& b,
                    const IconFn& content, ButtonLook look) {
  const int w = canvas.Width(), h = canvas.Height();
  const bool pressed = look == ButtonLook::Pressed, lit = look == ButtonLook::Lit;
  const double radius = r.h / 2, rim = 1.8;
  Path outline = Path().AddRoundedRect(r, radius);
  if (lit) {
    canvas.Fill(Coverage(canvas, Path().AddRoundedRect(r.Inset(-0.8), radius + 0.8)).Blurred(1.2), theme::kGlow, 0.9f);
  } else {
    DrawShadow(canvas, outline, ShadowStyle{0, pressed ? 0.4 : 1.2, 1.0, Rgb8(2, 4, 16, pressed ? 120 : 170)});
  }
  canvas.FillPath(outline, Vertical(r, pressed ? theme::kRimDark : (lit ? Rgb8(255, 255, 255) : theme::kRimLight),
                                    pressed ? theme::kRimLight : theme::kRimDark));
  Rect in = r.Inset(rim);
  Rgba top = b.top, bottom = b.bottom;
  if (lit) top = Lighter(top, 0.12f), bottom = Mix(bottom, Lighter(b.top, 0.05f), 0.45f);
  if (pressed) top = Shade(top, -0.34f), bottom = Shade(bottom, -0.08f);
  Path body = Path().AddRoundedRect(in, radius - rim);
  canvas.FillPath(body, Vertical(in, top, bottom));
  Mask bodyMask = Coverage(canvas, body);
  if (content) {
    Mask ink = content(w, h, {r.Centre().x, r.Centre().y + (pressed ? 1.0 : 0.0)}, r.h);
    Mask shade = ink.Shifted(0, 1).Blurred(0.6);
    shade.Intersect(bodyMask);
    canvas.Fill(shade, Rgb8(0, 0, 20), 0.55f);
    canvas.Fill(ink, Rgb8(255, 255, 255));
  }
  Canvas gloss(w, h);
  Rect cap{in.x + 3, in.y + 1, in.w - 6, in.h * 0.48};
  gloss.FillPath(Path().AddRoundedRect(cap, cap.h / 2),
                 Paint::Linear({0, cap.y}, {0, cap.Bottom()},
                               {{0, Rgb8(255, 255, 255, pressed ? 40 : (lit ? 150 : 120))}, {1, Rgb8(255, 255, 255, 0)}}));
  gloss.ClipTo(bodyMask);
  canvas.Draw(gloss);
}

// The groove's ends are only slightly rounded: with 2 pixels of overrun a round end would
// reach into the track (which must look the same all along) or into the arrow buttons
// just past its ends.
constexpr double kGrooveEnd = 1;

void DrawHorizontalGroove(Canvas& canvas, const Rect& track, double overrun) {
  double cy = track.y + 16;  // centred in the 32 rows the track piece repaints
  Rect groove{track.x - overrun, cy - kGrooveWidth / 2, track.w + 2 * overrun, kGrooveWidth};
  canvas.FillPath(Path().AddRoundedRect(groove.Inset(-1), kGrooveEnd + 1),
                  Vertical(groove.Inset(-1), Rgb8(10, 12, 34), WithAlpha(theme::kPodRim, 0.9f)));
  canvas.FillPath(Path().AddRoundedRect(groove, kGrooveEnd), Vertical(groove, Rgb8(6, 8, 22), Rgb8(30, 38, 84)));
}

void DrawVerticalGroove(Canvas& canvas, const Rect& track, double overrun) {
  double cx = track.x + 16;
  Rect groove{cx - kGrooveWidth / 2, track.y - overrun, kGrooveWidth, track.h + 2 * overrun};
  Rect lip = groove.Inset(-1);
  canvas.FillPath(Path().AddRoundedRect(lip, kGrooveEnd + 1),
                  Paint::Linear({lip.x, 0}, {lip.Right(), 0},
                                {{0, Rgb8(10, 12, 34)}, {1, WithAlpha(theme::kPodRim, 0.9f)}}));
  canvas.FillPath(Path().AddRoundedRect(groove, kGrooveEnd),
                  Paint::Linear({groove.x, 0}, {groove.Right(), 0}, {{0, Rgb8(6, 8, 22)}, {1, Rgb8(30, 38, 84)}}));
}

void DrawThumb(Canvas& canvas, const Rect& face, bool horizontal, ButtonLook look) {
  // The knob fills 32 by 32 pixels of the face; the 33rd row or column stays track.
  Rect area{face.x, face.y, 32, 32};
  Rect knob = horizontal ? Rect{area.x + 3, area.y + 5, 26, 22} : Rect{area.x + 5, area.y + 3, 22, 26};
  const bool pressed = look == ButtonLook::Pressed, lit = look == ButtonLook::Lit;
  Path shape = Path().AddRoundedRect(knob, 6);
  if (lit) {
    canvas.Fill(Coverage(canvas, Path().AddRoundedRect(knob.Inset(-0.5), 6.5)).Blurred(1.3), theme::kGlow, 0.9f);
  } else {
    DrawShadow(canvas, shape, ShadowStyle{0, pressed ? 0.4 : 1.0, 1.0, Rgb8(0, 2, 14, 180)});
  }
  Rgba rimTop = pressed ? theme::kRimDark : theme::kRimLight, rimBottom = pressed ? theme::kRimLight : theme::kRimDark;
  if (lit) rimTop = Rgb8(255, 255, 255);
  canvas.FillPath(shape, Vertical(knob, rimTop, rimBottom));
  Rect top = knob.Inset(1.4);
  Rgba a = Rgb8(226, 232, 248), z = Rgb8(150, 162, 200);
  if (lit) a = Rgb8(246, 250, 255), z = Rgb8(182, 198, 240);
  if (pressed) a = Rgb8(150, 160, 196), z = Rgb8(196, 204, 230);
  canvas.FillPath(Path().AddRoundedRect(top, 4.8), Vertical(top, a, z));
  // Three grip ridges across the direction of travel.
  Point c = knob.Centre();
  for (int k = -1; k <= 1; ++k) {
    Rect ridge = horizontal ? Rect{std::round(c.x) + 4.0 * k - 1, c.y - 5, 1, 10}
                            : Rect{c.x - 5, std::round(c.y) + 4.0 * k - 1, 10, 1};
    canvas.FillPath(Path().AddRect(ridge), Rgb8(80, 92, 140, 220));
    canvas.FillPath(Path().AddRect(ridge.Offset(horizontal ? 1 : 0, horizontal ? 0 : 1)), Rgb8(255, 255, 255, 200));
  }
}

}  // namespace assets
