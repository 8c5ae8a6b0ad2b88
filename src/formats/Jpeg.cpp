#include "formats/Jpeg.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "shell/Helpers.h"
#include "shell/ProcessState.h"
#include "tools/StatusHelpers.h"

// jpeglib.h needs FILE and size_t declared first; it declares its API as extern "C".
#include <jpeglib.h>
#include <jerror.h>

// The library calls in this file follow one rule: every function that calls setjmp, and
// every frame between it and the library's fatal-error exit, holds nothing with a
// destructor. The library objects, the FILE and the recovery point live in plain session
// records owned by the caller; the C++ objects (the Image and its lock) live in the callers
// above the setjmp frames, which the non-local return never crosses. Every path then ends
// in the same tear-down: destroy the library object, close the file.

namespace quill {
namespace {

constexpr int kNotEnoughMemory = 2004;
constexpr int kIndexedNotAvailable = 2323;
constexpr int kDiskError = 2329;

constexpr int kEscPollRows = 16;
constexpr int kGrayColours = 256;
constexpr std::uint32_t kGrayHeaderBytes = bih::kInfoHeaderSize + 4 * kGrayColours;
constexpr std::uint32_t kRgbHeaderBytes = bih::kInfoHeaderSize;

// JFIF density units.
constexpr int kDensityUnknown = 0;
constexpr int kDotsPerInch = 1;
constexpr int kDotsPerCentimetre = 2;
constexpr int kMaxDensity = 65535;

// A progressive file can hold any number of scans, and each one costs a pass over the
// whole picture even when it carries no data; a few hundred bytes of scan headers can
// keep the decoder busy for minutes. Real encoders write at most a few dozen scans, so a
// file with more than this many is refused.
constexpr int kMaxScans = 500;

JpegSettings gJpegSettings;

// ---------------------------------------------------------------------------------------
// Error manager: the library's standard one, whose message output formats the text and
// shows nothing (so warnings pass silently and decoding goes on), and whose fatal exit
// returns to the recovery point of the session.

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
};

void SilentOutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
}

[[noreturn]] void ReturnToRecoveryPoint(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(manager->recovery, 1);
}

void InstallErrorManager(ErrorManager* manager) {
  jpeg_std_error(&manager->pub);
  manager->pub.output_message = SilentOutputMessage;
  manager->pub.error_exit = ReturnToRecoveryPoint;
}

// The library's progress hook, used only to stop files with too many scans.
void LimitScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    cinfo->err->msg_code = JMSG_NOMESSAGE;
    (*cinfo->err->error_exit)(cinfo);
  }
}

// ---------------------------------------------------------------------------------------
// CMYK to RGB.

struct CmykTables {
  int blackGeneration[256];
  int underColourRemoval[256];
};

void BuildCmykTables(const JpegSettings& s, CmykTables* t) {
  const int b = s.blackGeneration;
  const int u = s.underColourRemoval;
  t->blackGeneration[0] = 0;
  for (int k = 1; k < 256; ++k) {
    t->blackGeneration[k] =
        b == 0 ? 255 : static_cast<int>(std::lround(255.0 * std::pow(k / 255.0, b / 100.0)));
  }
  for (int k = 0; k < 256; ++k) t->underColourRemoval[k] = (50 + k * u) / 100;
}

// Samples as the library gives them for Adobe files (inverted: 255 is no ink); k is the
// amount of black, m the lightest channel.
void CmykRowToBgr(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, const CmykTables* t) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
    const int k = 255 - in[3];
    const int m = std::max({int(in[0]), int(in[1]), int(in[2])});
    const int j = std::max(t->blackGeneration[k] + m - 255, t->underColourRemoval[k]);
    out[2] = static_cast<std::uint8_t>(std::max(in[0] - j, 0));
    out[1] = static_cast<std::uint8_t>(std::max(in[1] - j, 0));
    out[0] = static_cast<std::uint8_t>(std::max(in[2] - j, 0));
  }
}

void RgbRowToBgr(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, in += 3, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

void BgrRowToRgb(const std::uint8_t* in, JSAMPLE* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, in += 3, out += 3) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
  }
}

