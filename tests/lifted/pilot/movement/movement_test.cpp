// Moving a pilot's machine: lengths and wrapped angles, the probe of free room, the eight-way
// movement buttons and the dodge of a threat.

#include "lifted/collision/queries/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how a wanted heading or point becomes movement buttons in the pilot's pad, and how the
// free room around the machine is measured. The lower routines are tested first with real
// arithmetic; the dodge and the press with room ahead then stub them and test only their own
// decisions. Both later fixtures derive from this one and share its pilot and machine. Angles here
// run from -3 to 3 with a turn of 6, so that wrapped values can be worked out by hand.
class PilotMovement : public GameTest {
 public:
  PilotMovement() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    WrapRangeTop = 3.0f;
    WrapRangeTopTurn = 6.0f;
    WrapRangeBottom = -3.0f;
    WrapRangeBottomTurn = 6.0f;
    AngleRangeTop = 3.0f;
    AngleRangeTopTurn = 6.0f;
    AngleRangeBottom = -3.0f;
    AngleRangeBottomTurn = 6.0f;
    PlantFloats(MoveSectorBounds, {-2.5, -2, -1, -0.5, 0.5, 1, 2, 2.5});
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
};

TEST_F(PilotMovement, LengthsAndSumsOfAnglesWrappedAsOftenAsItTakes) {
  EXPECT_EQ(HostFloat(PlanarLength(3.0f, 4.0f)), 5.0f);
  EXPECT_EQ(HostFloat(PlanarLength(0.0f, 0.0f)), 0.0f);
  struct Case {
    double x, y, sum;
  };
  // The sum of 20 takes three turns, 14, 8 and 2, while 3 and -3 lie on the bounds and are left
  // alone.
  for (const Case& c :
       {Case{1, 2, 3}, Case{-1, -2, -3}, Case{10, 10, 2}, Case{-10, -10, -2}, Case{2, 2, -2}}) {
    EXPECT_EQ(HostFloat(AddAnglesWrapped(GuestFloat(c.x), GuestFloat(c.y))), c.sum) << c.x;
  }
  // A sum that a turn no longer moves is given back as it stands, not wrapped for ever.
  const F32 huge = F32::FromBits(0x7F000000);
  EXPECT_EQ(AddAnglesWrapped(huge, 0.0f).bits, huge.bits);
  WrapRangeBottomTurn = 0.0f;
  // Adding a turn of 0 leaves -5 where it was, so the loop has to stop on an unchanged sum, not on
  // the range alone.
  EXPECT_EQ(HostFloat(AddAnglesWrapped(-5.0f, 0.0f)), -5.0f);
}

TEST_F(PilotMovement, TheProbeReachesAlongTheHeadingFromHalfTheHeight) {
  machine->position->Set(10.0f, -4.0f, 20.0f);
  // Up is negative y, so half the height puts the start of the probe at -4 - 3 = -7.
  machine->height = 6.0f;
  machine->rotation->y = 1.0f;
  ProbeVector->Set(0.0f, 0.0f, 50.0f);
  ProbeClearDistance = 77.0f;
  const auto& turns = Stub(Vu0MatrixRotateY);
  std::vector<std::vector<float>> segments;
  i32 hit = 0;
  Stub(CastSegment, [&](Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4> contact) {
    segments.push_back(HostFloats(start, 3));
    segments.push_back(HostFloats(end, 3));
    contact->Set(13.0f, -3.0f, 24.0f);
    return hit;
  });
  // The rotation is stubbed to leave a zero matrix: the end is the start.
  EXPECT_EQ(HostFloat(ProbeFreeDistance(0.5f)), 77.0f);
  EXPECT_THAT(turns, ElementsAre(FieldsAre(testing::_, Ptr<Matrix4>(IdentityMatrix), F32(0.5f))));
  EXPECT_THAT(segments,
              ElementsAre(ElementsAre(10.0f, -7.0f, 20.0f), ElementsAre(10.0f, -7.0f, 20.0f)));

  hit = 1;
  // The distance is taken from the raised start, not from the machine's position: the contact is
  // 3, 4 and 4 away along the axes, which makes the root of 41.
  EXPECT_FLOAT_EQ(HostFloat(ProbeFreeDistance(0.5f)), std::sqrt(16.0f + 9.0f + 16.0f));
  // Relative to the machine's heading, wrapped: 1 + 2.5 is 3.5, then -2.5.
  ProbeFreeDistanceRelative(2.5f);
  EXPECT_EQ(HostFloat(std::get<2>(turns.back())), -2.5f);
}

