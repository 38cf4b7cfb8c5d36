// Moving the map's models: model view A's twelve together, the marker and its companion, and the
// choice of the next marked slot that starts a move.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/map_views/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The fixtures lay out objects by hand and run the routines that retarget, step and snap them.
// Choosing a marked slot works out a move vector and hands it to the retargeting routines, which
// set targets at position less move without moving anything; later steps then carry the models
// there by at most ten per axis until the lead model is close enough to land. Model view A is led
// by row 0 and the marker's companion by the marker, so the followers copy the leader's step and
// do not measure their own distance. Coordinates are compared by their whole parts, so small
// differences cause no movement.
class ModelViewAMoves : public GameTest {
 protected:
  ModelViewAMoves() {
    objects = New<SpotScreenObject>(kModelViewARows);
    for (i32 row = 0; row < kModelViewARows; ++row) ModelViewA->rows[row]->object = objects + row;
  }
  Ptr<Vec4> Position(i32 row) const { return &objects[row]->position; }
  static Ptr<Vec4> Target(i32 t) { return &ModelViewA->targets[t]; }
  Ptr<SpotScreenObject> objects;
};

// Worked out by hand: row r's target, from the rows' bands.
constexpr i32 kTargetOfRow[kModelViewARows] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};

TEST_F(ModelViewAMoves, TargetsAreThePositionsLessTheMoveAndSnappingPutsEachRowOnItsOwn) {
  // Each row gets its own position so that a target filled from the wrong row shows up.
  for (i32 row = 0; row < kModelViewARows; ++row) {
    Position(row)->Set(GuestFloat(row), GuestFloat(10 * row), GuestFloat(-row));
  }
  SetModelViewATargets(NewVector(1.5, -2, 0.25));
  for (i32 row = 0; row < kModelViewARows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_THAT(HostFloats(Target(kTargetOfRow[row]), 3),
                ElementsAre(row - 1.5f, 10 * row + 2.0f, -row - 0.25f));
    EXPECT_EQ(HostFloat(Position(row)->x), static_cast<float>(row));  // nothing moves yet
  }
  // Each target now names itself in x. Row 4, for example, must end at 108, because its target is
  // number 8.
  for (i32 t = 0; t < kModelViewARows; ++t) Target(t)->Set(GuestFloat(100 + t), 0.0f, 0.0f);
  SnapModelViewA();
  for (i32 row = 0; row < kModelViewARows; ++row) {
    EXPECT_EQ(HostFloat(Position(row)->x), static_cast<float>(100 + kTargetOfRow[row])) << row;
  }
}

TEST_F(ModelViewAMoves, EachStepMovesByTenUntilRowZeroIsWithinTenOfTargetZero) {
  struct Case {
    float target;
    float start;
    std::vector<float> steps;
  };
  // Each case gives the target, the start and row 0's x after each step. From 35 towards 0 the
  // steps give 25, 15 and 5; from 5 another ten would pass the target, so it is copied.
  const Case cases[] = {
      {0.0f, 35.0f, {25.0f, 15.0f, 5.0f, 0.0f, 0.0f}},
      {-20.0f, 5.0f, {-5.0f, -15.0f, -20.0f}},
      {100.0f, 90.0f, {100.0f}},   // not beyond 90 + 10: copied
      {0.5f, 0.9f, {0.9f, 0.9f}},  // the same whole part: left alone
      {-0.9f, 0.9f, {0.9f}},       // both truncate to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " from " << c.start);
    Target(0)->x = GuestFloat(c.target);
    Position(0)->x = GuestFloat(c.start);
    for (float expected : c.steps) {
      StepModelViewA();
      EXPECT_EQ(HostFloat(Position(0)->x), expected);
    }
  }
}

TEST_F(ModelViewAMoves, TheOtherRowsTakeRowZerosStepsAndLandOnTheirOwnTargetsWithIt) {
  Target(0)->Set(0.0f, 0.0f, 50.0f);
  Position(0)->Set(5.0f, 0.0f, 20.0f);
  Target(9)->Set(30.0f, 7.0f, 0.0f);  // row 5's
  // Row 5 is 30 away in x and its target in z lies behind it, so steps of its own would give 50
  // and a lower z. Following row 0 gives 30 and 13 instead.
  Position(5)->Set(60.0f, 7.5f, 3.0f);
  StepModelViewA();
  // x: row 0 lands, so every row takes its own target; y is still; z steps by 10.
  EXPECT_THAT(HostFloats(Position(0), 3), ElementsAre(0.0f, 0.0f, 30.0f));
  // The y stays at 7.5 although the target is 7, since row 0 has no way to go in y and so no row
  // moves on that axis.
  EXPECT_THAT(HostFloats(Position(5), 3), ElementsAre(30.0f, 7.5f, 13.0f));
}

