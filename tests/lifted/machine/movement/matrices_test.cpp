// The root matrix of a model, the X-then-Y turn of a matrix, and the proximity gauge.

#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The tests plant guest records, replace called routines with recording stubs, and compare the
// results or the recorded arguments. The two matrix tests share this fixture, whose identity
// matrix is the source of the X turn. The gauge tests use the second fixture, whose stubs supply
// the nearest object and its distance and catch the gauge value that is passed on.
class Matrices : public GameTest {
 public:
  Matrices() {
    for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = GuestFloat(1);
  }
};

TEST_F(Matrices, TheRootMatrixIsTurnedMovedAndHandedToTheFirstPartAndTheTree) {
  const auto& trees = Stub(UpdateNodeTree);
  const Ptr<ModelRecord> model = New<ModelRecord>();
  model->parts = New<ModelPart>(3);
  // The fourth lane is 9 so that a plain copy of the position would show: the last lane of the
  // matrix has to come out as 1.
  PlantFloats(model->position, {1, 2, 3, 9});
  model->part_count = 1;
  UpdateRootNodeMatrix(model);
  const std::vector<float> moved = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  EXPECT_EQ(HostFloats(model->matrix, 16), moved);
  EXPECT_EQ(HostFloats(&model->parts->node_matrix, 16), moved);
  // With a part count of 1 the tree routine is not called, although three parts are allocated.
  // With 2 it starts at part 1 and is handed the model's matrix.
  EXPECT_TRUE(trees.empty());
  model->part_count = 2;
  UpdateRootNodeMatrix(model);
  EXPECT_THAT(trees, ElementsAre(FieldsAre(model->parts.Load() + 1, &model->matrix)));
}

TEST_F(Matrices, TheTurnIsAboutXThenAboutYAndMultipliesFromTheRight) {
  const auto& about_x = Stub(Vu0MatrixRotateX);
  const auto& about_y = Stub(Vu0MatrixRotateY);
  const auto& products = Stub(MatrixMultiply);
  const Ptr<Matrix4> result = New<Matrix4>(), matrix = New<Matrix4>();
  MultiplyByRotationXY(result, matrix, GuestFloat(0.25), GuestFloat(0.5));
  ASSERT_EQ(about_x.size(), 1u);
  // The address of the intermediate matrix is not known beforehand, so it is taken from the first
  // call. The Y turn must read and write that same matrix, and the product must take it as its
  // right factor.
  const Ptr<Matrix4> turn = std::get<0>(about_x[0]);
  EXPECT_THAT(about_x,
              ElementsAre(FieldsAre(turn, Ptr<Matrix4>(IdentityMatrix), GuestFloat(0.25))));
  EXPECT_THAT(about_y, ElementsAre(FieldsAre(turn, turn, GuestFloat(0.5))));
  EXPECT_THAT(products, ElementsAre(FieldsAre(result, matrix, turn)));
}

class ProximityGauge : public GameTest {
 public:
  ProximityGauge() {
    CurrentMachine = machine;
    machine->player = 2;
    machine->spec->proximity_period = 3;
    machine->spec->proximity_radius = GuestFloat(40);
    machine->spec->proximity_rest_value = GuestFloat(2);
    NearProximityScale = GuestFloat(0.5);
    ProximityEasing = GuestFloat(0.25);
    Stub(FindNearestObject, [this](Ptr<Vec4>, Ptr<F32> distance, i32 player, F32 radius) {
      searches.emplace_back(player, HostFloat(radius));
      *distance = GuestFloat(nearest);
      return found;
    });
    Stub(CollectRadarBlips,
         [this](i32 player, F32 gauge) { shown.emplace_back(player, HostFloat(gauge)); });
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<ObjectRecord> found = nullptr;
  double nearest = 0;
  std::vector<std::pair<i32, float>> searches, shown;
};

TEST_F(ProximityGauge, TheGaugeEasesEveryPeriodTowardTheNearOrTheRestTarget) {
  machine->proximity_gauge = GuestFloat(10);
  // With a period of 3, frames 1 and 2 pass without a search, so four calls leave two entries.
  for (const u32 frame : {0u, 1u, 2u, 3u}) {
    BattleFrameCounter = frame;
    // The comma puts both assignments under the if. A distance of 40 is exactly the radius and
    // still counts as near, which makes the target 40 * 0.5 = 20.
    if (frame == 3) found = New<ObjectRecord>(), nearest = 40;
    UpdateProximityGauge(machine);
  }
  // 10 toward 2 by a quarter is 8; 8 toward 20 is 11.
  EXPECT_THAT(shown, ElementsAre(std::pair{2, 8.0f}, std::pair{2, 11.0f}));
  EXPECT_THAT(searches, ElementsAre(std::pair{2, 40.0f}, std::pair{2, 40.0f}));
  // Beyond the radius counts as nothing found.
  nearest = 41;
  // 6 is again a multiple of the period. From 11 the gauge goes a quarter of the way to the rest
  // value 2: 11 - 9 * 0.25 = 8.75.
  BattleFrameCounter = 6;
  UpdateProximityGauge(machine);
  EXPECT_EQ(shown.back().second, 8.75f);
}

TEST_F(ProximityGauge, TheTimersCountDownAndARunningProximityTimerHoldsTheGaugeAtZero) {
  machine->countdown = 1;
  machine->proximity_timer = 2;
  machine->proximity_gauge = GuestFloat(5);
  UpdateProximityGauge(machine);
  EXPECT_EQ(machine->countdown, 0);
  EXPECT_EQ(machine->countdown_expired, 1);
  EXPECT_EQ(machine->proximity_timer, 1);
  // The gauge is set to 0 outright, not eased there from 5, and nothing is passed on to the radar.
  EXPECT_EQ(HostFloat(machine->proximity_gauge), 0.0f);
  EXPECT_EQ(machine->timer_events, 0x0004);
  EXPECT_TRUE(shown.empty());
  // At 1 the timer runs out and the gauge moves in the same frame.
  machine->timer_events = 0;
  UpdateProximityGauge(machine);
  EXPECT_EQ(machine->timer_events, 0x0004);
  EXPECT_EQ(shown.size(), 1u);
  // A negative timer is not counted but still holds the gauge; the flag clears it.
  machine->proximity_timer = -3;
  UpdateProximityGauge(machine);
  EXPECT_EQ(machine->proximity_timer, -3);
  EXPECT_EQ(shown.size(), 1u);
  machine->spec->proximity_flags = 0x10;
  UpdateProximityGauge(machine);
  EXPECT_EQ(machine->proximity_timer, 0);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ProximityGauge, AMachineWithoutAPeriodOfItsOwnIsLeftAloneInsteadOfTrapping) {
  CurrentMachine = PlayerRecords[1];
  PlayerRecords[1]->spec->proximity_period = 3;
  // The zero period is given first to the machine being updated and then to the current one.
  // Either zero alone must be enough to skip the search.
  machine->spec->proximity_period = 0;
  EXPECT_EQ(StopTextOf([&] { UpdateProximityGauge(machine); }), "");
  EXPECT_TRUE(searches.empty());
  PlayerRecords[1]->spec->proximity_period = 0;
  machine->spec->proximity_period = 3;
  UpdateProximityGauge(machine);
  EXPECT_TRUE(searches.empty());
}

}  // namespace
}  // namespace lifted