TEST_F(PilotMovement, TheRelativeHeadingPicksOneOfEightMovementSets) {
  machine->rotation->y = 0.25f;
  struct Case {
    double heading;
    u32 moves;
  };
  // Headings relative to 0.25; each bound belongs to the sector above it.
  for (const Case& c : {Case{-2.5, 0x0040}, Case{-2.25, 0x0440}, Case{-1.25, 0x0400},
                        Case{-0.75, 0x0410}, Case{0.25, 0x0010}, Case{1.0, 0x0810},
                        Case{1.75, 0x0800}, Case{2.5, 0x0840}, Case{2.75, 0x0040}}) {
    // The bit outside the movement set must survive, since the moves are added to the pad. The
    // heading -0.75 less 0.25 is -1, which lies on a bound and so gives 0x0410, not 0x0400. Below
    // -2.5 and from 2.5 up the result is the same 0x0040, because both ends lie behind the
    // machine.
    pilot->pad = 0x10000;
    EXPECT_EQ(MoveTowardHeading(GuestFloat(c.heading)), 0x10000 | c.moves) << c.heading;
    EXPECT_EQ(pilot->pad, 0x10000 | c.moves);
  }
}

TEST_F(PilotMovement, APointWithinTheRadiusPressesNothing) {
  const auto& tangents = Stub(AngleFromComponents, [](F32, F32) { return F32(0.0f); });
  machine->position->Set(1.0f, 50.0f, 1.0f);
  machine->rotation->y = 0.0f;
  // The squared distance over the ground is 1 + 1.99 = 2.99. The 100 of height between the two is
  // ignored, or the point would be far outside the radius.
  const Ptr<Vec4> point = NewVector(2.0, -50.0, 1.0 + std::sqrt(1.99));
  MoveTowardPoint(point);
  EXPECT_EQ(pilot->pad, 0u);
  point->Set(2.0f, 0.0f, 3.0f);
  MoveTowardPoint(point);
  // One recorded call shows that the near point never got as far as working out an angle. The
  // second gets the x and z differences, in that order.
  EXPECT_THAT(tangents, ElementsAre(FieldsAre(F32(1.0f), F32(2.0f))));
  EXPECT_EQ(pilot->pad, 0x0010u);
}

// Sets up a threat that is aimed straight at the machine and a chance of one half, so a test
// controls the outcome through the random draws and the stubbed room. With the arc tangent
// returning its argument, aim offsets can be read as plain slopes.
class ThreatDodge : public PilotMovement {
 public:
  ThreatDodge() {
    DodgeAimLimit = GuestDouble(0.5);
    DodgeSideOffset = 1.0f;
    DodgeHeadingTop = 3.0f;
    DodgeHeadingTopTurn = 6.0f;
    DodgeOtherSideOffset = 1.0f;
    DodgeHeadingBottom = -3.0f;
    DodgeHeadingBottomTurn = 6.0f;
    DodgeBoostEnergy = 0.5f;
    pilot->dodge_chance = 0.5f;
    pilot->threat = threat;
    // The threat flies along +z at the machine, 10 away.
    threat->position->Set(0.0f, 0.0f, 0.0f);
    threat->direction->Set(0.0f, 0.0f, 1.0f);
    machine->position->Set(0.0f, 0.0f, 10.0f);
    Stub(FloatArcTangent, [](F32 x) { return x; });
  }
  // Hands out the values in order and 0 once they run out, which decides for a dodge at this
  // chance. The list is kept in the fixture because the stub reads it after this function returns.
  void Draws(std::vector<i32> values) {
    values_ = std::move(values);
    Stub(RandomNext, [this] {
      const size_t n = size_t(draws++);
      return n < values_.size() ? values_[n] : 0;
    });
  }
  const Ptr<TaskRecord> threat = New<TaskRecord>();
  i32 draws = 0;

 private:
  std::vector<i32> values_;
};

