/*
 * Runs small cases with known results through the rasteriser, canvas, file writers, text, sounds
 * and label sheets. The checks share one failure counter: Expect adds to it and carries on, so a
 * single run reports as many faults as it can find. RunSelfTest clears the counter, calls the
 * groups in turn and derives its result from the count. Several cases feed in damaged or
 * impossible data on purpose, to prove that the checkers and decoders refuse it.
 */
#include "SelfTest.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "IconFile.h"
#include "LabelSheets.h"
#include "PngWriter.h"
#include "Sounds.h"
#include "Text.h"

namespace assets {
namespace {

int g_failures = 0;

// The message describes the failure, not the expectation, and is built by the caller even when the
// check passes.
void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "selftest: FAIL: %s\n", what.c_str());
    ++g_failures;
  }
}

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

void CheckRaster() {
  struct AreaCase {
    const char* what;
    Path path;
    FillRule rule;
    // Area is the sum of the mask's coverage in pixels. The tolerance is set per case, since
    // straight edges on whole pixels can be held far tighter than curves.
    double area, tolerance;
  };
  const AreaCase cases[] = {
      // Whole-pixel edges must come out exact: the small icons depend on it.
      {"pixel-aligned rectangle", Path().AddRect({2, 3, 5, 4}), FillRule::NonZero, 20, 1e-4},
      // Fractional horizontal edges are exact, vertical ones within a sub-scanline.
      {"half-pixel rectangle", Path().AddRect({1.5, 1.5, 4, 3}), FillRule::NonZero, 12, 1e-3},
      {"circle r=6", Path().AddCircle({10, 10}, 6), FillRule::NonZero, 3.14159265 * 36, 0.3},
      {"triangle", Path().AddPolygon({{0, 0}, {10, 0}, {0, 10}}), FillRule::NonZero, 50, 0.05},
      // Two overlapping shapes turning the same way unite under non-zero...
      {"union non-zero", Path().AddRect({0, 0, 6, 6}).AddRect({3, 3, 6, 6}), FillRule::NonZero, 63, 1e-3},
      // ...and cancel their overlap under even-odd.
      {"overlap even-odd", Path().AddRect({0, 0, 6, 6}).AddRect({3, 3, 6, 6}), FillRule::EvenOdd, 54, 1e-3},
      // A shape partly outside is clipped to the mask.
      {"clipped at the border", Path().AddRect({-4, -4, 8, 8}), FillRule::NonZero, 16, 1e-4},
  };
  // The expected areas follow from the shapes: two 6x6 squares sharing a 3x3 corner give 36 + 36 -
  // 9 = 63 as a union and 72 - 18 = 54 under even-odd. The 8x8 square starting at -4 keeps 4x4 =
  // 16 inside the mask.
  for (const AreaCase& c : cases) {
    double area = Rasterize(c.path, 20, 20, c.rule).Area();
    Expect(Near(area, c.area, c.tolerance),
           std::string(c.what) + ": area " + std::to_string(area) + ", expected " + std::to_string(c.area));
  }
  // The square runs from 2 to 6, so columns 2 to 5 are full and columns 1 and 6 empty. Exact
  // comparison is intended: an area check alone would miss coverage smeared evenly across an edge.
  Mask edge = Rasterize(Path().AddRect({2, 2, 4, 4}), 8, 8);
  Expect(edge.At(1, 3) == 0.0f && edge.At(2, 3) == 1.0f && edge.At(5, 3) == 1.0f && edge.At(6, 3) == 0.0f,
         "pixel-aligned edges are not hard");
}

void CheckStroke() {
  // A 10-pixel line 2 wide with butt caps covers 20 pixels; round caps add a circle.
  StrokeStyle butt{2, LineJoin::Miter, LineCap::Butt};
  Path line = Path().MoveTo({5, 10}).LineTo({15, 10});
  Expect(Near(Rasterize(StrokePath(line, butt), 20, 20).Area(), 20, 1e-3), "butt-capped stroke area");
  // The two caps are half discs of radius 1, together one circle of area pi.
  StrokeStyle round{2, LineJoin::Round, LineCap::Round};
  Expect(Near(Rasterize(StrokePath(line, round), 20, 20).Area(), 20 + 3.14159265, 0.05),
         "round-capped stroke area");
  // A closed square outline with miter joins: outer 12x12 minus inner 8x8.
  Path square = Path().AddRect({4, 4, 10, 10});
  // The mitre matters to the sum: bevelled corners would each lose half a pixel and give 78
  // instead of 80.
  Expect(Near(Rasterize(StrokePath(square, StrokeStyle{2, LineJoin::Miter}), 20, 20).Area(), 144 - 64, 1e-3),
         "mitred square outline area");
}

void CheckCompositing() {
  Canvas c(2, 1, Rgb8(0, 0, 255));
  c.FillPath(Path().AddRect({0, 0, 1, 1}), Rgba{1, 0, 0, 0.5f});
  Rgba8Image out = c.ToRgba8();
  const std::uint8_t* p = out.Pixel(0, 0);
  // Blending works directly on the stored colour values: half of 255 is 127.5, which rounds to 128
  // in both red and blue.
  Expect(p[0] == 128 && p[1] == 0 && p[2] == 128 && p[3] == 255, "half red over blue");
  Canvas clear(1, 1);
  clear.FillPath(Path().AddRect({0, 0, 1, 1}), Rgba{0, 1, 0, 0.25f});
  Rgba8Image translucent = clear.ToRgba8();
  p = translucent.Pixel(0, 0);
  // Alpha is 0.25 * 255 = 63.75, rounded to 64. Green must still read 255, because the exported
  // pixels are not multiplied by their alpha.
  Expect(p[1] == 255 && p[3] == 64, "translucent colour on transparent keeps its straight colour");
  Paint ramp = Paint::Linear({0, 0}, {10, 0}, {{0, Rgba{0, 0, 0, 1}}, {1, Rgba{1, 1, 1, 1}}});
  // Halfway along the ramp gives 0.5 whatever the y, and points before the start or past the end
  // take the nearest stop's colour.
  Expect(Near(ramp.At({5, 3}).r, 0.5, 1e-6) && Near(ramp.At({-5, 0}).r, 0, 1e-6) &&
             Near(ramp.At({20, 0}).r, 1, 1e-6),
         "linear gradient ramp and padding");
}

