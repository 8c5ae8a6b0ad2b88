/*
 * Makes JPEG test files and decodes them using the library alone, and looks after the temporary
 * files they are stored in. Encoding and decoding are each split in two: the public function owns
 * the buffers and the job, and an inner Run function makes the library calls that may end in a
 * longjmp. The public function then destroys the library object whether the run succeeded or not.
 */
#include "formats/JpegTestFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <jpeglib.h>

namespace quill::test {
namespace {

// The same non-local exit as the program's, kept separate so that the reference decode
// does not depend on the code under test.
struct TestErrors {
  // Must stay the first member: Bail casts the library's pointer to it back to the whole
  // TestErrors.
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
};

void Quiet(j_common_ptr) {}
// The library requires that error_exit does not return, so this jumps back to the setjmp of the
// running job, which then returns false.
[[noreturn]] void Bail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TestErrors*>(cinfo->err)->recovery, 1);
}

// Lives in the caller's frame, so its contents are still valid after the jump and the caller can
// release them.
struct EncodeJob {
  const JpegSpec* shape;
  const SampleFn* sample;
  unsigned char* out;
  unsigned long size;
  jpeg_compress_struct cinfo;
  TestErrors errors;
  JSAMPLE* row;
};

// Holds nothing with a destructor: the longjmp lands here.
bool RunEncode(EncodeJob* job) {
  const JpegSpec& shape = *job->shape;
  jpeg_std_error(&job->errors.pub);
  job->errors.pub.output_message = Quiet;
  job->errors.pub.error_exit = Bail;
  job->cinfo.err = &job->errors.pub;
  // Has to precede the first library call that can fail; a jump with no setjmp behind it is
  // undefined.
  if (setjmp(job->errors.recovery)) return false;
  jpeg_create_compress(&job->cinfo);
  jpeg_mem_dest(&job->cinfo, &job->out, &job->size);
  j_compress_ptr c = &job->cinfo;
  c->image_width = shape.width;
  c->image_height = shape.height;
  switch (shape.space) {
    case JpegSpace::Gray: c->input_components = 1; c->in_color_space = JCS_GRAYSCALE; break;
    case JpegSpace::YCbCr:
    case JpegSpace::Rgb: c->input_components = 3; c->in_color_space = JCS_RGB; break;
    case JpegSpace::AdobeCmyk:
    case JpegSpace::AdobeYcck: c->input_components = 4; c->in_color_space = JCS_CMYK; break;
    case JpegSpace::TwoChannel: c->input_components = 2; c->in_color_space = JCS_UNKNOWN; break;
  }
  // Reads in_color_space, so that must be set by now, and picks the file's colour space from it:
  // RGB input becomes YCbCr, CMYK stays CMYK. The two exceptions below therefore have to come
  // afterwards.
  jpeg_set_defaults(c);
  if (shape.space == JpegSpace::Rgb) jpeg_set_colorspace(c, JCS_RGB);
  if (shape.space == JpegSpace::AdobeYcck) jpeg_set_colorspace(c, JCS_YCCK);
  // TRUE holds the table entries to 255, which keeps low qualities baseline.
  jpeg_set_quality(c, shape.quality, TRUE);
  if (shape.space == JpegSpace::Gray || shape.space == JpegSpace::YCbCr) {
    c->write_JFIF_header = shape.jfif ? TRUE : FALSE;
    c->density_unit = static_cast<UINT8>(shape.densityUnit);
    c->X_density = static_cast<UINT16>(shape.xDensity);
    c->Y_density = static_cast<UINT16>(shape.yDensity);
  }
  // The scan script depends on the colour space and component count, so both must be final here.
  if (shape.progressive) jpeg_simple_progression(c);
  jpeg_start_compress(c, TRUE);
  const int n = c->input_components;
  while (c->next_scanline < c->image_height) {
    const int y = static_cast<int>(c->next_scanline);
    for (int x = 0; x < shape.width; ++x)
      for (int k = 0; k < n; ++k) job->row[x * n + k] = (*job->sample)(x, y, k);
    JSAMPROW r = job->row;
    jpeg_write_scanlines(c, &r, 1);
  }
  jpeg_finish_compress(c);
  return true;
}

struct DecodeJob {
  const std::vector<std::uint8_t>* bytes;
  JpegPicture* picture;
  jpeg_decompress_struct cinfo;
  TestErrors errors;
};

