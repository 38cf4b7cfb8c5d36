// Screen F's trail model: its creation from the layout's start and target elements, and its
// frames: the cue, the heads' flight and arrival, the copies that follow, the fades and the end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class Trail : public GameTest {
 protected:
  Trail() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    TrailModelWork = New<TrailModel>();
    TrailStartX = 1.0f;
    TrailTargetX = 2.0f;
    // Starts at x = 0, 100, 200, 300 and y = 0; targets 20 to the left and 40 further in y.
    const i8 types[] = {26, 15, 26, 16, 17, 26, 18, 26, 20, 17};
    S()->object_count = 10;
    for (i32 i = 0; i < 10; ++i) S()->objects[i]->kind = types[i];
    for (i32 j = 0, i = 0; i < 10; ++i) {
      if (types[i] != 26) continue;
      S()->objects[i]->position->Set(ToFloat(100 * j) - 1.0f, 90.0f, 5.0f);
      ++j;
    }
    S()->objects[0]->colour->Set(10.0f, 20.0f, 30.0f, 99.0f);
    S()->objects[0]->blend = 1;
    Target(1, -22.0f, 130.0f);
    Target(4, 999.0f, 999.0f);  // column 1: overwritten by the later type 17
    Target(6, 178.0f, 130.0f);
    Target(8, 278.0f, 130.0f);
    Target(9, 78.0f, 130.0f);
    S()->objects[3]->position->Set(7.0f, 7.0f, 7.0f);  // type 16: no column
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    MenuHeapData3105 = Ptr<void>(0x600000);
    Stub(ComputeSpotOffset, [](Ptr<Vec4> offset, i32, i32) { offset->Set(0.0f, 0.0f, 0.0f); });
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    StubAllBut(CreateTrailModel, UpdateTrailModel, FindFreeMenuSlot, MemoryFill, CopyMatrix);
  }
  static Ptr<SpotScreenWork> S() { return SpotScreenWorkPointer; }
  static void Target(i32 i, float x, float y) {
    S()->objects[i]->position->Set(GuestFloat(x), GuestFloat(y), 0.0f);
  }
  static Ptr<TrailCell> Cell(i32 r, i32 j) { return &TrailModelWork.Load()->rows[r]->cells[j]; }
  Ptr<Vec4> offset = New<Vec4>();
  std::vector<i32> sounds;
};

