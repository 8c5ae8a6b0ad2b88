// The rules of the Rotate and Image Size dialogs and of the geometry commands on a
// document record.
#include <gtest/gtest.h>

#include <limits>

#include "ConversionFixtures.h"
#include "TestSupport.h"
#include "controls/ControlRules.h"
#include "image/DocumentRecord.h"
#include "ops/DocumentGeometry.h"
#include "ops/GeometryDialogs.h"
#include "shell/CommandIds.h"
#include "shell/Helpers.h"

namespace quill {
namespace {

// The result lies in 0..359 for either sign. The range ends give 2147483647 % 360 = 127 and, for
// the minimum, 359 - 127 = 232; the expected value is worked out in long long because 2147483648
// does not fit 32 bits.
TEST(RotateDialogRules, AnglesAreNormalisedToOneTurn) {
  struct Case {
    std::int32_t typed;
    int angle;
  } const cases[] = {
      {370, 10}, {-30, 330}, {0, 0}, {359, 359}, {360, 0}, {720, 0}, {-1, 359}, {-360, 0}, {-361, 359},
      {std::numeric_limits<std::int32_t>::max(), 2147483647 % 360},
      {std::numeric_limits<std::int32_t>::min(), 359 - static_cast<int>((359 + 2147483648ll) % 360)},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseRotateAngle(c.typed), c.angle) << c.typed;
}

TEST(RotateDialogRules, TheBoxMustHoldAWholeNumber) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  } const cases[] = {
      {"30", true, 30},   {"-30", true, -30}, {" +7 ", true, 7}, {"", false, 0},   {"-", false, 0},
      {"3x", false, 0},   {"1.5", false, 0},  {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(ParseWholeNumber(c.text, &v), c.ok) << "\"" << c.text << "\"";
    // The number is compared only for accepted text; what a refused text leaves in v is not laid
    // down here.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// The result is the full turn less the typed angle: 30 gives 360 - 30 = 330, but 0 has to stay 0
// and not become 360. A flip gives 0 even when an angle is passed.
TEST(RotateDialogRules, CommandsTurnTheUsersAngleCounterClockwise) {
  EXPECT_EQ(RotateCommandAngle(CMD_ROTATE_LEFT, 0), 270);
  EXPECT_EQ(RotateCommandAngle(CMD_ROTATE_180, 0), 180);
  EXPECT_EQ(RotateCommandAngle(CMD_ROTATE_RIGHT, 0), 90);
  EXPECT_EQ(RotateCommandAngle(CMD_ROTATE_DEGREES, 30), 330);
  EXPECT_EQ(RotateCommandAngle(CMD_ROTATE_DEGREES, 0), 0);
  EXPECT_EQ(RotateCommandAngle(CMD_FLIP_VERTICAL, 30), 0);
}

TEST(RotateDialogRules, TheDialPointsWhereTheAngleWasTyped) {
  // Round trip over each whole degree. On a circle of radius 1000 one degree is about 17 units
  // long, so rounding an offset to a whole unit cannot reach the next degree.
  for (int angle = 0; angle < 360; ++angle) {
    const DialOffset p = DialPointForAngle(angle, 1000);
    EXPECT_EQ(DialAngle(p.dx, p.dy), angle);
  }
  EXPECT_EQ(DialAngle(DialPointForAngle(370, 1000).dx, DialPointForAngle(370, 1000).dy), 10);
}

TEST(ImageSizeRules, OpeningValues) {
  // The header counts pixels per metre and the form per inch: 11811 x 0.0254 = 299.9994, which
  // must round to 300 rather than be cut to 299.
  const ImageSizeForm f = OpenImageSizeForm(800, 600, 11811, 24, true);
  EXPECT_EQ(f.width, 800);
  EXPECT_EQ(f.height, 600);
  EXPECT_EQ(f.widthScale, 100);
  EXPECT_EQ(f.heightScale, 100);
  EXPECT_EQ(f.resolution, 300);
  // 8192 bits are one kilobyte: 11520000 / 8192 is 1406 in whole numbers, and the added 1 makes
  // 1407.
  EXPECT_EQ(DataSizeKilobytes(f), 24ll * 600 * 800 / 8192 + 1);
  EXPECT_EQ(OpenImageSizeForm(10, 10, 0, 8, true).resolution, 200);  // no resolution in the header
  EXPECT_EQ(OpenImageSizeForm(10, 10, -50, 8, true).resolution, 200);
  EXPECT_FALSE(ImageSizeAcceptable(f)) << "nothing changed";
}

TEST(ImageSizeRules, LinkedBoxes) {
  // An edited box updates its partner: width 400 of 800 is 50 percent. With the aspect kept the
  // other side follows, 600 x 50 / 100 = 300; without it, height and its scale stay. The huge
  // scale would give 800 x 2000000000 / 100 = 16000000000, so the width stops at the 32-bit
  // maximum while the scale keeps the typed number.
  struct Case {
    const char* name;
    bool keepAspect;
    SizeBox box;
    std::int32_t value;
    std::int32_t width, height, widthScale, heightScale;
  } const cases[] = {
      {"keep-aspect width", true, SizeBox::Width, 400, 400, 300, 50, 50},
      {"keep-aspect width scale", true, SizeBox::WidthScale, 25, 200, 150, 25, 25},
      {"keep-aspect height", true, SizeBox::Height, 150, 200, 150, 25, 25},
      {"keep-aspect height scale", true, SizeBox::HeightScale, 200, 1600, 1200, 200, 200},
      {"free width", false, SizeBox::Width, 400, 400, 600, 50, 100},
      {"free height scale", false, SizeBox::HeightScale, 33, 800, 198, 100, 33},
      {"rounding of the scale", false, SizeBox::Width, 5, 5, 600, 1, 100},  // 0.625 rounds up
      {"a huge number stays in range", false, SizeBox::WidthScale, 2000000000,
       std::numeric_limits<std::int32_t>::max(), 600, 2000000000, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageSizeForm f = OpenImageSizeForm(800, 600, 2835, 24, c.keepAspect);
    SetSizeBox(f, c.box, c.value);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    EXPECT_EQ(f.widthScale, c.widthScale);
    EXPECT_EQ(f.heightScale, c.heightScale);
    // The long long factor comes first so that the whole product is 64-bit; with the clamped width
    // it is far beyond 32 bits.
    EXPECT_EQ(DataSizeKilobytes(f), 24ll * f.height * f.width / 8192 + 1);
  }
}

TEST(ImageSizeRules, WhatOkAcceptsAndAsks) {
  // The form opens at 2835 pixels per metre, which is 72 per inch, so rows with 72 leave the
  // resolution alone. The resolution-only answer depends on the size being unchanged and not on
  // whether OK is allowed: "no change" and "negative resolution" expect true for it although
  // neither is acceptable.
  struct Case {
    const char* name;
    std::int32_t width, height;
    int resolution;
    bool acceptable, asksResolutionOnly;
  } const cases[] = {
      {"new resolution only", 800, 600, 300, true, true},
      {"new size", 400, 300, 72, true, false},
      {"no change", 800, 600, 72, false, true},
      {"width 0", 0, 600, 72, false, false},
      {"negative resolution", 800, 600, -1, false, true},
      {"resolution 0 is allowed", 800, 600, 0, true, true},
      {"too wide for a document", 70000, 600, 72, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The aspect is not kept, so setting the height afterwards does not alter the width just set.
    ImageSizeForm f = OpenImageSizeForm(800, 600, 2835, 24, false);
    SetSizeBox(f, SizeBox::Width, c.width);
    SetSizeBox(f, SizeBox::Height, c.height);
    SetSizeBox(f, SizeBox::Resolution, c.resolution);
    EXPECT_EQ(ImageSizeAcceptable(f), c.acceptable);
    EXPECT_EQ(ImageSizeAsksResolutionOnly(f), c.asksResolutionOnly);
  }
}

// Gives each test a record that owns a 5 x 3 picture through a raw handle. The same picture is
// built a second time in image_, because commands replace the record's Image and the tests need an
// untouched one to compare with.
class DocumentGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_ = AllocDocumentRecord();
    image_ = test::MakeRgb(5, 3, [](int x, int y) { return test::Rgb{x * 40, y * 80, 7}; });
    RecordLock r(record_);
    r->image = test::MakeRgb(5, 3, [](int x, int y) { return test::Rgb{x * 40, y * 80, 7}; }).release();
    r->width = 5;
    r->height = 3;
    r->headerBytes = 40;
  }
  void TearDown() override {
    {
      // Wrapping the raw handle in an Image takes ownership back, so reset can free whichever
      // picture the record holds by now. The inner scope ends the lock before the record's own
      // block is freed.
      RecordLock r(record_);
      Image(r->image).reset();
    }
    FreeBlock(record_);
  }
  // Declared first and so destroyed last: image_ is released while the platform fixture is still
  // in place.
  test::PlatformFixture platform;
  BlockHandle record_ = nullptr;
  Image image_;  // the record's first picture, for comparisons
};

TEST_F(DocumentGeometryTest, CommandsReplaceTheImageAndItsSize) {
  // The cases run in order on one record, each starting from the size the one before left: the
  // right turn makes 3 x 5 and the left turn 5 x 3 again. For 330 degrees the bounding box is 5
  // cos 30 + 3 sin 30 = 5.83 by 5 sin 30 + 3 cos 30 = 5.10, to the nearest pixel 6 x 5.
  struct Case {
    int command, angle;
    std::uint16_t width, height;
  } const cases[] = {
      {CMD_FLIP_HORIZONTAL, 0, 5, 3}, {CMD_FLIP_VERTICAL, 0, 5, 3}, {CMD_ROTATE_RIGHT, 90, 3, 5},
      {CMD_ROTATE_LEFT, 270, 5, 3},   {CMD_ROTATE_180, 180, 5, 3},  {CMD_ROTATE_DEGREES, 330, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    BlockHandle before;
    {
      RecordLock r(record_);
      before = r->image;
    }
    Image previous = ApplyGeometryToRecord(record_, c.command, c.angle, {255, 255, 255});
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous.handle(), before) << "the caller receives the old Image";
    RecordLock r(record_);
    // previous still owns the old block here, so its handle cannot have been given to the new
    // Image.
    EXPECT_NE(r->image, before);
    EXPECT_EQ(r->width, c.width);
    EXPECT_EQ(r->height, c.height);
    ImageLock lock(r->image);
    EXPECT_EQ(lock.width(), c.width);
    EXPECT_EQ(lock.height(), c.height);
  }
}

TEST_F(DocumentGeometryTest, RightThenLeftGivesThePictureBack) {
  ApplyGeometryToRecord(record_, CMD_ROTATE_RIGHT, 90, {});
  ApplyGeometryToRecord(record_, CMD_ROTATE_LEFT, 270, {});
  RecordLock r(record_);
  // Looks at the record's Image without owning it; the record must keep the handle for TearDown.
  // The comparison covers header and resolution as well as pixels.
  BorrowedImage now(r->image);
  EXPECT_EQ(test::BlockBytes(now.get()), test::BlockBytes(image_));
}

TEST_F(DocumentGeometryTest, NothingChangesOnFailureOrWithASelection) {
  BlockHandle before;
  {
    RecordLock r(record_);
    before = r->image;
  }
  // Esc is reported at the first poll, so the flip is abandoned at its start.
  platform.keys.escapeAfter = 1;
  EXPECT_FALSE(ApplyGeometryToRecord(record_, CMD_FLIP_VERTICAL, 0, {}));
  // Cleared before the next calls, so that their refusals come from the command and the selection
  // and not from Esc.
  platform.keys.escapeAfter = 0;
  EXPECT_FALSE(ApplyGeometryToRecord(record_, CMD_IMAGE_SIZE, 0, {}));
  {
    RecordLock r(record_);
    r->selectionKind = 1;
  }
  EXPECT_FALSE(ApplyGeometryToRecord(record_, CMD_FLIP_VERTICAL, 0, {}));
  RecordLock r(record_);
  EXPECT_EQ(r->image, before);
  EXPECT_EQ(r->width, 5);
  BorrowedImage now(r->image);
  EXPECT_EQ(test::BlockBytes(now.get()), test::BlockBytes(image_));
}

TEST_F(DocumentGeometryTest, ResolutionOnlyChangesTheHeaderInPlace) {
  RecordLock r(record_);
  BorrowedImage now(r->image);
  std::vector<std::uint8_t> before = test::BlockBytes(now.get());
  // 300 per inch is 300 / 0.0254 = 11811.02 per metre, stored as 11811. The fixture starts with
  // 2835 and 3780, so both fields have to change.
  ASSERT_TRUE(SetImageResolution(r->image, 300));
  std::vector<std::uint8_t> after = test::BlockBytes(now.get());
  ImageLock lock(r->image);
  EXPECT_EQ(lock.xResolution(), 11811);
  EXPECT_EQ(lock.yResolution(), 11811);
  // The two resolution fields are adjacent and four bytes each; each byte outside them must be as
  // before.
  for (std::size_t i = 0; i < before.size(); ++i)
    if (i < bih::kXPelsPerMeter || i >= bih::kYPelsPerMeter + 4) ASSERT_EQ(before[i], after[i]) << i;
}

}  // namespace
}  // namespace quill
