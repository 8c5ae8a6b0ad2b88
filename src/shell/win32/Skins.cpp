/*
 * Loads the skin of a screen and the button faces, and draws them to a device context. A face is
 * looked up by its hot spot's name and decoded again for each draw, so only the archive is held.
 * The skin read goes through the process-wide CurrentFileName and QuietMode, which are both put
 * back afterwards. Faces and fade steps end in DrawImageAt, which selects the shared colour cube
 * for the time of the drawing.
 */
#include "shell/win32/Skins.h"

#include <cstring>
#include <string>

#include "formats/Bmp.h"
#include "shell/FaceFade.h"
#include "shell/ProcessState.h"
#include "shell/StringTable.h"
#include "shell/win32/ShellHelpers.h"
#include "shell/win32/ShellState.h"

namespace quill {
namespace {

constexpr const char* kFaceArchive = "Buttons.ui";

// How long a fade lasts on the screen. The blend itself takes no time on a current
// machine, so the steps are spread over these durations: leaving a button lets it settle
// quickly, the pulse of "Get Photos" is a glow that can be seen.
constexpr DWORD kFadeMillis = 90;
constexpr DWORD kPulseMillis = 260;

// Gives an empty Image when the hot spot has no face name or the archive no such entry;
// DrawImageAt then returns false.
Image DecodeFace(const ButtonFaceArchive& faces, int index, FaceLook look) {
  const char* name = HotSpotFaceName(index);
  if (!name) return Image();
  const ButtonFace* face = FindButtonFace(faces, FaceFileName(name, look));
  return face ? DecodeButtonFace(*face) : Image();
}

// Keeps CurrentFileName across an internal read that has to go through it.
class SavedFileName {
 public:
  SavedFileName() { std::memcpy(saved_, CurrentFileName, sizeof saved_); }
  ~SavedFileName() { std::memcpy(CurrentFileName, saved_, sizeof saved_); }

 private:
  char saved_[kPathCapacity];
};

}  // namespace

int SkinStringId(ScreenState screen, bool pageEmpty) {
  switch (screen) {
    case ScreenState::Layout: return pageEmpty ? 305 : 300;
    case ScreenState::Crop: return 302;
    case ScreenState::Edit: return 303;
    case ScreenState::Frame: return 304;
    case ScreenState::Reserved: break;
  }
  return 0;
}

bool DrawImageAt(HDC dc, const Image& image, int x, int y) {
  if (!image) return false;
  ImageLock lock(image);
  if (!lock) return false;
  HPALETTE oldPalette = nullptr;
  if (Shell().colourCube) {
    oldPalette = SelectPalette(dc, Shell().colourCube, FALSE);
    RealizePalette(dc);
  }
  const auto* info = reinterpret_cast<const BITMAPINFO*>(lock.header());
  const int w = lock.width(), h = lock.height();
  // The result is the number of lines set, so 0 means that nothing was drawn.
  const int lines = SetDIBitsToDevice(dc, x, y, w, h, 0, 0, 0, h, lock.pixels(), info, DIB_RGB_COLORS);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  return lines > 0;
}

bool SkinArt::LoadFaces() {
  char path[MAX_PATH] = {};
  if (!SearchPathA(nullptr, kFaceArchive, nullptr, MAX_PATH, path, nullptr)) {
    // Without the file, no faces of an earlier load stay behind.
    FreeButtonFaces(&faces_);
    return false;
  }
  return LoadFaces(path);
}

bool SkinArt::LoadFaces(const char* path) { return ReadButtonFaces(path, &faces_); }

void SkinArt::LoadSkin(ScreenState screen, bool pageEmpty) {
  skin_.reset();
  const int id = SkinStringId(screen, pageEmpty);
  if (id == 0) return;
  const std::string path = ProgramDirectory() + Text(id);
  // Restores the name on each way out, the early return below included.
  SavedFileName keep;
  if (!SetCurrentFileName(path.c_str())) return;
  // The old value is saved, so a caller already in quiet mode stays in it.
  const bool quiet = QuietMode;
  QuietMode = true;
  ReadResult read = ReadBmp(nullptr);
  QuietMode = quiet;
  if (read.ok()) skin_ = std::move(read.image);
}

void SkinArt::Free() {
  skin_.reset();
  FreeButtonFaces(&faces_);
}

bool SkinArt::DrawFace(HDC dc, int index, FaceLook look, int x, int y) const {
  if (index < 0 || index >= kNoHotSpot) return false;
  return DrawImageAt(dc, DecodeFace(faces_, index, look), x, y);
}

void SkinArt::FadeFace(HDC dc, int index, int x, int y, bool pulse) const {
  if (index < 0 || index >= kNoHotSpot) return;
  const Image lit = DecodeFace(faces_, index, FaceLook::Lit);
  const Image normal = DecodeFace(faces_, index, FaceLook::Normal);
  if (!normal) return;
  // The frame starts as the normal face, so when the two faces do not blend, the steps still run
  // and show the normal look.
  Image frame = DuplicateImage(normal);
  if (!frame) return;
  const bool blends = FacesBlend(lit, normal);
  int width = 0;
  {
    ImageLock lock(normal);
    width = lock.width();
  }
  const std::vector<int> weights = FadeWeights(FadeStep(width, pulse));
  const DWORD duration = pulse ? kPulseMillis : kFadeMillis;
  const DWORD start = GetTickCount();
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (blends) BlendFaces(lit, normal, MakeFadeTables(weights[i]), &frame);
    DrawImageAt(dc, frame, x, y);
    // GDI may batch drawing calls; the flush brings this step to the screen before the wait.
    GdiFlush();
    // Due times count from the start, so a slow step shortens the next wait instead of stretching
    // the fade. With 9 steps in 90 ms, the third is due at start + 30.
    const DWORD due = start + static_cast<DWORD>(duration * (i + 1) / weights.size());
    const DWORD now = GetTickCount();
    // The signed difference skips the wait for a late step and stays right when the tick count
    // wraps to zero.
    if (static_cast<LONG>(due - now) > 0) Sleep(due - now);
  }
}

}  // namespace quill
