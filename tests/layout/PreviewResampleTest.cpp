// The page view's nearest-pixel copy of a photo.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "image/Image.h"
#include "layout/PreviewResample.h"

namespace quill {
namespace {

// A w by h 24-bit Image whose stored pixel (x, row) is blue x, green row, red 7.
Image Numbered(int w, int h) {
  Image image = Image::Create(w, h, 24, 0);
  ImageLock lock(image);
  // The two resolutions differ so that a copy which swapped them would fail.
  lock.setResolution(2835, 3780);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = lock.rowFromBottom(row) + 3 * x;
      // Coordinates are stored in single bytes, so a source side over 256 would wrap and make the
      // expected values wrong; the largest here is 200.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(row);
      p[2] = 7;
    }
  return image;
}

TEST(PreviewResample, NearestStoredPixelAndTheSourceHeader) {
  struct Case {
    int sw, sh, w, h;
  } const cases[] = {{10, 6, 4, 3}, {3, 3, 7, 5}, {1, 1, 2, 2}, {200, 100, 1, 1}};
  for (const Case& c : cases) {
    const Image source = Numbered(c.sw, c.sh);
    const Image copy = PreviewResample(source, c.w, c.h);
    ASSERT_TRUE(copy) << c.sw << "x" << c.sh;
    ImageLock lock(copy);
    EXPECT_EQ(lock.width(), c.w);
    EXPECT_EQ(lock.height(), c.h);
    EXPECT_EQ(lock.xResolution(), 2835);
    EXPECT_EQ(lock.yResolution(), 3780);
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        const std::uint8_t* p = lock.rowFromBottom(j) + 3 * i;
        // Source positions round down: 10 columns onto 4 read columns 0, 2, 5 and 7, and 3 onto 7
        // read 0, 0, 0, 1, 1, 2, 2. Rows follow the same rule, counted from the bottom in both
        // images.
        EXPECT_EQ(p[0], i * c.sw / c.w) << i << "," << j;
        EXPECT_EQ(p[1], j * c.sh / c.h) << i << "," << j;
        EXPECT_EQ(p[2], 7);
      }
  }
}

TEST(PreviewResample, RefusesWhatItCannotCopy) {
  test::PlatformFixture platform;
  // The source is made before failAll is set, so that the failure hits the copy and not this
  // image.
  const Image source = Numbered(4, 4);
  EXPECT_FALSE(PreviewResample(source, 0, 3));
  EXPECT_FALSE(PreviewResample(source, 3, -1));
  EXPECT_FALSE(PreviewResample(Image(), 3, 3));
  EXPECT_FALSE(PreviewResample(Image::Create(4, 4, 8, 256), 3, 3)) << "page photos are 24-bit";
  platform.blocks.failAll = true;
  platform.blocks.failAt = 1;
  EXPECT_FALSE(PreviewResample(source, 3, 3));
  // The count covers the whole test, so it also shows that the four refusals above put up no
  // message.
  EXPECT_EQ(platform.messages.shown.size(), 1u) << "the out-of-memory warning";
}

}  // namespace
}  // namespace quill