TEST_F(ThreatDodge, TheDecisionIsDrawnOncePerThreatAgainstTheChance) {
  Stub(ProbeFreeDistance, [](F32) { return F32(20.0f); });
  // A draw counts as a fraction of 0x10000, so 0x8000 is exactly the chance of 0.5 and 0x8001 just
  // above it.
  Draws({0x8000, 0x8001});
  DodgeThreat();  // a draw equal to the chance decides for it
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(pilot->dodged_threat.Load(), threat);
  EXPECT_EQ(pilot->dodge_state, AiPilotRecord::kDodging);
  DodgeThreat();
  EXPECT_EQ(draws, 1);

  const Ptr<TaskRecord> second = New<TaskRecord>();
  pilot->threat = second;
  second->position->Set(0.0f, 0.0f, 0.0f);
  second->direction->Set(0.0f, 0.0f, 1.0f);
  pilot->pad = 0;
  DodgeThreat();  // just above the chance: no
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(pilot->dodge_state, AiPilotRecord::kNoDodge);
  EXPECT_EQ(pilot->pad, 0u);
  // A refusal is remembered as well: the same threat gets no second draw.
  DodgeThreat();
  EXPECT_EQ(draws, 2);

  pilot->threat = nullptr;
  DodgeThreat();
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(pilot->dodged_threat.Load(), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(pilot->dodge_state, AiPilotRecord::kNoDodge);
}

TEST_F(ThreatDodge, TheWayIsProbedOnceAndTheMachineMovesWhileTheThreatIsAimed) {
  Draws({0});
  std::vector<float> probes;
  F32 room = 14.99f;
  Stub(ProbeFreeDistance, [&](F32 heading) {
    probes.push_back(HostFloat(heading));
    return room;
  });
  const auto& moves = Stub(MoveTowardHeading);
  DodgeThreat();
  EXPECT_EQ(pilot->dodge_state, AiPilotRecord::kNoDodge);  // given up for this threat
  EXPECT_TRUE(moves.empty());
  DodgeThreat();
  EXPECT_EQ(probes.size(), 1u);

  // Forgetting the threat makes the same one count as new, so it is drawn for and probed again.
  // Room of 15 is enough where 14.99 was not.
  pilot->dodged_threat = nullptr;
  room = 15.0f;
  pilot->energy_fraction = 0.75f;
  DodgeThreat();
  DodgeThreat();
  // The line runs along +z (heading 0, which counts as not positive): the escape is 0 - 1.
  EXPECT_THAT(probes, ElementsAre(-1.0f, -1.0f));
  EXPECT_THAT(moves, ElementsAre(FieldsAre(F32(-1.0f)), FieldsAre(F32(-1.0f))));
  // The move is stubbed, so this button comes from the dodge itself, with 0.75 of the energy left
  // against a threshold of 0.5.
  EXPECT_EQ(pilot->pad, u32(kButtonCross));

  // Aimed off by the limit or more, nothing moves and the state stays.
  threat->direction->x = GuestFloat(0.6);
  DodgeThreat();
  EXPECT_EQ(moves.size(), 2u);
  EXPECT_EQ(pilot->dodge_state, AiPilotRecord::kDodging);
}

// Starts from a situation in which every condition for the press holds, so each case can break one
// of them. The stubbed sine and cosine put the point ahead at z + 50.
class RoomAhead : public PilotMovement {
 public:
  RoomAhead() {
    CurrentPilotTarget = target;
    CurrentMission = NewBytes(0x1000).As<MissionHeader>();
    CurrentMission->area_boxes[0]->upper->Set(200.0f, 0.0f, 200.0f);
    CurrentMission->area_boxes[0]->lower->Set(-200.0f, 0.0f, -200.0f);
    FacingLimit = GuestDouble(0.25);
    RoomProbeOffset = 0.125f;
    target->state = 11;
    machine->position->Set(0.0f, 5.0f, 0.0f);
    machine->rotation->y = 0.0f;
    Stub(FloatSine, [](F32) { return F32(0.0f); });
    Stub(FloatCosine, [](F32) { return F32(1.0f); });
    Stub(ProbeFreeDistanceRelative, [this](F32 heading) {
      probes.push_back(HostFloat(heading));
      return room;
    });
  }
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  std::vector<float> probes;
  F32 room = 50.5f;
};

TEST_F(RoomAhead, L3IsPressedOnlyWhenTheMachinesFaceEachOtherWithRoomAhead) {
  struct Case {
    const char* name;
    std::function<void(RoomAhead&)> set_up;
    bool pressed;
  };
  const std::vector<Case> cases = {
      {"all met", [](RoomAhead&) {}, true},
      {"state 13", [](RoomAhead& t) { t.target->state = 13; }, true},
      {"state 12", [](RoomAhead& t) { t.target->state = 12; }, false},
      {"a bearing at the limit", [](RoomAhead& t) { t.pilot->target_bearing = -0.25f; }, false},
      {"the target looks away", [](RoomAhead& t) { t.pilot->own_bearing = 0.3f; }, false},
      {"room of exactly 50", [](RoomAhead& t) { t.room = 50.0f; }, false},
      // The point 50 ahead must lie 50 inside the box.
      {"too near the edge", [](RoomAhead& t) { t.machine->position->z = 100.5f; }, false},
      {"on the shrunk edge", [](RoomAhead& t) { t.machine->position->z = 100.0f; }, true},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so everything they may change is put back before the set-up
    // runs.
    SCOPED_TRACE(c.name);
    target->state = 11;
    pilot->target_bearing = 0.0f;
    pilot->own_bearing = 0.0f;
    room = 50.5f;
    // From z = 100 the point ahead is at 150, on the edge of the box shrunk from 200 by 50, and
    // still counts as inside; 100.5 puts it beyond.
    machine->position->Set(0.0f, 5.0f, 0.0f);
    pilot->pad = 0x8000;
    c.set_up(*this);
    PressWhenRoomAhead();
    EXPECT_EQ(pilot->pad, c.pressed ? 0x8002u : 0x8000u);
  }
  EXPECT_EQ(probes[0], 0.125f);
}

}  // namespace
}  // namespace lifted
