/*
 * Builds functions that draw button icons as coverage masks, without any colour of their own.
 * MakeIcon captures only the kind; the size, centre and canvas dimensions arrive when the returned
 * function is called, and a Box then maps unit coordinates to pixels. Every helper mask covers the
 * whole w by h canvas, so masks can be combined pixel for pixel with Unite, Subtract and
 * Intersect. The order of those steps matters: a gap has to be cut before the shape that sits in
 * it is added. WithWord wraps such a function and stacks a text mask beneath its icon.
 */
#include "ButtonIcons.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

// Icons are designed in a unit box from -1 to 1 on both axes (y down) and mapped onto the
// pixel box; stroke widths are in the same units.
struct Box {
  Point c;
  double half;
  // With the centre at (20, 20) and a half size of 10, P(0.5, -1) is (25, 10).
  Point P(double x, double y) const { return {c.x + x * half, c.y + y * half}; }
  // Lengths are only scaled, never shifted by the centre, so radii and stroke widths go through
  // here and positions through P.
  double L(double units) const { return units * half; }
  Rect R(double x0, double y0, double x1, double y1) const {
    Point a = P(x0, y0), b = P(x1, y1);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
};

// Takes a path already in pixels; the mask has the size of the canvas rather than of the icon.
Mask Fill(int w, int h, const Path& path, FillRule rule = FillRule::NonZero) {
  return Rasterize(path, w, h, rule);
}

// A stroked polyline in unit coordinates, at least a little over one pixel wide.
Path Stroke(const Box& b, std::initializer_list<Point> units, double width, bool closed = false,
            LineCap cap = LineCap::Round, LineJoin join = LineJoin::Round) {
  Path line;
  bool first = true;
  for (Point u : units) {
    Point p = b.P(u.x, u.y);
    if (first) line.MoveTo(p);
    else line.LineTo(p);
    first = false;
  }
  if (closed) line.Close();
  // The floor is in pixels: a width of 0.09 in a box with half size 5 would be 0.45 pixels, too
  // faint to read, and becomes 1.2.
  return StrokePath(line, StrokeStyle{std::max(1.2, b.L(width)), join, cap});
}

// Angles are in degrees and grow clockwise on screen, because y points down. The centre, radius
// and width are in unit coordinates, and the path is started at the arc's first point so that no
// stray line leads into it.
Path ArcStroke(const Box& b, Point centre, double radius, double from, double to, double width) {
  Path arc;
  arc.MoveTo(b.P(centre.x + radius * std::cos(from * 3.14159265358979 / 180),
                 centre.y + radius * std::sin(from * 3.14159265358979 / 180)));
  arc.ArcTo(b.P(centre.x, centre.y), b.L(radius), from, to);
  return StrokePath(arc, StrokeStyle{std::max(1.2, b.L(width)), LineJoin::Round, LineCap::Round});
}

// A solid triangle with softened corners.
Path Triangle(const Box& b, Point p0, Point p1, Point p2, double soften) {
  // The corners are rounded by adding a round-joined stroke along the outline, so the result
  // reaches half of soften beyond the given points: 0.18 at a half size of 10 is a 1.8 pixel
  // stroke, 0.9 of it outside.
  Path tri = Path().AddPolygon({b.P(p0.x, p0.y), b.P(p1.x, p1.y), b.P(p2.x, p2.y)});
  Path line;
  line.MoveTo(b.P(p0.x, p0.y)).LineTo(b.P(p1.x, p1.y)).LineTo(b.P(p2.x, p2.y)).Close();
  return tri.AddPath(StrokePath(line, StrokeStyle{b.L(soften), LineJoin::Round, LineCap::Round}));
}

Mask Cross(int w, int h, const Box& b, double reach, double width) {
  // Both bars go into one path and are filled together with the non-zero rule; even-odd filling
  // would open a hole where they cross.
  return Fill(w, h, Path()
                        .AddPath(Stroke(b, {{-reach, -reach}, {reach, reach}}, width))
                        .AddPath(Stroke(b, {{reach, -reach}, {-reach, reach}}, width)));
}

Mask PlusSign(int w, int h, const Box& b, double reach, double width) {
  // Butt caps end the arms exactly at reach, where round caps would add half the stroke width at
  // each end.
  return Fill(w, h, Path()
                        .AddPath(Stroke(b, {{-reach, 0}, {reach, 0}}, width, false, LineCap::Butt))
                        .AddPath(Stroke(b, {{0, -reach}, {0, reach}}, width, false, LineCap::Butt)));
}

Mask MinusSign(int w, int h, const Box& b, double reach, double width) {
  return Fill(w, h, Stroke(b, {{-reach, 0}, {reach, 0}}, width, false, LineCap::Butt));
}

// A landscape photo: a rounded card with the sky, a sun and two hills cut out of it.
Mask Photo(int w, int h, const Box& b, const Rect& card, double corner) {
  // The card and its corner radius are in pixels here, not in unit coordinates.
  Mask m = Fill(w, h, Path().AddRoundedRect(card, corner));
  // A card 12.8 pixels high gets a border of 1.66 pixels; one of 6.4 would get 0.83 and is raised
  // to 1.2.
  double t = std::max(1.2, card.h * 0.13);  // the print's white border
  Rect inside = card.Inset(t);
  Mask window = Fill(w, h, Path().AddRoundedRect(inside, std::max(0.5, corner - t * 0.5)));
  Path land;
  land.MoveTo({inside.x, inside.Bottom()})
      .LineTo({inside.x + inside.w * 0.34, inside.y + inside.h * 0.38})
      .LineTo({inside.x + inside.w * 0.56, inside.y + inside.h * 0.70})
      .LineTo({inside.x + inside.w * 0.72, inside.y + inside.h * 0.52})
      .LineTo({inside.Right(), inside.y + inside.h * 0.86})
      .LineTo({inside.Right(), inside.Bottom()})
      .Close();
  Mask keep = Fill(w, h, land);
  double sunR = std::max(0.9, inside.h * 0.17);
  keep.Unite(Fill(w, h, Path().AddCircle({inside.x + inside.w * 0.76, inside.y + inside.h * 0.3}, sunR)));
  // The land is drawn with square lower corners, so it is trimmed to the window's rounded ones
  // before it goes back in.
  keep.Intersect(window);
  // The whole window is cut out first and only hills and sun are put back, which leaves the sky as
  // empty space.
  m.Subtract(window);
  m.Unite(keep);
  (void)b;
  return m;
}

Mask Printer(int w, int h, const Box& b, bool withSheet) {
  // Paper feeding in at the top, the body, and the printed sheet coming out in front.
  Mask m = Fill(w, h, Path().AddRoundedRect(b.R(-0.45, -0.9, 0.45, -0.25), b.L(0.06)));
  m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.3, -0.75, 0.3, -0.25))));
  m.Unite(Fill(w, h, Path().AddRect(b.R(-0.3, -0.75, 0.3, -0.2))));
  Mask body = Fill(w, h, Path().AddRoundedRect(b.R(-0.95, -0.38, 0.95, 0.45), b.L(0.2)));
  // This cut has to come before the body is added. The body covers it from -0.38 down, and the
  // strip from -0.44 to -0.38 stays open as a thin line between paper and printer.
  m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.6, -0.44, 0.6, -0.35))));
  m.Unite(body);
  // The status light.
  m.Subtract(Fill(w, h, Path().AddCircle(b.P(0.66, -0.12), b.L(0.09))));
  // The output slot and the sheet in it, with two lines of print cut out.
  m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.66, 0.12, 0.66, 0.24))));
  if (withSheet) {
    Rect sheet = b.R(-0.52, 0.18, 0.52, 0.95);
    // A negative inset grows the rectangle, so a margin of 0.09 is cleared around the sheet before
    // it is drawn. Without it the sheet would merge with the body.
    m.Subtract(Fill(w, h, Path().AddRect(sheet.Inset(-b.L(0.09)))));
    m.Unite(Fill(w, h, Path().AddRect(sheet)));
    m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.34, 0.42, 0.34, 0.52))));
    m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.34, 0.64, 0.14, 0.74))));
  }
  return m;
}

