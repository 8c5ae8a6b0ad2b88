#include "Preview.h"

#include <algorithm>

#include "Cursors.h"
#include "Icons.h"
#include "PngWriter.h"

namespace assets {
namespace {

constexpr int kEnlarge = 8;
constexpr int kGap = 12;

// Desktop-like backgrounds: white, the classic grey, a blue desktop, dark, the shell blue.
const std::vector<Rgba> kAllBackgrounds{Rgb8(255, 255, 255), Rgb8(212, 208, 200),
                                        Rgb8(58, 110, 165), Rgb8(32, 34, 40), kShellBlue};
const std::vector<Rgba> kLightAndDark{Rgb8(255, 255, 255), Rgb8(32, 34, 40)};

// Pictures side by side on each background in turn, one row per background.
Canvas Sheet(const std::vector<Canvas>& pictures, int factor, const std::vector<Rgba>& backgrounds) {
  int width = kGap, height = 0;
  for (const Canvas& c : pictures) {
    width += c.Width() * factor + kGap;
    height = std::max(height, c.Height() * factor);
  }
  int rows = static_cast<int>(backgrounds.size());
  int rowHeight = height + 2 * kGap;
  Canvas sheet(width, rowHeight * rows);
  for (int r = 0; r < rows; ++r) {
    sheet.FillPath(Path().AddRect({0, double(r * rowHeight), double(width), double(rowHeight)}),
                   backgrounds[r]);
    int x = kGap;
    for (const Canvas& c : pictures) {
      Canvas big = c.Enlarged(factor);
      sheet.Draw(big, x, r * rowHeight + kGap + (height - big.Height()));
      x += big.Width() + kGap;
    }
  }
  return sheet;
}

}  // namespace

bool WritePreviews(const std::string& dir) {
  bool ok = true;
  std::vector<Canvas> icons;
  for (int size : AppIconSizes()) {
    Canvas icon = DrawAppIcon(size);
    std::string base = dir + "/icon-" + std::to_string(size);
    ok = WritePng(base + ".png", icon.ToRgba8()) && ok;
    ok = WritePng(base + "-x" + std::to_string(kEnlarge) + ".png",
                  Sheet({icon}, kEnlarge, kLightAndDark).ToRgba8()) && ok;
    icons.push_back(icon);
  }
  ok = WritePng(dir + "/icons-sheet.png", Sheet(icons, 1, kAllBackgrounds).ToRgba8()) && ok;
  ok = WritePng(dir + "/icons-sheet-x4.png", Sheet(icons, 4, kAllBackgrounds).ToRgba8()) && ok;

  CursorArt placement = DrawPlacementCursor();
  ok = WritePng(dir + "/cursor-placement.png", placement.picture.ToRgba8()) && ok;
  ok = WritePng(dir + "/cursor-placement-x8.png", Sheet({placement.picture}, kEnlarge, kLightAndDark).ToRgba8()) && ok;
  return ok;
}

}  // namespace assets