bool RunDecode(DecodeJob* job) {
  jpeg_std_error(&job->errors.pub);
  job->errors.pub.output_message = Quiet;
  job->errors.pub.error_exit = Bail;
  job->cinfo.err = &job->errors.pub;
  if (setjmp(job->errors.recovery)) return false;
  j_decompress_ptr d = &job->cinfo;
  jpeg_create_decompress(d);
  jpeg_mem_src(d, job->bytes->data(), static_cast<unsigned long>(job->bytes->size()));
  // TRUE makes a file with tables but no image a fatal error.
  jpeg_read_header(d, TRUE);
  JpegPicture& p = *job->picture;
  for (int i = 0; i < NUM_QUANT_TBLS; ++i) {
    // A file usually defines fewer tables than there are slots; unused ones are null.
    if (!d->quant_tbl_ptrs[i]) continue;
    p.quantTables.emplace_back(d->quant_tbl_ptrs[i]->quantval, d->quant_tbl_ptrs[i]->quantval + DCTSIZE2);
  }
  p.jfif = d->saw_JFIF_marker;
  p.densityUnit = d->density_unit;
  p.xDensity = d->X_density;
  p.yDensity = d->Y_density;
  jpeg_start_decompress(d);
  p.width = static_cast<int>(d->output_width);
  p.height = static_cast<int>(d->output_height);
  p.components = d->output_components;
  // Sized once before the loop, because the library writes each row straight into this buffer.
  p.samples.assign(std::size_t(p.width) * p.height * p.components, 0);
  while (d->output_scanline < d->output_height) {
    JSAMPROW r = p.samples.data() + std::size_t(d->output_scanline) * p.width * p.components;
    jpeg_read_scanlines(d, &r, 1);
  }
  jpeg_finish_decompress(d);
  return true;
}

// The random seed keeps apart processes that share the temporary folder, the counter keeps apart
// names within one process.
std::string UniqueName(const std::string& suffix) {
  static unsigned counter = 0;
  static const unsigned seed = std::random_device{}();
  return "qj" + std::to_string(seed % 100000) + "_" + std::to_string(counter++) + suffix;
}

}  // namespace

std::uint8_t PatternSample(int x, int y, int c) {
  // The last term adds 72 in alternate 8 x 8 squares, giving hard edges at block borders. For x =
  // 8, y = 0, c = 1: 56 + 0 + 85 + 72 = 213.
  return static_cast<std::uint8_t>((x * 7 + y * 13 + c * 85 + ((x ^ y) & 8) * 9) & 0xFF);
}

// Returns an empty vector when the library reports a fatal error.
std::vector<std::uint8_t> EncodeJpeg(const JpegSpec& shape, const SampleFn& sample) {
  // Four samples per pixel is the most any JpegSpace needs.
  std::vector<JSAMPLE> row(std::size_t(shape.width) * 4);
  // Zeroed on purpose: a null out with size 0 makes jpeg_mem_dest allocate the buffer itself, and
  // a zeroed cinfo can be destroyed even if its creation failed.
  EncodeJob job{};
  job.shape = &shape;
  job.sample = &sample;
  job.row = row.data();
  const bool ok = RunEncode(&job);
  jpeg_destroy_compress(&job.cinfo);
  std::vector<std::uint8_t> bytes;
  if (ok) bytes.assign(job.out, job.out + job.size);
  // The library allocated this with malloc; free accepts null if it never got that far.
  std::free(job.out);
  return bytes;
}

JpegPicture DecodeJpegReference(const std::vector<std::uint8_t>& bytes) {
  JpegPicture picture;
  DecodeJob job{};
  job.bytes = &bytes;
  job.picture = &picture;
  // After a failure the picture may be partly filled in, so callers must check ok first.
  picture.ok = RunDecode(&job);
  jpeg_destroy_decompress(&job.cinfo);
  return picture;
}

TempFile::TempFile(const std::string& suffix)
    : path_((std::filesystem::temp_directory_path() / UniqueName(suffix)).string()) {}

TempFile::~TempFile() {
  // The error_code form does not throw, and a file that was never written is no error.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void TempFile::write(const std::vector<std::uint8_t>& bytes) const {
  // Truncating lets one TempFile be written repeatedly without leftovers from a longer file.
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempFile::write(const std::string& text) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<std::uint8_t> TempFile::read() const {
  // A missing file reads as an empty vector.
  std::ifstream in(path_, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::size_t> FindMarkers(const std::vector<std::uint8_t>& bytes, std::uint8_t code) {
  std::vector<std::size_t> at;
  // Writing i + 1 < size instead of i < size - 1 avoids wrapping round on empty input.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == code) at.push_back(i);
  return at;
}

const std::uint8_t* PixelFromTop(const ImageLock& lock, int x, int y) {
  // Points into the locked image, so it must not be used once the lock is gone.
  return lock.rowFromTop(y) + std::size_t(x) * (lock.bitsPerPixel() / 8);
}

}  // namespace quill::test
