/*
 * Draws the generated art onto canvases and saves each as a PNG in one directory, for judging by
 * eye. WritePreviews runs the whole sequence: icons, cursors, counters, button faces, the about
 * picture, full screens, sample photos and the typeface. Simple sets go through Sheet, which
 * repeats them over several backgrounds, while the others lay out their own grids. Every result is
 * folded into one flag, so a failure doesn't stop the later pictures but still makes the run
 * return false.
 */
#include "Preview.h"

#include <algorithm>

#include "Cursors.h"
#include "Icons.h"
#include "PngWriter.h"
#include "AboutArt.h"
#include "ArtSet.h"
#include "shell/HotSpotMap.h"
#include "Counter.h"
#include "ScreenPreview.h"
#include "SampleAlbum.h"
#include "SamplePhotos.h"
#include "Text.h"
#include "album/AlbumEntry.h"
#include "album/PathBase.h"

namespace assets {
namespace {

// Also goes into the names of the enlarged icon files. The enlarged placement cursor has its x8
// written out, so that name has to change together with this value.
constexpr int kEnlarge = 8;
constexpr int kGap = 12;

// Desktop-like backgrounds: white, the classic grey, a blue desktop, dark, the shell blue.
const std::vector<Rgba> kAllBackgrounds{Rgb8(255, 255, 255), Rgb8(212, 208, 200),
                                        Rgb8(58, 110, 165), Rgb8(32, 34, 40), kShellBlue};
const std::vector<Rgba> kLightAndDark{Rgb8(255, 255, 255), Rgb8(32, 34, 40)};

// Pictures side by side on each background in turn, one row per background.
Canvas Sheet(const std::vector<Canvas>& pictures, int factor, const std::vector<Rgba>& backgrounds) {
  // Starting with one gap and adding one after each picture leaves a margin on both sides.
  // Pictures 16 and 32 wide at factor 1 give 12 + 28 + 44 = 84.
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
      // Shorter pictures are pushed down so that all of them stand on one bottom line. With
      // heights 16 and 32 the smaller starts 12 + 16 = 28 pixels into its row.
      sheet.Draw(big, x, r * rowHeight + kGap + (height - big.Height()));
      x += big.Width() + kGap;
    }
  }
  return sheet;
}

// The typeface at the sizes the art uses, light on dark and dark on light.
Canvas FontSpecimen() {
  const std::vector<std::string> lines{
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
      "0123456789 .,:;!?'\"-+=/%()", "Get Photos  Crop  Edit  Frame  Clear Page  Print  Setup",
      "Cancel  Save As  OK  Margin  Copies  Intensity  Move  Size  Turn"};
  const TextStyle styles[] = {CaptionText(), LabelText(), HeadingText()};
  // The dark ground fills the whole canvas and the light rectangle then covers its lower 210 rows,
  // matching the two passes of the loop below.
  Canvas sheet(560, 420, Rgb8(28, 34, 72));
  sheet.FillPath(Path().AddRect({0, 210, 560, 210}), Rgb8(236, 239, 246));
  double y = 16;
  for (int half = 0; half < 2; ++half) {
    Rgba ink = half == 0 ? Rgb8(240, 244, 255) : Rgb8(24, 30, 60);
    y = half * 210 + 16;
    for (const TextStyle& st : styles) {
      // The last style, the heading, takes every other line (0, 2 and 4), which saves height in
      // its half. The test compares addresses, so it depends on iterating by reference.
      for (size_t i = 0; i < lines.size(); i += (&st == &styles[2] ? 2 : 1)) {
        DrawText(sheet, lines[i], st, 8, y + st.capHeight, ink);
        y += st.capHeight * 1.9 + 2;
      }
    }
  }
  return sheet;
}

