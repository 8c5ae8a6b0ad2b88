#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Font.h"

namespace assets {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Space between glyphs as a share of the cap height, on top of one stroke width.
constexpr double kGapPerCap = 0.24;
// Keys of one glyph closer than this (in pixels) are hinted as one.
constexpr double kMinKeyGap = 0.75;
// Arc flattening: the longest piece of an arc, in pixels.
constexpr double kArcStep = 0.35;

// Centre lines of an odd-width stroke belong on pixel centres, of an even-width one on
// pixel edges; widths round to the nearest whole pixel for the choice.
double Snap(double v, double weight) {
  bool odd = static_cast<long>(std::lround(std::max(1.0, weight))) % 2 == 1;
  return odd ? std::floor(v) + 0.5 : std::round(v);
}

// A piecewise-linear map from font units to pixels through the hinted keys, with the
// plain scale beyond the outermost keys.
class AxisMap {
 public:
  AxisMap(double scale, double origin) : scale_(scale), origin_(origin) {}

  void AddKey(double units) { keys_.push_back(units); }

  // Snaps the keys; `down` when pixel coordinates grow as units shrink (the y axis).
  void Fit(double weight, bool down) {
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    units_.clear();
    pixels_.clear();
    for (double k : keys_) {
      double plain = Plain(k, down);
      double snapped = Snap(plain, weight);
      if (!units_.empty() && std::fabs(plain - Plain(units_.back(), down)) < kMinKeyGap) continue;
      // Two keys must not swap or collapse after snapping.
      if (!pixels_.empty() && std::fabs(snapped - pixels_.back()) < 0.5) continue;
      units_.push_back(k);
      pixels_.push_back(snapped);
    }
    down_ = down;
  }

  double Map(double u) const {
    if (units_.empty()) return Plain(u, down_);
    if (u <= units_.front()) return pixels_.front() + (Plain(u, down_) - Plain(units_.front(), down_));
    if (u >= units_.back()) return pixels_.back() + (Plain(u, down_) - Plain(units_.back(), down_));
    size_t i = 1;
    while (units_[i] < u) ++i;
    double t = (u - units_[i - 1]) / (units_[i] - units_[i - 1]);
    return pixels_[i - 1] + (pixels_[i] - pixels_[i - 1]) * t;
  }

 private:
  double Plain(double u, bool down) const { return down ? origin_ - u * scale_ : origin_ + u * scale_; }

  double scale_, origin_;
  bool down_ = false;
  std::vector<double> keys_, units_, pixels_;
};

Point ArcPoint(const GlyphStroke& s, double degrees) {
  double r = degrees * kPi / 180;
  return {s.centre.x + s.rx * std::cos(r), s.centre.y + s.ry * std::sin(r)};
}

// Whether an arc from a to b (either direction) passes the given angle.
bool Passes(double a, double b, double angle) {
  double lo = std::min(a, b), hi = std::max(a, b);
  for (double k = -720; k <= 720; k += 360)
    if (angle + k >= lo - 1e-9 && angle + k <= hi + 1e-9) return true;
  return false;
}

void CollectKeys(const Glyph& g, AxisMap& xs, AxisMap& ys) {
  for (double k : {0.0, font::kXHeight, font::kCapHeight, font::kAscender, font::kDescender})
    ys.AddKey(k);
  for (const GlyphStroke& s : g.strokes) {
    switch (s.kind) {
      case GlyphStroke::Kind::Polyline:
        for (size_t i = 0; i + 1 < s.points.size(); ++i) {
          Point p = s.points[i], q = s.points[i + 1];
          if (p.x == q.x) xs.AddKey(p.x);
          if (p.y == q.y) ys.AddKey(p.y);
        }
        break;
      case GlyphStroke::Kind::Arc:
        if (Passes(s.fromDegrees, s.toDegrees, 0)) xs.AddKey(s.centre.x + s.rx);
        if (Passes(s.fromDegrees, s.toDegrees, 180)) xs.AddKey(s.centre.x - s.rx);
        if (Passes(s.fromDegrees, s.toDegrees, 90)) ys.AddKey(s.centre.y + s.ry);
        if (Passes(s.fromDegrees, s.toDegrees, 270)) ys.AddKey(s.centre.y - s.ry);
        break;
      case GlyphStroke::Kind::Dot:
        xs.AddKey(s.centre.x);
        break;
    }
  }
}

double Scale(const TextStyle& style) { return style.capHeight / font::kCapHeight; }
double Gap(const TextStyle& style) { return style.weight + kGapPerCap * style.capHeight + style.tracking; }

// Pen positions of each glyph's x = 0 centre line, relative to the first glyph's.
std::vector<double> PenPositions(const std::string& text, const TextStyle& style) {
  std::vector<double> pens;
  double s = Scale(style), pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = FindGlyph(text[i]);
    pens.push_back(style.hinted ? std::round(pen) : pen);
    double width = g ? g->width : 0;
    pen += width * s + Gap(style);
    if (i + 1 < text.size()) pen += Kerning(text[i], text[i + 1]) * s;
  }
  return pens;
}