std::int32_t PixelsPerMetre(int unit, unsigned density) {
  switch (unit) {
    case kDotsPerInch: return static_cast<std::int32_t>(density * 3937u / 100u);
    case kDotsPerCentimetre: return static_cast<std::int32_t>(density * 100u);
    default: return 0;
  }
}

std::uint16_t DotsPerInch(std::int32_t pixelsPerMetre) {
  if (pixelsPerMetre <= 0) return 0;
  const std::int64_t dpi = (std::int64_t(pixelsPerMetre) * 100 + 1968) / 3937;
  return static_cast<std::uint16_t>(std::min<std::int64_t>(dpi, kMaxDensity));
}

// ---------------------------------------------------------------------------------------
// Reading.

struct DecodeSession {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  std::FILE* file;
  bool started;  // jpeg_start_decompress returned: rows may have been stored
};

// Where the rows go: the locked pixels of the Image.
struct RowTarget {
  std::uint8_t* pixels;
  std::uint32_t stride;
  const CmykTables* cmyk;  // for 4 components
};

enum class DecodeOutcome { Complete, Damaged, Failed, Aborted };

// Creates the object, attaches the file and reads the header up to the output size.
// False on any library error before that.
bool ReadHeader(DecodeSession* s) {
  InstallErrorManager(&s->errors);
  s->cinfo.err = &s->errors.pub;
  if (setjmp(s->errors.recovery)) return false;
  jpeg_create_decompress(&s->cinfo);
  s->progress.progress_monitor = LimitScans;
  s->cinfo.progress = &s->progress;
  jpeg_stdio_src(&s->cinfo, s->file);
  if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) return false;
#ifdef JCS_EXTENSIONS
  // The library writes colour rows in the Image's own blue, green, red order, straight
  // into the Image, sparing a copy of every row.
  if (s->cinfo.out_color_space == JCS_RGB) s->cinfo.out_color_space = JCS_EXT_BGR;
#endif
  jpeg_calc_output_dimensions(&s->cinfo);
  return true;
}

bool IsBgrOutput(const jpeg_decompress_struct& c) {
#ifdef JCS_EXTENSIONS
  return c.out_color_space == JCS_EXT_BGR;
#else
  return false;
#endif
}

// Decodes every row into the target, polling Esc and reporting progress every 16 rows.
DecodeOutcome DecodeRows(DecodeSession* s, const RowTarget* target) {
  if (setjmp(s->errors.recovery)) {
    return s->started ? DecodeOutcome::Damaged : DecodeOutcome::Failed;
  }
  j_decompress_ptr cinfo = &s->cinfo;
  jpeg_start_decompress(cinfo);
  s->started = true;

  const int components = cinfo->output_components;
  const JDIMENSION width = cinfo->output_width;
  const JDIMENSION height = cinfo->output_height;
  JSAMPARRAY buffer = nullptr;
  const bool direct = components == 1 || IsBgrOutput(*cinfo);
  if (!direct) {
    buffer = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                         width * components, 1);
  }

  PollAbort(1);  // an Esc pressed before the read started does not count
  while (cinfo->output_scanline < height) {
    const JDIMENSION line = cinfo->output_scanline;
    if (line % kEscPollRows == 0) {
      if (PollAbort(1)) return DecodeOutcome::Aborted;
      ShowProgress(static_cast<int>(std::uint64_t(line) * 100 / height), Activity::Reading);
    }
    std::uint8_t* row = target->pixels + std::size_t(height - 1 - line) * target->stride;
    JSAMPROW into = direct ? row : buffer[0];
    // The stdio source never suspends; a read that gives nothing would only loop.
    if (jpeg_read_scanlines(cinfo, &into, 1) != 1) return DecodeOutcome::Damaged;
    if (components == 3 && !direct) RgbRowToBgr(buffer[0], row, width);
    if (components == 4) CmykRowToBgr(buffer[0], row, width, target->cmyk);
  }
  jpeg_finish_decompress(cinfo);
  return DecodeOutcome::Complete;
}

