/*
 * Runs SetupSceneDepthBands under a planted projection matrix and compares the depth marker table
 * with values worked out by hand. The matrix makes the projected depth a plain multiple of z, so
 * both depths of a band follow from one distance: 1120 gives 1120 - 400 = 720 for depth and 512 x
 * 1120 = 573440 for gs_depth.
 */
#include <vector>

#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/scene/records.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

TEST_F(GameTest, TheDepthBandsTakeTheProjectedDepthsOfTheirDistancesBeyondFourHundred) {
  StubPending();
  const auto& flushes = Stub(FlushCache);
  // z goes to 64 z over a w of 2.
  PlantFloats(&ProjectionMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 64, 0, 0, 0, 0, 2});
  DepthMarkerCount = 2;  // set anew
  SetupSceneDepthBands();
  EXPECT_EQ(GameModeFlags->depth_markers, 1);
  EXPECT_EQ(DepthMarkerCount, 5);
  struct Expected {
    u8 alpha;
    float inset, depth;
    u32 gs_depth;
  };
  // 32 z in 12.4: 512 z, of 1120, 1060, 980 and 880; the last band at the eye.
  const Expected expected[] = {{0x40, 5, 720, 512 * 1120},
                               {0x40, 4, 660, 512 * 1060},
                               {0x60, 3, 580, 512 * 980},
                               {0x60, 1, 480, 512 * 880},
                               {0x60, 0, 0, 0}};
  for (i32 i = 0; i < 5; ++i) {
    const Ptr<DepthMarker> band = DepthMarkerTable[i];
    EXPECT_EQ(band->active, 1) << i;
    EXPECT_EQ(band->alpha, expected[i].alpha) << i;
    EXPECT_EQ(HostFloat(band->inset), expected[i].inset) << i;
    EXPECT_EQ(HostFloat(band->depth), expected[i].depth) << i;
    EXPECT_EQ(band->gs_depth, expected[i].gs_depth) << i;
  }
  // Bands appended after the old count of 2 would fill entries 2 to 6, so an inactive entry 5
  // shows that the table is filled from its start.
  EXPECT_EQ(DepthMarkerTable[5]->active, 0);
  EXPECT_EQ(flushes.size(), 6u);
  for (const auto& flush : flushes) EXPECT_EQ(std::get<0>(flush), 0);
}

}  // namespace
}  // namespace lifted
