#include "SampleAlbum.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "FileOutput.h"
#include "SamplePhotos.h"
#include "album/Album.h"
#include "album/AlbumEntry.h"
#include "album/AlbumEnvironment.h"
#include "album/PathBase.h"
#include "album/Thumbnail.h"
#include "formats/Jpeg.h"
#include "shell/ProcessState.h"

namespace assets {
namespace {

constexpr const char* kPhotoFolder = "photos";
constexpr const char* kAlbumFolder = "ALBUMS";
constexpr const char* kAlbumList = "albums.lst";
// High enough that the grain and the soft skies keep no blocks or bands.
constexpr int kJpegQuality = 90;
// How far a decoded pixel may lie from what was drawn, on average over the picture: the
// grain costs a few levels; a broken writer (channels swapped, rows shifted) costs tens.
constexpr double kMostMeanError = 8.0;
// An install directory to complete the paths with when the album is read back.
constexpr const char* kSomeProgramDirectory = "C:\\Program Files\\Quillora 2.0\\";

}  // namespace

// Drawn in parallel: each photo is independent, and drawing them is what takes the time.
std::vector<Photo> DrawSamplePhotos() {
  const std::vector<SamplePhoto>& list = SamplePhotos();
  std::vector<Photo> photos(list.size(), Photo(1, 1));
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < list.size(); ++i)
    workers.emplace_back([&, i] { photos[i] = list[i].draw(list[i].width, list[i].height); });
  for (std::thread& t : workers) t.join();
  return photos;
}

std::future<std::vector<Photo>> StartDrawingSamplePhotos() {
  return std::async(std::launch::async, DrawSamplePhotos);
}

namespace {

double MeanError(const quill::Image& a, const quill::Image& b) {
  quill::ImageLock x(a), y(b);
  if (!x || !y || x.width() != y.width() || x.height() != y.height() || x.bitsPerPixel() != 24 ||
      y.bitsPerPixel() != 24)
    return 1e9;
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const std::uint8_t* p = x.rowFromTop(row);
    const std::uint8_t* q = y.rowFromTop(row);
    for (int i = 0; i < x.width() * 3; ++i) sum += std::abs(int(p[i]) - int(q[i]));
  }
  return sum / (3.0 * x.width() * x.height());
}

// The program's JPEG reader takes its path from CurrentFileName, which it keeps in lower
// case: the photo is read by its own (lower-case) name from inside its folder.
quill::Image ReadBack(const std::string& folder, const std::string& name) {
  std::error_code error;
  const std::filesystem::path before = std::filesystem::current_path(error);
  if (error) return {};
  std::filesystem::current_path(folder, error);
  if (error) return {};
  quill::ReadResult read;
  if (quill::SetCurrentFileName(name.c_str())) read = quill::ReadJpeg(nullptr);
  std::filesystem::current_path(before, error);
  if (read.status != quill::ReadStatus::Ok || error) return {};
  return std::move(read.image);
}

bool WritePhoto(const std::string& folder, const SamplePhoto& sample, const Photo& photo,
                std::vector<quill::BlockHandle>* entries) {
  const std::string path = folder + "/" + sample.fileName;
  quill::Image drawn = PhotoToImage(photo);
  if (!drawn) return ReportFailure(path, "out of memory");
  if (quill::WriteJpeg(drawn, path.c_str(), kJpegQuality) != quill::kWriteOk)
    return ReportFailure(path, "the program's JPEG writer failed");
  quill::Image read = ReadBack(folder, sample.fileName);
  if (!read) return ReportFailure(path, "the program's JPEG reader refuses it");
  const double error = MeanError(read, drawn);
  if (error > kMostMeanError)
    return ReportFailure(path, "reads back with other pixels (mean error " + std::to_string(error) + ")");

  // The entry the program itself would make for the file, its path relative to the
  // program directory since the install directory is the user's choice.
  quill::AlbumEntrySource source;
  source.path = std::string(kPhotoFolder) + "\\" + sample.fileName;
  source.description = sample.description;
  source.pathBase = quill::kPathInProgram;
  quill::PictureFileStatus(path.c_str(), &source.fileSize, &source.fileTime);
  quill::BlockHandle entry = quill::MakeAlbumEntryFor(read, source);
  if (!entry) return ReportFailure(path, "cannot make its album entry");
  entries->push_back(entry);
  return true;
}