TEST_F(Trail, TheCreationTakesItsStartsTargetsAndStepsFromTheLayout) {
  offset->Set(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(CreateTrailModel(offset), 0);
  const Ptr<TrailModel> t = TrailModelWork;
  EXPECT_EQ(MenuSlotTables->updates[141].Load().pc, 0x2262B8u);
  EXPECT_EQ(t->slot, 141);
  EXPECT_EQ(HostFloats(Cell(0, 2)->position), (std::vector<float>{200.0f, 0.0f, 5.0f, 1.0f}));
  EXPECT_EQ(HostFloat(Cell(0, 1)->target_x), 80.0f);
  EXPECT_EQ(HostFloat(Cell(0, 1)->target_y), 40.0f);
  EXPECT_EQ(HostFloat(Cell(0, 1)->step_x), -1.0f);
  EXPECT_EQ(HostFloat(Cell(0, 1)->step_y), 2.0f);
  EXPECT_EQ(HostFloats(Cell(3, 2)->position), (std::vector<float>{3.0f, 3.0f, 3.0f, 1.0f}));
  EXPECT_EQ(HostFloats(Cell(3, 2)->colour), (std::vector<float>{10.0f, 20.0f, 30.0f, 0.0f}));
  EXPECT_EQ(HostFloats(t->head_colours[3]), (std::vector<float>{10.0f, 20.0f, 30.0f, 0.0f}));
  EXPECT_EQ(HostFloat(t->alpha_ceiling), 30.0f);  // the start's blue
  EXPECT_EQ(std::vector<i8>({t->cell_flags[0][0], t->cell_flags[0][1], t->cell_flags[0][2],
                             t->cell_flags[0][3]}),
            (std::vector<i8>{39, 33, 36, 30}));
  EXPECT_EQ(t->head_blend_selectors, 0x48);
  EXPECT_EQ(t->blend_selectors, 0x48);
  EXPECT_EQ(t->model.Load().address, 0x600000u + 26);
}

TEST_F(Trail, AFifthStartPointIsNotWrittenPastTheList) {
  S()->objects[3]->kind = 26;  // five starts now
  CreateTrailModel(offset);
  EXPECT_EQ(HostFloats(TrailModelWork.Load()->matrix_a, 16)[0], 0.0f);
  EXPECT_EQ(HostFloats(TrailModelWork.Load()->matrix_a, 16)[8], -1.0f);
  EXPECT_EQ(HostFloat(Cell(0, 1)->position->x), 100.0f);  // the new start of index 3 is second
  EXPECT_EQ(HostFloat(Cell(0, 3)->position->x), 200.0f);  // and the last one is left out
}

TEST_F(Trail, TheHeadsFlyCueArriveAndTheFirstArrivalBringsTheSavedLocationsModel) {
  const auto& pairs = Stub(CreateModelViewA);
  CreateTrailModel(offset);
  const Ptr<TrailModel> t = TrailModelWork;
  for (i32 c = 0; c < 19; ++c) UpdateTrailModel(141);
  EXPECT_TRUE(sounds.empty());
  UpdateTrailModel(141);  // c = 19 = 39 - 20
  EXPECT_EQ(sounds, std::vector<i32>{1020});
  EXPECT_EQ(HostFloat(*(&t->head_colours[0]->w)), 30.0f);  // alphas rise from the first frame
  while (t->frames <= 30) UpdateTrailModel(141);           // column 3 moved once, at c = 30
  EXPECT_EQ(HostFloat(Cell(0, 3)->position->x), 299.0f);
  EXPECT_EQ(HostFloat(Cell(0, 3)->position->y), 2.0f);
  sounds.clear();
  while (Cell(0, 3)->arrived == 0) UpdateTrailModel(141);
  EXPECT_EQ(t->frames, 50);  // 20 steps from c = 30
  EXPECT_EQ(HostFloat(Cell(0, 3)->position->x), 280.0f);
  EXPECT_EQ(HostFloat(Cell(0, 3)->position->y), 40.0f);
  EXPECT_EQ(sounds, std::vector<i32>{1022});
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(std::get<0>(pairs[0]), GuestFloat(0.0));
  while (Cell(0, 0)->arrived == 0) UpdateTrailModel(141);
  EXPECT_EQ(pairs.size(), 1u);
  EXPECT_EQ(sounds.size(), 4u);
  // Column 0's head falls by 5 from 30: six frames after its arrival it is 0 and the trail ends.
  for (i32 f = 0; f < 5; ++f) UpdateTrailModel(141);
  EXPECT_EQ(t->finished, 0);
  UpdateTrailModel(141);
  EXPECT_EQ(t->finished, 1);
}

TEST_F(Trail, EachCopyFollowsItsLeaderAFrameBehindAndSettlesOnIt) {
  CreateTrailModel(offset);
  const Ptr<TrailModel> t = TrailModelWork;
  t->frames = 30;         // column 3 sets off now
  UpdateTrailModel(141);  // c = 30: copy 1 takes the head's start
  EXPECT_EQ(HostFloat(Cell(1, 3)->position->x), 300.0f);
  EXPECT_EQ(HostFloat(Cell(1, 3)->colour->w), 0.0f);  // visible from c = 31
  UpdateTrailModel(141);                              // c = 31
  EXPECT_EQ(HostFloat(Cell(1, 3)->position->x), 299.0f);
  EXPECT_EQ(HostFloat(Cell(2, 3)->position->x), 300.0f);
  EXPECT_EQ(HostFloat(Cell(1, 3)->colour->w), 10.0f);
  // Once the head has arrived the copies catch up and settle one by one.
  for (i32 f = 0; f < 40; ++f) UpdateTrailModel(141);
  for (i32 r = 1; r < kTrailRows; ++r) EXPECT_EQ(t->cell_flags[r][3], 1) << r;
  EXPECT_EQ(HostFloat(Cell(5, 3)->position->x), 280.0f);
}

TEST_F(Trail, ALayoutWithoutStartPointsHasNoTrail) {
  for (i32 i = 0; i < 10; ++i) {
    if (S()->objects[i]->kind == 26) S()->objects[i]->kind = 0;
  }
  CreateTrailModel(offset);
  EXPECT_FALSE(MenuSlotTables->updates[141].Load());
}

TEST_F(Trail, TheCounterStopsAt100000) {
  CreateTrailModel(offset);
  TrailModelWork.Load()->frames = 100000;
  UpdateTrailModel(141);
  EXPECT_EQ(TrailModelWork.Load()->frames, 100000);
}

}  // namespace
}  // namespace lifted