// The sample photos a quarter of their size, each above its album thumbnail as the album
// code makes it, on the album strip's shell blue.
Canvas SamplePhotoSheet() {
  // A reduced photo starts 10 pixels into its cell, so it stays clear of its neighbour and of the
  // thumbnail row only up to 310 pixels a side, or 1240 before the reduction.
  constexpr int kScale = 4, kCell = 320, kThumbRow = 130;
  const std::vector<SamplePhoto>& list = SamplePhotos();
  const std::vector<Photo> photos = DrawSamplePhotos();
  // Rounds up so that a partly filled last row still gets its space: five photos make (5 + 3) / 4
  // = 2 rows.
  const int columns = 4, rows = (static_cast<int>(list.size()) + columns - 1) / columns;
  Canvas sheet(columns * kCell, rows * (kCell + kThumbRow), Rgb8(40, 44, 56));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int x0 = static_cast<int>(i % columns) * kCell, y0 = static_cast<int>(i / columns) * (kCell + kThumbRow);
    // Relies on DrawSamplePhotos returning one photo per list entry, in list order.
    const Photo& photo = photos[i];
    // Each output pixel is the mean of a 4 by 4 block. Blocks that would run past the right or
    // bottom edge are left out, so up to three columns or rows are dropped.
    for (int y = 0; y + kScale <= photo.Height(); y += kScale)
      for (int x = 0; x + kScale <= photo.Width(); x += kScale) {
        Rgb sum{};
        for (int j = 0; j < kScale; ++j)
          for (int k = 0; k < kScale; ++k) sum = sum + photo.At(x + k, y + j);
        sum = sum * (1.0f / (kScale * kScale));
        sheet.SetPixel(x0 + 10 + x / kScale, y0 + 10 + y / kScale, Rgba{Clamp01(sum.r), Clamp01(sum.g), Clamp01(sum.b), 1});
      }
    quill::AlbumEntrySource source;
    source.path = list[i].fileName;
    quill::BlockHandle entry = quill::MakeAlbumEntryFor(PhotoToImage(photo), source);
    quill::Image thumbnail = quill::AlbumEntryThumbnail(entry);
    // The entry belongs to this function and is freed once the thumbnail has been taken from it,
    // before the lock test can skip the rest of the pass.
    quill::FreeAlbumEntry(entry);
    quill::ImageLock lock(thumbnail);
    // Without a readable thumbnail the reduced photo stays on the sheet and its thumbnail place
    // remains empty.
    if (!lock) continue;
    sheet.FillPath(Path().AddRect({double(x0 + 10), double(y0 + kCell), 115, 115}), kShellBlue);
    // Centres the thumbnail in the 115-pixel square: one 115 by 77 starts 0 pixels in and 19 down.
    const int tx = x0 + 10 + (115 - lock.width()) / 2, ty = y0 + kCell + (115 - lock.height()) / 2;
    for (int y = 0; y < lock.height(); ++y)
      for (int x = 0; x < lock.width(); ++x) {
        const std::uint8_t* px = lock.rowFromTop(y) + 3 * x;
        // The image's rows hold blue, green, red, so the bytes are swapped around here.
        sheet.SetPixel(tx + x, ty + y, Rgb8(px[2], px[1], px[0]));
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
    // The write stands before "&& ok", since the other order would skip it after an earlier
    // failure.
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
  std::vector<Canvas> hands;
  for (Hand h : {Hand::Pan, Hand::Grab, Hand::Grabbing}) hands.push_back(DrawHandCursor(h).picture);
  ok = WritePng(dir + "/cursors-hands-x6.png", Sheet(hands, 6, kLightAndDark).ToRgba8()) && ok;

  std::vector<Canvas> counters;
  for (int n : {1, 2, 9, 10, 25, 99}) counters.push_back(DrawCounter(n));
  ok = WritePng(dir + "/counter-x4.png", Sheet(counters, 4, {Rgb8(40, 50, 110)}).ToRgba8()) && ok;

  // Every face of the archive, its looks side by side, at twice their size.
  ArtSet art;
  // The faces sheet is drawn even if this fails, from whatever faces the set then holds.
  ok = BuildArtSet(&art) && ok;
  {
    // The cell width comes to 3 * 228 + 16 = 700 and is halved wherever it is used, so columns are
    // 350 pixels apart.
    const int columns = 6, cellW = 3 * (2 * 110 + 8) + 16;
    // One row of looks per face name of the hot-spot table, in table order.
    std::vector<std::string> names;
    for (int i = 0; i < quill::kHotSpotCount; ++i) {
      const char* face = quill::HotSpotFaceName(i);
      // Several hot spots may share a face and some may have none, so null names and repeats are
      // passed over.
      if (face && std::find(names.begin(), names.end(), face) == names.end()) names.push_back(face);
    }
    int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    Canvas sheet(columns * cellW / 2, rows * 130, Rgb8(24, 28, 60));
    for (size_t k = 0; k < names.size(); ++k) {
      int x = static_cast<int>(k % columns) * cellW / 2 + 6, y = static_cast<int>(k / columns) * 130 + 6;
      // The position moves on only when a picture is found, so a look the set lacks leaves no
      // hole.
      for (quill::FaceLook look : {quill::FaceLook::Normal, quill::FaceLook::Lit, quill::FaceLook::Pressed,
                                   quill::FaceLook::Track})
        for (const FacePicture& f : art.faces)
          if (f.fileName == quill::FaceFileName(names[k].c_str(), look)) {
            // Faces wider than 60 pixels keep their own size; the narrower ones are doubled.
            Canvas big = f.picture.Enlarged(f.picture.Width() > 60 ? 1 : 2);
            sheet.Draw(big, x, y);
            x += big.Width() + 4;
          }
    }
    ok = WritePng(dir + "/faces.png", sheet.ToRgba8()) && ok;
  }

  {
    Canvas about = DrawAboutBackground();
    Canvas row(3 * kAboutWidth + 20, kAboutHeight, Rgb8(255, 255, 255));
    const ButtonLook aboutLooks[] = {ButtonLook::Normal, ButtonLook::Lit, ButtonLook::Pressed};
    for (int i = 0; i < 3; ++i) {
      Canvas shot = about;
      // The button is drawn from the untouched background and pasted onto a copy, so no look
      // carries over into the next shot.
      shot.Paste(DrawAboutButton(about, aboutLooks[i]), kAboutButtonX, kAboutButtonY);
      row.Paste(shot, i * (kAboutWidth + 10), 0);
    }
    ok = WritePng(dir + "/about-normal-lit-pressed.png", row.ToRgba8()) && ok;
  }

  // The index is also cast to ButtonLook, so these names have to follow the order of that enum's
  // values.
  const char* looks[] = {"normal", "lit", "pressed"};
  for (Skin skin : AllSkins()) {
    std::string name = SkinFileName(skin);
    for (int l = 0; l < 3; ++l) {
      Canvas screen = ComposeScreen(skin, static_cast<ButtonLook>(l));
      ok = WritePng(dir + "/screen-" + name + "-" + looks[l] + ".png", screen.ToRgba8()) && ok;
    }
  }
  ok = WritePng(dir + "/sample-photos.png", SamplePhotoSheet().ToRgba8()) && ok;
  Canvas specimen = FontSpecimen();
  ok = WritePng(dir + "/font-specimen.png", specimen.ToRgba8()) && ok;
  ok = WritePng(dir + "/font-specimen-x3.png", specimen.Enlarged(3).ToRgba8()) && ok;
  return ok;
}

}  // namespace assets