// The outline of one glyph, its x = 0 centre line at penX and its baseline at baselineY.
void AddGlyph(Path& out, const Glyph& g, const TextStyle& style, double penX, double baselineY) {
  double s = Scale(style);
  AxisMap xs(s, penX), ys(s, baselineY);
  if (style.hinted) {
    CollectKeys(g, xs, ys);
    xs.Fit(style.weight, false);
    ys.Fit(style.weight, true);
  } else {
    xs.Fit(style.weight, false);
    ys.Fit(style.weight, true);
  }
  auto map = [&](Point p) { return Point{xs.Map(p.x), ys.Map(p.y)}; };
  StrokeStyle pen{style.weight, LineJoin::Round, LineCap::Round};
  for (const GlyphStroke& st : g.strokes) {
    Path line;
    switch (st.kind) {
      case GlyphStroke::Kind::Polyline:
        line.MoveTo(map(st.points[0]));
        for (size_t i = 1; i < st.points.size(); ++i) line.LineTo(map(st.points[i]));
        break;
      case GlyphStroke::Kind::Arc: {
        double sweep = st.toDegrees - st.fromDegrees;
        double length = std::fabs(sweep) / 360 * kPi * (st.rx + st.ry) * s;
        int steps = std::max(8, static_cast<int>(std::ceil(length / kArcStep)));
        line.MoveTo(map(ArcPoint(st, st.fromDegrees)));
        for (int i = 1; i <= steps; ++i) line.LineTo(map(ArcPoint(st, st.fromDegrees + sweep * i / steps)));
        if (std::fabs(std::fabs(sweep) - 360) < 1e-9) line.Close();
        break;
      }
      case GlyphStroke::Kind::Dot: {
        double r = std::max(0.75, style.weight * 0.68);
        Point c{xs.Map(st.centre.x), baselineY - st.centre.y * s};
        // Dots sit on whole rows like everything else: their centre snapped like a stroke.
        if (style.hinted) c.y = Snap(c.y, style.weight);
        out.AddCircle(c, r);
        continue;
      }
    }
    out.AddPath(assets::StrokePath(line, pen));
  }
}

}  // namespace

TextStyle CaptionText() { return TextStyle{6.0, 1.15, 0.1, true}; }
TextStyle LabelText() { return TextStyle{7.0, 1.45, 0.15, true}; }
TextStyle HeadingText() { return TextStyle{10.0, 2.0, 0.2, true}; }

namespace {
int g_refused = 0;
}  // namespace

int RefusedTexts() { return g_refused; }

bool CanRender(const std::string& text) {
  for (char c : text)
    if (!FindGlyph(c)) return false;
  return true;
}

double TextWidth(const std::string& text, const TextStyle& style) {
  if (text.empty()) return 0;
  std::vector<double> pens = PenPositions(text, style);
  const Glyph* last = FindGlyph(text.back());
  return pens.back() + (last ? last->width : 0) * Scale(style) + style.weight;
}

double TextAscent(const TextStyle& style) { return style.capHeight + style.weight / 2; }

double AlignedLeft(const std::string& text, const TextStyle& style, double x, Align align) {
  double w = TextWidth(text, style);
  switch (align) {
    case Align::Left: return x;
    case Align::Centre: return x - w / 2;
    case Align::Right: return x - w;
  }
  return x;
}

Mask TextMask(int width, int height, const std::string& text, const TextStyle& style, double x,
              double baselineY) {
  Mask out(width, height);
  if (text.empty()) return out;
  // The first centre line sits half a stroke inside the ink's left edge.
  double origin = x + style.weight / 2;
  if (style.hinted) origin = std::round(origin - 0.5) + 0.5;
  std::vector<double> pens = PenPositions(text, style);
  Path outline;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = FindGlyph(text[i]);
    if (g) AddGlyph(outline, *g, style, origin + pens[i], baselineY);
  }
  // Rasterise only the rows and columns the text can touch, then place them.
  double s = Scale(style);
  int x0 = std::max(0, static_cast<int>(std::floor(x - style.weight - 2)));
  int x1 = std::min(width, static_cast<int>(std::ceil(x + TextWidth(text, style) + style.weight + 2)));
  int y0 = std::max(0, static_cast<int>(std::floor(baselineY - font::kAscender * s - style.weight - 3)));
  int y1 = std::min(height, static_cast<int>(std::ceil(baselineY - font::kDescender * s + style.weight + 3)));
  if (x1 <= x0 || y1 <= y0) return out;
  Mask local = Rasterize(outline.Transformed(Affine::Translate(-x0, -y0)), x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    for (int xx = x0; xx < x1; ++xx) out.Set(xx, y, local.At(xx - x0, y - y0));
  return out;
}

bool DrawText(Canvas& canvas, const std::string& text, const TextStyle& style, double x,
              double baselineY, const Paint& paint, Align align, float opacity) {
  if (!CanRender(text)) {
    std::fprintf(stderr, "quillora-assets: text \"%s\" has characters the typeface lacks\n", text.c_str());
    ++g_refused;
    return false;
  }
  double left = AlignedLeft(text, style, x, align);
  canvas.Fill(TextMask(canvas.Width(), canvas.Height(), text, style, left, baselineY), paint, opacity);
  return true;
}

}  // namespace assets