class SlotSelection : public ModelViewAMoves {
 protected:
  SlotSelection() {
    SpotNav->group = 1;
    SpotNav->spot = 4;
    spot = &SpotTable[1]->spots[4];
    for (i32 point = 0; point < kSpotPoints; ++point) {
      // The point's number can be read back from any of its coordinates, so an offset or move
      // shows which points went into it.
      spot->points[point]->Set(GuestFloat(point), GuestFloat(2 * point), GuestFloat(-3 * point));
    }
    MenuCameraVector->Set(100.0f, 200.0f, 300.0f);
    SpotNav->reference_vector->Set(1.0f, 2.0f, 3.0f);
  }
  Ptr<Spot> spot;
};

TEST_F(SlotSelection, TheNextMarkedSlotOfTheKindGivesTheSceneOffsetAndTheMoveVector) {
  // Ties the table's layout to a fixed guest address: group 1, spot 4 must be found exactly here.
  EXPECT_EQ(spot.address, 0x1CDAFD0u);
  // Each kind has three slots, so kind 2's flags start at index 3. The points lie three further
  // on, so flag 4 goes with point 7.
  spot->slot_flags[3 + 1] = 1;  // kind 2, slots 1 and 2
  spot->slot_flags[3 + 2] = 1;
  const auto& targets = Stub(SetModelViewATargets);
  const auto& markers = Stub(SetMarkerModelTarget);

  // Slot 1 of kind 2 is point 7, and the move runs to point 6.
  EXPECT_EQ(SelectNextSlotPoint(2), 1);
  // The index is left one past the slot that was taken, so the next call searches on from slot 2.
  // Slot 0 was unmarked and was passed over.
  EXPECT_EQ(SpotNav->slot_index, 2);
  // The offset is the camera vector plus the reference vector less the point: in x, 100 + 1 - 7 =
  // 94.
  EXPECT_THAT(HostFloats(SpotNav->scene_offset, 3), ElementsAre(101 - 7, 202 - 14, 303 + 21));
  // The move is point 6 less point 7: (6 - 7, 12 - 14, -18 + 21).
  EXPECT_THAT(HostFloats(SpotNav->move_vector, 3), ElementsAre(-1, -2, 3));
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"SetModelViewATargets", "SetMarkerModelTarget"}));
  // Both retargeting routines are given the same vector, model view A first and the marker second.
  EXPECT_THAT(targets, ElementsAre(FieldsAre(Ptr<Vec4>(0x4969F0))));
  EXPECT_THAT(markers, ElementsAre(FieldsAre(Ptr<Vec4>(0x4969F0))));

  EXPECT_EQ(SelectNextSlotPoint(0x302), 1);  // only the low byte is the kind
  EXPECT_EQ(SpotNav->slot_index, 3);
  EXPECT_THAT(HostFloats(SpotNav->scene_offset, 3), ElementsAre(101 - 8, 202 - 16, 303 + 24));

  ForgetStubCalls();
  EXPECT_EQ(SelectNextSlotPoint(2), 0);  // slot 2 was the last
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(SlotSelection, KindsOutsideOneToFourAndExhaustedSlotsChangeNothing) {
  Stub(SetModelViewATargets);
  Stub(SetMarkerModelTarget);
  spot->slot_flags[0] = 1;  // kind 1, slot 0 alone
  struct Case {
    u32 kind;
    i8 start;
    i32 answer;
  };
  // Kinds outside the range answer 1 when too low and 4 when too high, and 0x105 counts as 5
  // because only the low byte is used. A valid kind answers 0 when no marked slot is left from the
  // start on: {1, 1} begins after the one marked slot.
  const Case cases[] = {{0, 7, 1}, {5, 0, 4}, {0x105, 0, 4}, {1, 3, 0}, {1, 1, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " from " << int{c.start});
    SpotNav->slot_index = c.start;
    // A value set afresh for each case, so that any write to the offset can be seen.
    SpotNav->scene_offset->x = 5.0f;
    EXPECT_EQ(SelectNextSlotPoint(c.kind), c.answer);
    EXPECT_EQ(SpotNav->slot_index, c.start);
    EXPECT_EQ(HostFloat(SpotNav->scene_offset->x), 5.0f);
  }
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(SlotSelection, SlotZeroOfAKindMovesFromTheLastSlotOfTheKindBefore) {
  spot->slot_flags[3] = 1;  // kind 2, slot 0: point 6, from point 5
  // Only the marker's routine is replaced, so SetModelViewATargets really runs and fills the
  // targets checked below.
  Stub(SetMarkerModelTarget);
  for (i32 row = 0; row < kModelViewARows; ++row) Position(row)->Set(10.0f, 10.0f, 10.0f);
  EXPECT_EQ(SelectNextSlotPoint(2), 1);
  EXPECT_THAT(HostFloats(SpotNav->move_vector, 3), ElementsAre(-1, -2, 3));
  // The real retargeting: each model's target is its position less the move.
  EXPECT_THAT(HostFloats(Target(8), 3), ElementsAre(11, 12, 7));
}

class MarkerTravel : public GameTest {
 protected:
  MarkerTravel() {
    marker = New<SpotScreenObject>();
    companion = New<SpotScreenObject>();
    other = New<SpotScreenObject>();
    marker->kind = 3;
    companion->kind = 1;
    // The marker stands behind an object of another kind and behind the companion, so the search
    // has to go by kind and not take the first element it meets.
    MenuModelWidgetsB[0]->element = other;  // neither
    MenuModelWidgetsB[2]->element = companion;
    MenuModelWidgetsB[4]->element = marker;
    MenuModelWidgetsB[9]->element = New<SpotScreenObject>();  // a later marker is never used
    MenuModelWidgetsB[9]->element->kind = 3;
  }
  Ptr<SpotScreenObject> marker, companion, other;
};

TEST_F(MarkerTravel, TheTargetIsTheMarkersPositionLessTheOffset) {
  marker->position->Set(10.0f, 20.0f, 30.0f);
  EXPECT_EQ(SetMarkerModelTarget(NewVector(-25, 5, 0)), &MenuModelWidgetsB[4]);
  // The offset is subtracted, so a negative x moves the target forward: 10 + 25 = 35, 20 - 5 = 15.
  EXPECT_THAT(HostFloats(MenuModelWidgetsB[4]->target, 3), ElementsAre(35, 15, 30));
  EXPECT_EQ(HostFloat(MenuModelWidgetsB[9]->target->x), 0.0f);
}

TEST_F(MarkerTravel, BothModelsStepByTenAndTakeTheTargetOnTheLastStep) {
  // The y values 5.9 and 6 differ in their whole parts, so y is copied from the target; the z
  // values 5.1 and 5.9 share the whole part 5 and z stays as it is.
  marker->position->Set(0.0f, 5.9f, 5.1f);
  companion->position->Set(3.0f, 0.0f, 0.0f);
  MenuModelWidgetsB[4]->target->Set(25.0f, 6.0f, 5.9f);
  StepMarkerModels();
  EXPECT_THAT(HostFloats(marker->position, 3), ElementsAre(10, 6, 5.1f));
  // The companion adds the marker's step of ten to its own x, 3 + 10 = 13, but takes the target's
  // 6 in y because the marker landed on that axis.
  EXPECT_THAT(HostFloats(companion->position, 3), ElementsAre(13, 6, 0));
  StepMarkerModels();
  // The marker goes from 10 to 20 and then lands on 25. The companion, at 23 by then, takes 25 as
  // well, which removes its lead of 3.
  StepMarkerModels();
  EXPECT_THAT(HostFloats(marker->position, 3), ElementsAre(25, 6, 5.1f));
  EXPECT_THAT(HostFloats(companion->position, 3), ElementsAre(25, 6, 0));

  MenuModelWidgetsB[4]->target->x = 0.0f;
  StepMarkerModels();
  EXPECT_EQ(HostFloat(marker->position->x), 15.0f);
  EXPECT_EQ(HostFloat(companion->position->x), 15.0f);
}

TEST_F(MarkerTravel, WithoutAMarkerAmongTheFiftyNothingIsReadPastThePoolOrWritten) {
  // Both markers of the fixture are turned into another kind, which leaves none in the pool.
  marker->kind = 2;
  MenuModelWidgetsB[9]->element->kind = 2;
  // What lies just past the pool would pass for a marker.
  const Ptr<MenuModelWidgetB> past = Ptr<MenuModelWidgetB>(&MenuModelWidgetsB[49]) + 1;
  const Ptr<SpotScreenObject> stray = New<SpotScreenObject>();
  stray->kind = 3;
  past->element = stray;
  EXPECT_EQ(SetMarkerModelTarget(NewVector(1, 1, 1)), Ptr<MenuModelWidgetB>(nullptr));
  // The stray's x is 0 and the offset's is 1, so a target written here would read -1.
  EXPECT_EQ(HostFloat(past->target->x), 0.0f);
  // A distance of 50 makes a wrong step visible: the stray would go to 40.
  stray->position->x = 50.0f;
  past->target->x = 0.0f;
  StepMarkerModels();
  EXPECT_EQ(HostFloat(stray->position->x), 50.0f);
  EXPECT_EQ(HostFloat(companion->position->x), 0.0f);
}

}  // namespace
}  // namespace lifted
