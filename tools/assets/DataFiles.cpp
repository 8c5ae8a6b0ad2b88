/*
 * Fills a directory with the program's data files, and loads the skins and the face archive back
 * to compare their pixels. WriteDataFiles builds one ArtSet, which WriteSkin and WriteFaceArchive
 * share, and then runs the writers for sounds, labels, about pictures and the sample album. Only a
 * failed ArtSet stops the run early; a later failure makes the result false while the remaining
 * files are still attempted.
 */
#include "DataFiles.h"

#include <cstdio>
#include <cstring>

#include "AboutArt.h"
#include "ArtSet.h"
#include "BmpWriter.h"
#include "FileOutput.h"
#include "LabelSheets.h"
#include "SampleAlbum.h"
#include "Sounds.h"
#include "Theme.h"
#include "album/Album.h"
#include "album/ButtonFaces.h"
#include "formats/Bmp.h"
#include "shell/Helpers.h"
#include "shell/HotSpotMap.h"
#include "shell/ScreenGeometry.h"

namespace assets {
namespace {

constexpr const char* kFaceArchive = "Buttons.ui";
constexpr const char* kFaceArchiveName = "Quillora 2.0 button faces";
// The reader keeps a table of 189 face names.
constexpr std::size_t kFaceNameTable = 189;

// The Image's pixels, top row first, as 24-bit triples.
bool SameImage(const quill::Image& a, const quill::Image& b) {
  // Both images stay locked for the whole comparison, and a failed lock counts as a difference.
  quill::ImageLock x(a), y(b);
  if (!x || !y || x.width() != y.width() || x.height() != y.height() || x.bitsPerPixel() != 24 ||
      y.bitsPerPixel() != 24)
    return false;
  // Only width * 3 bytes of a row are compared, so padding at its end cannot matter: for 5 pixels
  // that is 15 bytes, even if the row takes 16.
  for (int row = 0; row < x.height(); ++row)
    if (std::memcmp(x.rowFromTop(row), y.rowFromTop(row), std::size_t(x.width()) * 3) != 0) return false;
  return true;
}

bool WriteSkin(const std::string& path, const Canvas& skin) {
  // This is the reference for the final comparison. It is made from the canvas separately from the
  // encoded bytes, so a fault in the encoder shows up as a pixel difference.
  quill::Image image = ToImage(skin);
  if (!image) return ReportFailure(path, "out of memory");
  std::vector<std::uint8_t> bytes = EncodeBmp24(skin.ToRgba8(), theme::kBaseBottom);
  if (!WriteFileBytes(path, bytes)) return false;
  std::vector<std::uint8_t> back;
  if (!ReadFileBytes(path, back)) return false;
  quill::ReadResult read = quill::ReadBmpBytes(back.data(), back.size());
  if (read.status != quill::ReadStatus::Ok) return ReportFailure(path, "the program's BMP reader refuses it");
  quill::ImageLock lock(read.image);
  if (read.width != quill::kMainWindowWidth || read.height != quill::kMainWindowHeight || lock.bitsPerPixel() != 24)
    return ReportFailure(path, "not 640 by 480 at 24 bits");
  if (!SameImage(read.image, image)) return ReportFailure(path, "reads back with other pixels");
  return true;
}

bool WriteFaceArchive(const std::string& path, const ArtSet& art) {
  if (art.faces.size() > kFaceNameTable) return ReportFailure(path, "more faces than the reader's name table holds");
  std::vector<quill::BlockHandle> entries;
  // Runs parallel to art.faces: images[i] is the source of face i and is compared with the decoded
  // face below.
  std::vector<quill::Image> images;
  for (const FacePicture& face : art.faces) {
    images.push_back(ToImage(face.picture));
    quill::BlockHandle entry = quill::MakeButtonFaceEntry(images.back(), face.fileName);
    if (!entry) {
      // The entries made before the failing one are released here, since the function leaves
      // without saving them.
      for (quill::BlockHandle e : entries) quill::FreeBlock(e);
      return ReportFailure(path, "cannot make the entry of " + face.fileName);
    }
    entries.push_back(entry);
  }
  if (!quill::SaveEntriesAsAlbum(path.c_str(), kFaceArchiveName, entries))
    return ReportFailure(path, "the album writer failed");

  // Read back the way the main window does, and find every face with its pixels.
  quill::ButtonFaceArchive archive;
  // From here on a failure sets ok instead of returning, so that the archive is freed on the way
  // out.
  bool whole = quill::ReadButtonFaces(path.c_str(), &archive);
  bool ok = whole && archive.faces.size() == art.faces.size();
  if (!ok) ReportFailure(path, "the face reader does not read every entry");
  for (size_t i = 0; ok && i < art.faces.size(); ++i) {
    // Faces are looked up by file name, not by position, so the order within the archive does not
    // matter.
    const quill::ButtonFace* face = quill::FindButtonFace(archive, art.faces[i].fileName);
    if (!face) {
      ok = ReportFailure(path, "the reader does not find " + art.faces[i].fileName);
      break;
    }
    quill::Image decoded = quill::DecodeButtonFace(*face);
    if (!decoded || !SameImage(decoded, images[i]))
      ok = ReportFailure(path, art.faces[i].fileName + " decodes to other pixels");
  }
  quill::FreeButtonFaces(&archive);
  return ok;
}

}  // namespace

bool WriteDataFiles(const std::string& dir) {
  // The sample photos take longest to draw: they are drawn while the rest is made.
  std::future<std::vector<Photo>> photos = StartDrawingSamplePhotos();
  ArtSet art;
  if (!BuildArtSet(&art)) return false;
  bool ok = true;
  // The call stands to the left of "&& ok" so that it runs even after an earlier failure; the
  // other way round, the first bad skin would skip all later ones.
  for (Skin skin : AllSkins()) ok = WriteSkin(dir + "/" + SkinFileName(skin), art.skins.at(skin)) && ok;
  ok = WriteFaceArchive(dir + "/" + kFaceArchive, art) && ok;
  ok = WriteSounds(dir) && ok;
  ok = WriteLabelFile(dir + "/lblspec.ini") && ok;
  ok = WriteAboutPictures(dir) && ok;
  // get() waits for the drawing to finish and may be called only once on this future.
  ok = WriteSampleAlbum(dir, photos.get()) && ok;
  return ok;
}

}  // namespace assets
