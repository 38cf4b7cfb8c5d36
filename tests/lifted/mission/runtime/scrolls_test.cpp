/*
 * Runs the texture scrolls and the split flare for real while the rectangle moves beneath them are
 * stubbed, so a test reads recorded arguments instead of graphics memory. The fixture supplies
 * CurrentMission, whose flare point the draws receive, and one call record for each kind of move.
 * Where the pace depends on BattleFrameCounter, a test sets it before the call and looks only at
 * what that call added to the record.
 */
#include <string>
#include <vector>

#include "lifted/effects/flares/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ScrollsTest : public GameTest {
 protected:
  ScrollsTest() {
    // Vu0MatrixCopy has to stay real, because the split flare test reads the matrices' contents
    // during and after the swap.
    StubAllBut(ScrollTextureStepwise, ScrollTexturesAndDrawSplitFlare, ScrollTextureDown128,
               ScrollTextureLeft256, DrawSplitFlareA, DrawSplitFlareB, ScrollTextureUp256,
               ScrollTexturesAndDrawFlare, Vu0MatrixCopy);
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
  }

  // Passing the size that downs had before a call gives only the bases moved by that call.
  std::vector<i32> DownBases(size_t from = 0) const {
    std::vector<i32> bases;
    for (size_t i = from; i < downs.size(); ++i) bases.push_back(std::get<0>(downs[i]));
    return bases;
  }

  const Calls<i32, i32, i32, i32, i32>& downs = Stub(TransferGsRect);
  const Calls<i32, i32, i32, i32, i32>& lefts = Stub(RotateGsRectLeft);
  const Calls<i32, i32, i32, i32, i32>& ups = Stub(RotateGsRectUp);
};

TEST_F(ScrollsTest, SingleScrollsMoveTheirTextureOneStepEachCall) {
  ScrollTextureDown128();
  ScrollTextureLeft256();
  ScrollTextureUp256();
  EXPECT_THAT(downs, ElementsAre(FieldsAre(0x3640, 128, 128, 0x13, 1)));
  EXPECT_THAT(lefts, ElementsAre(FieldsAre(0x3660, 256, 64, 0x13, 1)));
  EXPECT_THAT(ups, ElementsAre(FieldsAre(0x3240, 256, 256, 0x13, 1)));
}

TEST_F(ScrollsTest, TheStepwiseScrollMovesOnSevenFramesOfThirtyTwo) {
  std::vector<u32> moved;
  for (u32 counter = 0; counter < 64; ++counter) {
    BattleFrameCounter = counter;
    const size_t before = lefts.size();
    ScrollTextureStepwise();
    if (lefts.size() != before) moved.push_back(counter);
  }
  // Within each 32 frames the even counters below 14 move the texture: 12 does, 14 does not, and
  // 32 starts the pattern again.
  EXPECT_THAT(moved, ElementsAre(0, 2, 4, 6, 8, 10, 12, 32, 34, 36, 38, 40, 42, 44));
  EXPECT_THAT(lefts[0], FieldsAre(0x3700, 256, 64, 0x13, 32));
}

TEST_F(ScrollsTest, TheFourTexturesScrollEachAtItsRate) {
  const auto& flares = Stub(DrawLightFlare);
  // Row n lists the bases moved at counter n, in call order: 0x3240 and 0x3340 appear in every
  // row, 0x3640 at 0 and 2, 0x2E60 at 0 and 3.
  const std::vector<std::vector<i32>> expected = {{0x2E60, 0x3240, 0x3340, 0x3640},
                                                  {0x3240, 0x3340},
                                                  {0x3240, 0x3340, 0x3640},
                                                  {0x2E60, 0x3240, 0x3340}};
  for (u32 counter = 0; counter < 4; ++counter) {
    BattleFrameCounter = counter;
    const size_t before = downs.size();
    ScrollTexturesAndDrawFlare();
    EXPECT_EQ(DownBases(before), expected[counter]) << counter;
  }
  EXPECT_EQ(flares.size(), 4u);
  EXPECT_EQ(std::get<0>(flares[0]), &CurrentMission->flare_point);
}

TEST_F(ScrollsTest, TheSplitFlareIsDrawnRightThenLeftAndTheMatrixComesBack) {
  PlantFloats(&CameraMatrixOfFrame, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  PlantFloats(&KeptMatrixOfFrame,
              {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16});
  std::vector<float> seen;
  Stub(DrawLightFlare, [&](Ptr<Vec4> light) {
    EXPECT_EQ(light, &CurrentMission->flare_point);
    // The first float tells which matrix is in place during a draw: 1 for the camera's own, -1 for
    // the kept one.
    seen.push_back(HostFloats(&CameraMatrixOfFrame)[0]);
  });
  const auto& halves = Stub(SetSplitScreenGsState);
  BattleFrameCounter = 1;
  ScrollTexturesAndDrawSplitFlare();
  DrawSplitFlareA();
  DrawSplitFlareB();
  EXPECT_THAT(seen, ElementsAre(1, -1, 1, -1, 1, -1));
  EXPECT_THAT(halves, ElementsAre(FieldsAre(0), FieldsAre(1), FieldsAre(0), FieldsAre(1),
                                  FieldsAre(0), FieldsAre(1)));
  EXPECT_EQ(HostFloats(&CameraMatrixOfFrame, 16)[15], 16);
  EXPECT_EQ(HostFloats(&KeptMatrixOfFrame, 16)[15], -16);
  // Counter 1 moves just these two, and they appear once although three routines ran, so
  // DrawSplitFlareA and DrawSplitFlareB draw without scrolling.
  EXPECT_EQ(DownBases(), (std::vector<i32>{0x3240, 0x3340}));
}

}  // namespace
}  // namespace lifted