void EndDecode(DecodeSession* s) {
  jpeg_destroy_decompress(&s->cinfo);
  std::fclose(s->file);
  s->file = nullptr;
}

// The output form the reader supports: 1 gray, 3 RGB or 4 CMYK components.
bool SupportedOutput(const jpeg_decompress_struct& c) {
  return (c.output_components == 1 && c.out_color_space == JCS_GRAYSCALE) ||
         (c.output_components == 3 && (c.out_color_space == JCS_RGB || IsBgrOutput(c))) ||
         (c.output_components == 4 && c.out_color_space == JCS_CMYK);
}

// ---------------------------------------------------------------------------------------
// Writing.

struct EncodeSession {
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  std::FILE* file;
  bool aborted;
};

struct EncodeSource {
  const std::uint8_t* pixels;  // the Image's bottom-up rows
  std::uint32_t stride;
  JDIMENSION width;
  JDIMENSION height;
  bool gray;
  std::uint16_t xDensity;
  std::uint16_t yDensity;
  int quality;
};

enum class EncodeOutcome { Complete, Failed, Aborted };

EncodeOutcome EncodeRows(EncodeSession* s, const EncodeSource* src) {
  InstallErrorManager(&s->errors);
  s->cinfo.err = &s->errors.pub;
  if (setjmp(s->errors.recovery)) {
    return s->aborted ? EncodeOutcome::Aborted : EncodeOutcome::Failed;
  }
  j_compress_ptr cinfo = &s->cinfo;
  jpeg_create_compress(cinfo);
  jpeg_stdio_dest(cinfo, s->file);

  cinfo->image_width = src->width;
  cinfo->image_height = src->height;
  cinfo->input_components = src->gray ? 1 : 3;
  cinfo->in_color_space = src->gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, src->quality, TRUE);
  cinfo->density_unit = kDotsPerInch;
  cinfo->X_density = src->xDensity;
  cinfo->Y_density = src->yDensity;
  jpeg_start_compress(cinfo, TRUE);

  JSAMPARRAY buffer = nullptr;
  if (!src->gray) {
    buffer = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                         src->width * 3, 1);
  }

  PollAbort(1);  // an Esc pressed before the save started does not count
  while (cinfo->next_scanline < src->height) {
    const JDIMENSION line = cinfo->next_scanline;
    if (line % kEscPollRows == 0) {
      if (PollAbort(1)) {
        s->aborted = true;
        break;
      }
      ShowProgress(static_cast<int>(std::uint64_t(line) * 100 / src->height), Activity::Saving);
    }
    const std::uint8_t* row = src->pixels + std::size_t(src->height - 1 - line) * src->stride;
    JSAMPROW from;
    if (src->gray) {
      // The library only reads the rows it is given.
      from = const_cast<JSAMPROW>(row);
    } else {
      BgrRowToRgb(row, buffer[0], src->width);
      from = buffer[0];
    }
    jpeg_write_scanlines(cinfo, &from, 1);
  }
  // After an Esc the missing lines make this a fatal error, which ends at the recovery
  // point above as an abort.
  jpeg_finish_compress(cinfo);
  return s->aborted ? EncodeOutcome::Aborted : EncodeOutcome::Complete;
}

}  // namespace

void SetJpegSettings(const JpegSettings& settings) {
  gJpegSettings.blackGeneration = std::clamp(settings.blackGeneration, 0, 100);
  gJpegSettings.underColourRemoval = std::clamp(settings.underColourRemoval, 0, 100);
}

const JpegSettings& CurrentJpegSettings() { return gJpegSettings; }

