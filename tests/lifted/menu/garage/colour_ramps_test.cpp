// The preview's shading ramps from made-up colour sets, against shades worked out by hand with the
// console's rounding toward zero.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ColourRampsTest : public GameTest {
 protected:
  ColourRampsTest() {
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    ramps = NewBytes(0x1400).As<u8>();
  }

  // Colour j of group i of colour set `slot`, grey: all three components `value`.
  void Grey(i32 slot, i32 i, i32 j, i32 value) {
    const Ptr<i32> colour((&SharedScreenRecordPointer.Load()->entries).address +
                          static_cast<u32>(slot * 0x300 + i * 64 + j * 12));
    for (i32 c = 0; c < 3; ++c) colour[c] = value;
  }
  // Shade k of ramp (i, j), read where the GS finds it.
  i32 Shade(i32 i, i32 j, i32 k) {
    const i32 position = (k & 0x18) == 0x08 ? k + 8 : (k & 0x18) == 0x10 ? k - 8 : k;
    const Ptr<u8> entry = ramps + static_cast<u32>(i * 1280 + j * 256 + 4 * position);
    EXPECT_EQ(entry[0], entry[1]);
    EXPECT_EQ(entry[1], entry[2]);
    EXPECT_EQ(entry[3], 0x80);
    return entry[0];
  }
  std::vector<i32> Shades(i32 i, i32 j, std::initializer_list<i32> ks) {
    std::vector<i32> out;
    for (const i32 k : ks) out.push_back(Shade(i, j, k));
    return out;
  }

  Ptr<u8> ramps;
};

TEST_F(ColourRampsTest, EachRampRunsFromNearBlackThroughItsColourToItsTop) {
  const i32 values[] = {125, 0, 225, 255, -40};
  for (i32 j = 0; j < 5; ++j) Grey(0, 3, j, values[j]);
  BuildPreviewColourRamps(ramps);
  // 125: steps of exactly 4.
  EXPECT_THAT(Shades(3, 0, {0, 1, 38, 63}), ElementsAre(3, 7, 155, 255));
  // 0: steps of 27/38 and 4, each sum cut toward zero.
  EXPECT_THAT(Shades(3, 1, {0, 1, 2, 3, 4, 37, 38, 39, 63}),
              ElementsAre(3, 3, 4, 5, 5, 29, 29, 33, 129));
  // 225: the top is the colour itself, so the second step is 0.
  EXPECT_THAT(Shades(3, 2, {38, 50, 63}), ElementsAre(254, 254, 254));
  // 255: past 255 only the low byte is kept, and the second part descends.
  EXPECT_THAT(Shades(3, 3, {34, 35, 38, 63}), ElementsAre(255, 6, 28, 254));
  // -40: the first part descends below 0.
  EXPECT_THAT(Shades(3, 4, {6, 11, 12, 38, 63}), ElementsAre(0, 0, 255, 247, 90));
  // Black everywhere else: 30 over 38 steps, then 100 over 25.
  EXPECT_EQ(Shade(0, 0, 39), 33);
}

TEST_F(ColourRampsTest, TheShadesLieInTheGsOrderAndTheSlotByteIsSigned) {
  Grey(-1, 0, 0, 125);  // slot 0xFF: the set before the first
  SharedScreenRecordPointer.Load()->class_file_row = -1;
  BuildPreviewColourRamps(ramps);
  EXPECT_EQ(ramps[64], 3 + 4 * 8);   // shade 8 lies at position 16
  EXPECT_EQ(ramps[32], 3 + 4 * 16);  // and shade 16 at position 8
  EXPECT_EQ(ramps[1280], 3);         // ramp (1, 0) of the zero colour
  EXPECT_EQ(ramps[5119], 0x80);
}

}  // namespace
}  // namespace lifted