void CheckWriters() {
  const std::uint8_t iend[] = {'I', 'E', 'N', 'D'};
  // A PNG chunk's CRC covers its type and data, so for the empty IEND chunk these four letters are
  // the whole input.
  Expect(Crc32(iend, 4) == 0xAE426082u, "CRC-32 of IEND");
  const char* wiki = "Wikipedia";
  Expect(Adler32(reinterpret_cast<const std::uint8_t*>(wiki), std::strlen(wiki)) == 0x11E60398u,
         "Adler-32 of Wikipedia");

  Rgba8Image three{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 255)};
  std::vector<std::uint8_t> bmp = EncodeBmp24(three);
  // 14 + 40 header bytes, rows of 9 bytes padded to 12.
  Expect(bmp.size() == 54 + 24 && bmp[0] == 'B' && bmp[1] == 'M' && bmp[2] == 54 + 24,
         "24-bit BMP layout: rows padded to 4 bytes, size field matching");

  std::vector<IconImage> images{{three, 2, 1}};
  std::vector<std::uint8_t> cur = EncodeIconFile(IconFileType::Cursor, images);
  std::string error;
  Expect(CheckIconFile(cur, IconFileType::Cursor, images, error), "cursor round trip: " + error);
  std::vector<IconImage> decoded;
  // Icon and cursor files share one layout and differ in the type field of the header, so the
  // decoder has to compare that field with the type asked for.
  Expect(!DecodeIconFile(cur, IconFileType::Icon, decoded, error), "a cursor is not read as an icon");
  std::vector<std::uint8_t> cut(cur.begin(), cur.end() - 1);
  Expect(!DecodeIconFile(cut, IconFileType::Cursor, decoded, error), "a cut-short cursor is refused");
  // The directory entry holds the width in one byte, with 0 standing for 256, so 257 cannot be
  // written. The encoder reports this by returning no bytes.
  Expect(EncodeIconFile(IconFileType::Icon, {{Rgba8Image{257, 1, std::vector<std::uint8_t>(257 * 4)}}}).empty(),
         "an icon wider than 256 is refused");
}

void CheckText() {
  // The hinter puts a one-pixel stem on one whole column and the baseline on one row.
  TextStyle thin{7, 1.0, 0, true};
  // The pen starts at 5.3, off the pixel grid, so a stem that fills column 5 and leaves 4 and 6
  // empty shows that the hinter moved it.
  Mask l = TextMask(20, 20, "l", thin, 5.3, 15.5);
  int full = 0;
  for (int y = 0; y < 20; ++y) full += l.At(5, y) > 0.99f;
  Expect(full >= 7 && l.At(4, 10) < 0.01f && l.At(6, 10) < 0.01f, "hinted stem of 'l' is not one crisp column");
  Mask L = TextMask(20, 20, "L", thin, 5, 15.5);
  Expect(L.At(8, 15) > 0.99f && L.At(8, 14) < 0.01f && L.At(8, 16) < 0.01f, "hinted baseline bar is not one row");
  // Wider text for longer strings, and the same width wherever it is drawn.
  Expect(TextWidth("Print", LabelText()) > TextWidth("Prin", LabelText()), "text width does not grow");
  // One character without a glyph, here the tab, is enough for the whole string to be refused.
  Expect(!CanRender("tab\there") && CanRender("Save As 2.0"), "glyph coverage");
}

void CheckSoundsAndLabels() {
  std::vector<std::uint8_t> tick = EncodeWav(SynthesiseTick());
  // CheckWav and CheckLabelFile return a description of the fault, and an empty string means the
  // data passed.
  Expect(CheckWav(tick, 0.02, 0.25).empty(), "tick.wav fails its check: " + CheckWav(tick, 0.02, 0.25));
  std::vector<std::uint8_t> cut(tick.begin(), tick.end() - 10);
  Expect(!CheckWav(cut, 0.02, 0.25).empty(), "a cut-short WAV passes the check");
  Expect(CheckLabelFile(EncodeLabelFile(LabelSections())).empty(), "the label sheets fail their check");
  std::vector<LabelSection> wide = LabelSections();
  wide[0].sheets[0].x = 4000;  // runs off the right edge
  // The wording of the fault is matched too, so that a rejection for some other reason does not
  // count. A change to that message in the checker must be made here as well.
  Expect(CheckLabelFile(EncodeLabelFile(wide)).find("off the paper") != std::string::npos,
         "a sheet off its paper passes the check");
  std::vector<LabelSection> unnamed = LabelSections();
  unnamed[0].sheets[0].name = "Address labels";
  Expect(!CheckLabelFile(EncodeLabelFile(unnamed)).empty(), "a label name without product number passes");
}

}  // namespace

bool RunSelfTest() {
  // Starting from zero keeps the result of an earlier run out of this one.
  g_failures = 0;
  CheckRaster();
  CheckStroke();
  CheckCompositing();
  CheckWriters();
  CheckText();
  CheckSoundsAndLabels();
  std::fprintf(stderr, "selftest: %s\n", g_failures ? "failed" : "ok");
  return g_failures == 0;
}

}  // namespace assets