ReadResult ReadJpeg(OwnerWindow owner) {
  std::FILE* file = std::fopen(CurrentFileName, "rb");
  if (!file) {
    ShowFileNotFound(owner);
    return ReadResult::Failed(ReadStatus::ReadFailed);
  }

  DecodeSession session{};
  session.file = file;
  if (!ReadHeader(&session) || !SupportedOutput(session.cinfo)) {
    EndDecode(&session);
    return ReadResult::Failed(ReadStatus::Unreadable);
  }

  const jpeg_decompress_struct& c = session.cinfo;
  const bool gray = c.output_components == 1;
  const std::int32_t width = static_cast<std::int32_t>(c.output_width);
  const std::int32_t height = static_cast<std::int32_t>(c.output_height);

  // The Image is made before decoding starts, so that a picture too large for memory is
  // refused before the library sets up its own buffers for it. Image::Create warns.
  Image image = Image::Create(width, height, gray ? 8 : 24, gray ? kGrayColours : 0);
  if (!image) {
    EndDecode(&session);
    return ReadResult::Failed(ReadStatus::Unreadable);
  }

  CmykTables cmyk;
  if (c.output_components == 4) BuildCmykTables(gJpegSettings, &cmyk);

  DecodeOutcome outcome;
  {
    ImageLock lock(image);
    if (gray) {
      for (int i = 0; i < kGrayColours; ++i) {
        std::uint8_t* e = lock.colour(i);
        e[0] = e[1] = e[2] = static_cast<std::uint8_t>(i);
      }
    }
    const bool jfif = c.saw_JFIF_marker;
    const int unit = jfif ? c.density_unit : kDensityUnknown;
    lock.setResolution(PixelsPerMetre(unit, c.X_density), PixelsPerMetre(unit, c.Y_density));

    const RowTarget target{lock.pixels(), lock.stride(), &cmyk};
    outcome = DecodeRows(&session, &target);
  }
  EndDecode(&session);
  ShowProgress(100, Activity::Reading);

  switch (outcome) {
    case DecodeOutcome::Complete:
    case DecodeOutcome::Damaged:
      return ReadResult::Success(std::move(image), width, height,
                                 gray ? kGrayHeaderBytes : kRgbHeaderBytes);
    case DecodeOutcome::Aborted:
      return ReadResult::Failed(ReadStatus::ReadFailed);
    case DecodeOutcome::Failed:
      break;
  }
  return ReadResult::Failed(ReadStatus::Unreadable);
}

int WriteJpeg(const Image& image, const char* path, int quality, OwnerWindow owner) {
  if (!image) return kWriteAborted;
  const ImageKind kind = ImageKindOf(image);
  if (kind != ImageKind::Gray8 && kind != ImageKind::Rgb24) {
    ShowWarning(owner, kIndexedNotAvailable);
    return kWriteAborted;
  }

  ImageLock lock(image);
  EncodeSource src{};
  src.width = static_cast<JDIMENSION>(lock.width());
  src.height = static_cast<JDIMENSION>(lock.height());
  src.gray = kind == ImageKind::Gray8;
  src.stride = lock.stride();
  src.pixels = lock.pixels();
  src.xDensity = DotsPerInch(lock.xResolution());
  src.yDensity = DotsPerInch(lock.yResolution());
  src.quality = std::clamp(quality, 1, 100);
  // An Image whose header claims more rows than its block holds is not written.
  std::uint32_t stride = 0, imageBytes = 0;
  if (lock.width() <= 0 || lock.height() <= 0 ||
      !CheckedImageBytes(src.gray ? 8 : 24, src.width, src.height, &stride, &imageBytes) ||
      lock.headerBytes() + std::size_t(imageBytes) > lock.blockSize()) {
    return kWriteFailed;
  }

  std::FILE* file = std::fopen(path, "wb");
  if (!file) {
    ShowWarning(owner, kDiskError);
    return kWriteNotCreated;
  }

  EncodeSession session{};
  session.file = file;
  const EncodeOutcome outcome = EncodeRows(&session, &src);
  // The library's destination flushes and checks the stream when finishing; a close that
  // still fails means the last bytes never reached the disk.
  const bool closed = std::fclose(file) == 0;
  jpeg_destroy_compress(&session.cinfo);
  ShowProgress(100, Activity::Saving);

  switch (outcome) {
    case EncodeOutcome::Complete: return closed ? kWriteOk : kWriteFailed;
    case EncodeOutcome::Aborted: return kWriteAborted;
    case EncodeOutcome::Failed: break;
  }
  return kWriteFailed;
}

}  // namespace quill