// Reads the album the way the program does, with an install directory in place, and finds
// every photo with its caption, size and thumbnail.
bool CheckAlbum(const std::string& path, const std::vector<SamplePhoto>& list) {
  const quill::AlbumEnvironment saved = quill::CurrentAlbumEnvironment();
  quill::AlbumEnvironment environment = saved;
  environment.programDirectory = kSomeProgramDirectory;
  quill::InstallAlbumEnvironment(environment);
  bool ok = quill::LoadAlbum(path.c_str());
  if (!ok) ReportFailure(path, "LoadAlbum does not read every entry");
  if (ok && quill::AlbumEntryCount() != static_cast<int>(list.size()))
    ok = ReportFailure(path, "holds " + std::to_string(quill::AlbumEntryCount()) + " entries");
  for (std::size_t i = 0; ok && i < list.size(); ++i) {
    const quill::BlockHandle entry = quill::AlbumEntryAt(static_cast<int>(i));
    const quill::AlbumRecord record = quill::AlbumEntryRecord(entry);
    const std::string expected = std::string(kSomeProgramDirectory) + kPhotoFolder + "\\" + list[i].fileName;
    const quill::ThumbnailSize size = quill::ThumbnailSizeFor(list[i].width, list[i].height);
    quill::Image thumbnail = quill::AlbumEntryThumbnail(entry);
    quill::ImageLock lock(thumbnail);
    if (record.path != expected || record.pathBase != quill::kPathComplete)
      ok = ReportFailure(path, "entry " + std::to_string(i) + " reads as " + record.path);
    else if (record.description != list[i].description || record.width != list[i].width ||
             record.height != list[i].height || record.bitsPerPixel != 24)
      ok = ReportFailure(path, "entry " + std::to_string(i) + " has another caption or size");
    else if (!lock || lock.width() != size.width || lock.height() != size.height)
      ok = ReportFailure(path, "entry " + std::to_string(i) + " has no sound thumbnail");
  }
  quill::ClearAlbum();
  quill::InstallAlbumEnvironment(saved);
  return ok;
}

}  // namespace

bool WriteSampleAlbum(const std::string& dir) { return WriteSampleAlbum(dir, DrawSamplePhotos()); }

bool WriteSampleAlbum(const std::string& dir, const std::vector<Photo>& photos) {
  const std::string photoDir = dir + "/" + kPhotoFolder;
  const std::string albumDir = dir + "/" + kAlbumFolder;
  std::error_code error;
  std::filesystem::create_directories(photoDir, error);
  if (error) return ReportFailure(photoDir, error.message());
  std::filesystem::create_directories(albumDir, error);
  if (error) return ReportFailure(albumDir, error.message());

  const std::vector<SamplePhoto>& list = SamplePhotos();
  if (photos.size() != list.size()) return ReportFailure(photoDir, "the photos were not drawn");
  std::vector<quill::BlockHandle> entries;
  bool ok = true;
  for (std::size_t i = 0; ok && i < list.size(); ++i) ok = WritePhoto(photoDir, list[i], photos[i], &entries);
  if (!ok) {
    for (quill::BlockHandle entry : entries) quill::FreeAlbumEntry(entry);
    return false;
  }
  const std::string albumPath = albumDir + "/" + kSampleAlbumFile;
  if (!quill::SaveEntriesAsAlbum(albumPath.c_str(), kSampleAlbumName, entries))
    return ReportFailure(albumPath, "the album writer failed");
  if (!CheckAlbum(albumPath, list)) return false;

  const std::string line = std::string(kSampleAlbumFile) + "=" + kSampleAlbumName + "\n";
  return WriteFileBytes(albumDir + "/" + kAlbumList, std::vector<std::uint8_t>(line.begin(), line.end()));
}

}  // namespace assets
