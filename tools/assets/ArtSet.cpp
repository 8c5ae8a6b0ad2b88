#include "ArtSet.h"

#include <cstdio>
#include <set>

#include "Text.h"
#include "Theme.h"
#include "shell/HotSpotMap.h"
#include "shell/ScreenGeometry.h"

namespace assets {
namespace {

using quill::ClientRect;
using quill::FaceLook;

bool Fail(const std::string& what) {
  std::fprintf(stderr, "quillora-assets: art: %s\n", what.c_str());
  return false;
}

// Pixels compared as they are written: 8-bit, laid over the same opaque background.
bool SamePixels(const Canvas& a, const Canvas& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  Rgba8Image x = a.ToRgba8(), y = b.ToRgba8();
  return x.rgba == y.rgba;
}

// The piece of a canvas under a client rectangle that lies inside the window.
Canvas Under(const Canvas& skin, const ClientRect& r) { return skin.Crop(r.left, r.top, r.Width(), r.Height()); }

std::string Where(const std::string& name, Skin skin, int index) {
  return "\"" + name + "\" (index " + std::to_string(index) + ") on " + SkinFileName(skin);
}

const ButtonLook kLooks[] = {ButtonLook::Normal, ButtonLook::Lit, ButtonLook::Pressed};
const FaceLook kFaceLooks[] = {FaceLook::Normal, FaceLook::Lit, FaceLook::Pressed};

std::vector<int> FacedHotSpots(Skin skin) {
  std::vector<int> out = SkinHotSpots(skin);
  if (ScreenOf(skin) == quill::ScreenState::Layout) out.push_back(quill::kNoHotSpot);
  return out;
}

}  // namespace

quill::Image ToImage(const Canvas& canvas) {
  quill::Image image = quill::Image::Create(canvas.Width(), canvas.Height(), 24, 0);
  if (!image) return image;
  quill::ImageLock lock(image);
  // Clear pixels (the last row of the small logo lies below the window) take the colour
  // of the window's bottom edge.
  const Rgba floor = theme::kBaseBottom;
  Rgba8Image rgba = canvas.ToRgba8();
  for (int y = 0; y < canvas.Height(); ++y) {
    std::uint8_t* row = lock.rowFromTop(y);
    for (int x = 0; x < canvas.Width(); ++x) {
      const std::uint8_t* p = rgba.Pixel(x, y);
      float a = p[3] / 255.0f;
      row[3 * x + 0] = ToByte(p[2] / 255.0f * a + floor.b * (1 - a));
      row[3 * x + 1] = ToByte(p[1] / 255.0f * a + floor.g * (1 - a));
      row[3 * x + 2] = ToByte(p[0] / 255.0f * a + floor.r * (1 - a));
    }
  }
  return image;
}

bool BuildArtSet(ArtSet* set) {
  bool ok = true;
  for (Skin skin : AllSkins()) {
    Canvas background = DrawSkinBackground(skin);
    set->skins.emplace(skin, DrawSkin(skin, background));
    set->backgrounds.emplace(skin, std::move(background));
  }

  // Faces, each made on the first skin that uses it and compared on the others.
  std::map<std::string, size_t> made;
  for (Skin skin : AllSkins()) {
    const Canvas& background = set->backgrounds.at(skin);
    const Canvas& skinPicture = set->skins.at(skin);
    for (int index : FacedHotSpots(skin)) {
      const char* face = quill::HotSpotFaceName(index);
      if (!face) continue;
      const bool slider = quill::HotSpotSlider(index) != quill::SliderAxis::None;
      for (int l = 0; l < 3; ++l) {
        std::string file = quill::FaceFileName(face, kFaceLooks[l]);
        Canvas picture = DrawFace(background, index, kLooks[l]);
        auto it = made.find(file);
        if (it == made.end()) {
          made[file] = set->faces.size();
          set->faces.push_back({file, std::move(picture)});
        } else if (!SamePixels(set->faces[it->second].picture, picture)) {
          ok = Fail(Where(file, skin, index) + " differs from where it was first drawn");
        }
        // The skin shows the normal face (or, on the empty page, its idle look) as is.
        if (!slider && kLooks[l] == ButtonLook::Normal && RestingLook(skin, index) == ButtonLook::Normal &&
            !SamePixels(Under(skinPicture, quill::HotSpotAt(index).rect), set->faces[made[file]].picture))
          ok = Fail(Where(file, skin, index) + " is not the skin under it");
      }
      if (slider) {
        std::string file = quill::FaceFileName(face, FaceLook::Track);
        Canvas track = DrawTrackFace(background, index);
        auto it = made.find(file);
        if (it == made.end()) {
          made[file] = set->faces.size();
          set->faces.push_back({file, track});
        } else if (!SamePixels(set->faces[it->second].picture, track)) {
          ok = Fail(Where(file, skin, index) + ": its track differs from the other tracks of the face");
        }
        // The thumb's old place is repainted with this piece wherever it was.
        quill::ThumbTravel travel = quill::SliderThumbTravel(index);
        for (int p = travel.first; p <= travel.last; ++p)
          if (!SamePixels(Under(skinPicture, quill::SliderThumbRect(index, p)), track)) {
            ok = Fail(Where(file, skin, index) + ": the track is not the same at " + std::to_string(p));
            break;
          }
      }
    }
    // Corners shared by two hot spots stay skin in every look of both.
    std::vector<int> spots = SkinHotSpots(skin);
    for (int a : spots)
      for (int b : spots) {
        if (a >= b) continue;
        const ClientRect& p = quill::HotSpotAt(a).rect;
        const ClientRect& q = quill::HotSpotAt(b).rect;
        if (!p.Intersects(q)) continue;
        ClientRect o{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right),
                     std::min(p.bottom, q.bottom)};
        for (int index : {a, b})
          for (ButtonLook look : kLooks) {
            Canvas face = DrawFace(background, index, look);
            const ClientRect& r = quill::HotSpotAt(index).rect;
            if (!SamePixels(face.Crop(o.left - r.left, o.top - r.top, o.Width(), o.Height()), Under(skinPicture, o)))
              ok = Fail(Where(quill::HotSpotFaceName(index), skin, index) + " draws into the corner it shares");
          }
      }
  }