// The centre and the three radii are in pixels, so callers convert them with P and L first.
Mask Gear(int w, int h, Point c, double outer, double inner, double hole, int teeth) {
  Path g;
  const double kPi = 3.14159265358979;
  std::vector<Point> pts;
  for (int i = 0; i < teeth * 4; ++i) {
    // Each tooth takes four points, two on the outer radius and two on the inner. Seven teeth give
    // 28 points about 12.86 degrees apart, and the half step puts the first tooth's outer edge
    // between 6.43 and 19.29 degrees.
    double a = (i + 0.5) * 2 * kPi / (teeth * 4);
    double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  g.AddPolygon(pts);
  Mask m = Fill(w, h, g);
  m.Subtract(Fill(w, h, Path().AddCircle(c, hole)));
  return m;
}

Mask Arrow(int w, int h, const Box& b, double angleDegrees) {
  // Pointing right, then turned: a head and a shaft.
  Affine turn = Affine::RotateAbout(angleDegrees, b.c);
  Path head = Triangle(b, {0.85, 0}, {0.0, -0.72}, {0.0, 0.72}, 0.18);
  // The shaft runs to 0.1, past the head's base at 0, so the two overlap and no seam shows between
  // them.
  Path shaft = Path().AddRoundedRect(b.R(-0.8, -0.26, 0.1, 0.26), b.L(0.1));
  // Head and shaft are turned as one path about the box centre. With y down, 90 degrees points
  // down and 270 points up.
  return Fill(w, h, head.AddPath(shaft).Transformed(turn));
}

Mask Magnifier(int w, int h, const Box& b, bool plus) {
  Point lens = b.P(-0.18, -0.18);
  double r = b.L(0.62);
  Mask m = Fill(w, h, Path().AddCircle(lens, r));
  // The ring is at least 1.3 pixels thick. At a half size of 10 the radii are 6.2 and 4.2; at 5
  // they are 3.1 and 1.8.
  m.Subtract(Fill(w, h, Path().AddCircle(lens, r - std::max(1.3, b.L(0.2)))));
  // The handle starts about 0.71 from the lens centre, outside the ring's 0.62, but its round cap
  // reaches back 0.16 and joins them. It is added after the lens is hollowed, so that cut cannot
  // trim it.
  m.Unite(Fill(w, h, Stroke(b, {{0.32, 0.32}, {0.86, 0.86}}, 0.32)));
  // Moves the origin to the lens but keeps the scale, so the sign's sizes stay in the icon's own
  // units.
  Box inner{lens, b.half};
  m.Unite(plus ? PlusSign(w, h, inner, 0.32, 0.17) : MinusSign(w, h, inner, 0.32, 0.17));
  return m;
}

Mask RotateArrow(int w, int h, const Box& b, bool clockwise) {
  // A three-quarter circle with an arrowhead at its open end.
  double r = 0.6, width = 0.24;
  // The two sweeps mirror each other left to right, each covering 230 degrees: clockwise from 200
  // to 430, which is 70, and anticlockwise from 340 down to 110.
  Path arc = clockwise ? ArcStroke(b, {0, 0.06}, r, 200, 430, width) : ArcStroke(b, {0, 0.06}, r, 340, 110, width);
  Mask m = Fill(w, h, arc);
  const double kPi = 3.14159265358979;
  double end = clockwise ? 430 : 110;
  double a = end * kPi / 180;
  // This is the middle of the arrowhead's base, in unit coordinates, and 0.06 repeats the arc's
  // centre offset. Clockwise it is about (0.21, 0.62), and the point p0 lies 0.42 further along
  // the tangent, at about (-0.19, 0.77).
  Point tip{r * std::cos(a), 0.06 + r * std::sin(a)};
  // Tangent direction of travel at the arc's end.
  Point dir = clockwise ? Point{-std::sin(a), std::cos(a)} : Point{std::sin(a), -std::cos(a)};
  // At right angles to the travel, so the base spans 0.8 across a stroke only 0.24 wide.
  Point nrm{-dir.y, dir.x};
  Point p0 = tip + dir * 0.42, p1 = tip + nrm * 0.4, p2 = tip - nrm * 0.4;
  m.Unite(Fill(w, h, Triangle(b, p0, p1, p2, 0.12)));
  (void)width;
  return m;
}

}  // namespace

IconFn MakeIcon(IconKind kind) {
  return [kind](int w, int h, Point c, double size) -> Mask {
    // Callers give the full edge length of the icon, while Box works with half of it.
    Box b{c, size / 2};
    switch (kind) {
      case IconKind::Tips: {
        // A speech bubble with a tail.
        Path bubble = Path().AddRoundedRect(b.R(-0.9, -0.75, 0.9, 0.42), b.L(0.42));
        bubble.AddPath(Triangle(b, {-0.4, 0.3}, {-0.02, 0.3}, {-0.55, 0.86}, 0.08));
        Mask m = Fill(w, h, bubble);
        for (double x : {-0.42, 0.0, 0.42}) m.Subtract(Fill(w, h, Path().AddCircle(b.P(x, -0.16), b.L(0.14))));
        return m;
      }
      case IconKind::Help: {
        TextStyle st{size * 0.95, std::max(1.5, size * 0.17), 0, true};
        double width = TextWidth("?", st);
        // The baseline is rounded to a whole pixel, so the mark's vertical position may be up to
        // half a pixel off centre.
        return TextMask(w, h, "?", st, c.x - width / 2, std::round(c.y + st.capHeight / 2));
      }
      case IconKind::Minimise:
        return Fill(w, h, Stroke(b, {{-0.62, 0.5}, {0.62, 0.5}}, 0.3, false, LineCap::Butt));
      case IconKind::Exit:
      case IconKind::Cancel:
        return Cross(w, h, b, 0.6, kind == IconKind::Exit ? 0.28 : 0.3);
      case IconKind::ClearPage: {
        // A waste bin: lid with a handle, and a tapering body with three slots cut out.
        Mask m = Fill(w, h, Path().AddRoundedRect(b.R(-0.8, -0.7, 0.8, -0.5), b.L(0.08)));
        m.Unite(Fill(w, h, Path().AddRoundedRect(b.R(-0.28, -0.92, 0.28, -0.6), b.L(0.1))));
        // The cut stops at -0.7, where the lid begins, so it opens the handle without notching the
        // lid.
        m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.14, -0.8, 0.14, -0.7))));
        // The body starts at -0.4 and the lid ends at -0.5; the gap between them keeps the lid
        // readable as a separate part.
        Path body = Path().AddPolygon({b.P(-0.66, -0.4), b.P(0.66, -0.4), b.P(0.52, 0.92), b.P(-0.52, 0.92)});
        m.Unite(Fill(w, h, body));
        for (double x : {-0.3, 0.0, 0.3})
          m.Subtract(Fill(w, h, Path().AddRoundedRect(b.R(x - 0.07, -0.22, x + 0.07, 0.74), b.L(0.07))));
        return m;
      }
      case IconKind::GetPhotos: {
        // A photo with a round "+" badge tucked into its lower right corner.
        Rect card = b.R(-0.95, -0.78, 0.62, 0.5);
        Mask m = Photo(w, h, b, card, b.L(0.14));
        Point badge = b.P(0.5, 0.48);
        double br = b.L(0.44);
        // Clears a ring around the badge before the disc is added, at least one pixel wide: at a
        // half size of 10 the cut has radius 5.4 and the disc 4.4.
        m.Subtract(Fill(w, h, Path().AddCircle(badge, br + std::max(1.0, b.L(0.1)))));
        Mask disc = Fill(w, h, Path().AddCircle(badge, br));
        Box inner{badge, b.half};
        // The sign is cut from the disc alone, before the union; the photo beneath was already
        // cleared, so the canvas shows through.
        disc.Subtract(PlusSign(w, h, inner, 0.26, 0.15));
        m.Unite(disc);
        return m;
      }
      case IconKind::Crop: {
        double t = 0.2;
        Path p = Stroke(b, {{-0.5, -0.95}, {-0.5, 0.5}, {0.95, 0.5}}, t, false, LineCap::Butt, LineJoin::Miter);
        p.AddPath(Stroke(b, {{-0.95, -0.5}, {0.5, -0.5}, {0.5, 0.95}}, t, false, LineCap::Butt, LineJoin::Miter));
        // The diagonal is thinner than the two angles, and on small icons the 1.2 pixel floor in
        // Stroke sets its width.
        p.AddPath(Stroke(b, {{-0.2, 0.2}, {0.72, -0.72}}, 0.09));
        return Fill(w, h, p);
      }
      case IconKind::Effects: {
        // A magic wand with a star at its tip and two sparkles.
        Path wand = Stroke(b, {{-0.85, 0.85}, {0.12, -0.12}}, 0.24);
        auto star = [&](Point at, double r) {
          std::vector<Point> pts;
          for (int i = 0; i < 8; ++i) {
            // Eight points 45 degrees apart, starting straight up, alternate between the full
            // radius and 0.36 of it, which makes a four-pointed star. A radius of 0.56 puts the
            // notches at about 0.2.
            double a = i * 3.14159265358979 / 4 - 3.14159265358979 / 2;
            double rr = (i % 2 == 0) ? r : r * 0.36;
            pts.push_back(b.P(at.x + rr * std::cos(a), at.y + rr * std::sin(a)));
          }
          return Path().AddPolygon(pts);
        };
        Mask m = Fill(w, h, wand.AddPath(star({0.42, -0.42}, 0.56)));
        m.Unite(Fill(w, h, star({-0.56, -0.56}, 0.3)));
        m.Unite(Fill(w, h, star({0.66, 0.5}, 0.26)));
        return m;
      }
      case IconKind::Frame: {
        // A picture frame: a broad square border with a mitred inner edge, a landscape inside.
        Mask m = Fill(w, h, Path().AddRoundedRect(b.R(-0.92, -0.92, 0.92, 0.92), b.L(0.1)));
        double t = 0.3;
        // The opening reaches 0.62 from the centre, while the hills stay within 0.5, so they never
        // touch the border.
        m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.92 + t, -0.92 + t, 0.92 - t, 0.92 - t))));
        Path hills = Path().AddPolygon({b.P(-0.48, 0.5), b.P(-0.12, 0.02), b.P(0.12, 0.3),
                                        b.P(0.26, 0.14), b.P(0.5, 0.5)});
        m.Unite(Fill(w, h, hills));
        m.Unite(Fill(w, h, Path().AddCircle(b.P(0.26, -0.24), b.L(0.13))));
        return m;
      }
      case IconKind::Cycle: {
        // Two arrows chasing each other round a circle: the next layout.
        Mask m = Fill(w, h, ArcStroke(b, {0, 0}, 0.62, 200, 320, 0.24));
        m.Unite(Fill(w, h, ArcStroke(b, {0, 0}, 0.62, 20, 140, 0.24)));
        const double kPi = 3.14159265358979;
        for (double end : {320.0, 140.0}) {
          double a = end * kPi / 180;
          Point tip{0.62 * std::cos(a), 0.62 * std::sin(a)};
          // The heads follow growing angles, so dir is the clockwise tangent and nrm points
          // outward along the radius.
          Point dir{-std::sin(a), std::cos(a)}, nrm{std::cos(a), std::sin(a)};
          m.Unite(Fill(w, h, Triangle(b, tip + dir * 0.44, tip + nrm * 0.36, tip - nrm * 0.36, 0.1)));
        }
        return m;
      }
      case IconKind::Plus: return PlusSign(w, h, b, 0.7, 0.3);
      case IconKind::Minus: return MinusSign(w, h, b, 0.7, 0.3);
      case IconKind::PrinterSetup: {
        // The printer shrinks to 82 percent and moves up and left to make room for the gear.
        Box pb{b.P(-0.16, -0.12), b.half * 0.82};
        Mask m = Printer(w, h, pb, false);
        Point gc = b.P(0.52, 0.52);
        // The cleared circle is 0.06 larger than the gear's teeth, which keeps them apart from the
        // printer.
        m.Subtract(Fill(w, h, Path().AddCircle(gc, b.L(0.5))));
        m.Unite(Gear(w, h, gc, b.L(0.44), b.L(0.32), b.L(0.13), 7));
        return m;
      }
      case IconKind::Printer: return Printer(w, h, b, true);
      case IconKind::Up: return Fill(w, h, Triangle(b, {0, -0.62}, {0.74, 0.42}, {-0.74, 0.42}, 0.22));
      case IconKind::Down: return Fill(w, h, Triangle(b, {0, 0.62}, {-0.74, -0.42}, {0.74, -0.42}, 0.22));
      case IconKind::SaveAs: {
        // A diskette: the square with one cut corner, the shutter and the label cut out.
        Path disk = Path().AddPolygon({b.P(-0.85, -0.85), b.P(0.55, -0.85), b.P(0.85, -0.55),
                                       b.P(0.85, 0.85), b.P(-0.85, 0.85)});
        Path soft;
        soft.MoveTo(b.P(-0.85, -0.85)).LineTo(b.P(0.55, -0.85)).LineTo(b.P(0.85, -0.55))
            .LineTo(b.P(0.85, 0.85)).LineTo(b.P(-0.85, 0.85)).Close();
        // The stroke rounds the corners and widens the outline by 0.06 to 0.91, so the cuts below,
        // which stop at 0.85, leave a thin rim at the top and bottom edges.
        disk.AddPath(StrokePath(soft, StrokeStyle{b.L(0.12), LineJoin::Round, LineCap::Round}));
        Mask m = Fill(w, h, disk);
        m.Subtract(Fill(w, h, Path().AddRect(b.R(-0.46, -0.85, 0.4, -0.3))));
        m.Unite(Fill(w, h, Path().AddRect(b.R(0.12, -0.76, 0.3, -0.4))));
        m.Subtract(Fill(w, h, Path().AddRoundedRect(b.R(-0.56, 0.1, 0.56, 0.85), b.L(0.08))));
        return m;
      }
      case IconKind::Check:
        return Fill(w, h, Stroke(b, {{-0.7, 0.02}, {-0.22, 0.5}, {0.74, -0.5}}, 0.3));
      case IconKind::Left: return Arrow(w, h, b, 180);
      case IconKind::Right: return Arrow(w, h, b, 0);
      case IconKind::MoveUp: return Arrow(w, h, b, 270);
      case IconKind::MoveDown: return Arrow(w, h, b, 90);
      case IconKind::ZoomIn: return Magnifier(w, h, b, true);
      case IconKind::ZoomOut: return Magnifier(w, h, b, false);
      case IconKind::RotateLeft: return RotateArrow(w, h, b, false);
      case IconKind::RotateRight: return RotateArrow(w, h, b, true);
    }
    // Reached only for a value outside the enumeration; the icon is then an empty mask.
    return Mask(w, h);
  };
}

IconFn WithWord(IconKind kind, const char* word, double iconShare) {
  IconFn icon = MakeIcon(kind);
  // Copied into a string, so the returned function does not depend on the caller's pointer.
  std::string text = word;
  return [icon, text, iconShare](int w, int h, Point c, double size) -> Mask {
    double iconSize = size * iconShare;
    TextStyle st = size >= 60 ? TextStyle{8.0, 1.7, 0.3, true} : LabelText();
    double gap = size * 0.08;
    // Icon, gap and capitals are centred as one stack. For a size of 60, a share of 0.6, a cap
    // height of 8 and c.y at 50, the total is 36 + 4.8 + 8 = 48.8 and the top lies at 25.6.
    double total = iconSize + gap + st.capHeight;
    double top = c.y - total / 2;
    Mask m = icon(w, h, {c.x, top + iconSize / 2}, iconSize);
    // The same example gives 74.4, rounded to 74 and then 74.5: the baseline falls on a half pixel
    // at every size.
    double baseline = std::round(top + iconSize + gap + st.capHeight) + 0.5;
    m.Unite(TextMask(w, h, text, st, c.x - TextWidth(text, st) / 2, baseline));
    return m;
  };
}

}  // namespace assets