  // The 32 by 32 track pieces the program repaints dragged thumbs' trails with.
  const auto piece = [](const Canvas& skin, const ClientRect& track) {
    return skin.Crop(track.left, track.top, quill::kThumbLength, quill::kThumbLength);
  };
  set->marginTrack = piece(set->skins.at(Skin::Layout), quill::HotSpotAt(18).rect);
  set->stripTrack = piece(set->skins.at(Skin::Crop), quill::HotSpotAt(35).rect);
  for (Skin skin : {Skin::Crop, Skin::Edit, Skin::Frame})
    for (int index : {35, 46, 47, 62}) {
      bool onScreen = false;
      for (int i : SkinHotSpots(skin)) onScreen = onScreen || i == index;
      if (onScreen && !SamePixels(piece(set->skins.at(skin), quill::HotSpotAt(index).rect), set->stripTrack))
        ok = Fail("the track of index " + std::to_string(index) + " on " + SkinFileName(skin) +
                  " is not the vertical track piece");
    }
  if (!SamePixels(piece(set->skins.at(Skin::LayoutEmpty), quill::HotSpotAt(18).rect), set->marginTrack))
    ok = Fail("the margin track differs between the two layout skins");
  // The resources command draws the pieces on their own; they must be these.
  if (!SamePixels(MarginTrackPiece(), set->marginTrack) || !SamePixels(StripTrackPiece(), set->stripTrack))
    ok = Fail("the track pieces of the resources differ from the skins' tracks");

  if (RefusedTexts() > 0) ok = Fail("a caption or label has characters the typeface lacks");

  // Every face name of the table, in every look it needs.
  std::set<std::string> names;
  for (const FacePicture& f : set->faces) names.insert(f.fileName);
  for (int index = 0; index < quill::kHotSpotCount; ++index) {
    const char* face = quill::HotSpotFaceName(index);
    if (!face) continue;
    for (FaceLook look : kFaceLooks)
      if (!names.count(quill::FaceFileName(face, look))) ok = Fail("no face " + quill::FaceFileName(face, look));
    if (quill::HotSpotSlider(index) != quill::SliderAxis::None && !names.count(quill::FaceFileName(face, FaceLook::Track)))
      ok = Fail("no track face for " + std::string(face));
  }
  return ok;
}

}  // namespace assets
