// The machine's answers to the objects listed on it, with the draws that decide them.

#include <deque>

#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using ResponseRoutine = Fn<i32(Ptr<MachineRecord>, Ptr<TaskRecord>)>;

// A draw that gives the percent roll `percent`.
i32 DrawOf(i32 percent) { return 0x190000 * 3 + percent * 0x4000 + 0x123; }

// Controls everything that decides an answer: the queued random draws, the angles to the object
// and the machine's limits. Each test lists objects, queues the exact draws it expects to be used,
// and then checks who was struck off and how many draws were taken.
class Responses : public GameTest {
 protected:
  Responses() {
    Stub(RandomNext, [this] {
      // An unexpected extra draw fails the test here; the 0 returned just lets the call finish.
      EXPECT_FALSE(draws.empty());
      if (draws.empty()) return 0;
      const i32 draw = draws.front();
      draws.pop_front();
      ++drawn;
      return draw;
    });
    // A plain sum, without wrapping, so the angles in these tests must stay small.
    Stub(WrapAngle, [](F32 angle, F32 step) { return angle + step; });
    Stub(DirectionToPitchYaw, [this](Ptr<F32> angles, Ptr<Vec4>) {
      angles[0] = GuestFloat(pitch);
      angles[1] = GuestFloat(heading);
    });
    // A height of 2 goes with the y of -1 that List gives its objects, leaving just d in the
    // distance.
    machine->height = GuestFloat(2.0);
    machine->player = 0x0301;
    const Ptr<MachineSpecification> spec = machine->spec;
    // The ranges are compared with squared distances: 100 reaches 10 units for the effect, and 400
    // reaches 20 for the routine.
    spec->auto_fire_range_a = GuestFloat(100.0);
    spec->auto_fire_pitch_a = GuestFloat(0.5);
    spec->auto_fire_heading_a = GuestFloat(0.5);
    spec->auto_fire_percent_a = 50;
    spec->auto_fire_range_b = GuestFloat(400.0);
    spec->auto_fire_angle = GuestFloat(0.25);
    spec->part_action_parameter = 50;
    spec->auto_fire_effect = 17;
    spec->untargeted_percent = 30;
  }

  // An object alive at (0, -1, d) from the machine: its squared distance is d * d.
  Ptr<TaskRecord> List(i32 index, double d, u16 serial = 5) {
    const Ptr<TaskRecord> object = New<TaskRecord>();
    object->slot_number = 1;
    object->spawn_frame = serial;
    PlantFloats(object->position, {0, -1, d, 1});
    machine->registrations[index]->record = object;
    // The registration remembers 5 as the object's identity. The default serial matches it, and
    // another one stands for a slot that has been reused.
    machine->registrations[index]->id = 5;
    return object;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  std::deque<i32> draws;
  i32 drawn = 0;
  double pitch = 0.0, heading = 0.0;
};

// One object has slot number 0 and the other carries serial 6 against the remembered 5. Both
// registrations are cleared before any angle is computed or roll made.
TEST_F(Responses, AGoneOrReusedObjectIsStruckOffWithoutADraw) {
  const Ptr<TaskRecord> dead = List(0, 5);
  dead->slot_number = 0;
  List(3, 5, 6);
  EXPECT_EQ(RespondToTrackedObjects(machine), 0);
  EXPECT_FALSE(machine->registrations[0]->record);
  EXPECT_FALSE(machine->registrations[3]->record);
  EXPECT_EQ(drawn, 0);
  EXPECT_TRUE(StubCallNames().empty());
}

// Values at the limit still count: distance 10, pitch 0.5, and a roll of 49 under 50 percent. The
// effect returns 1, which ends the walk, so object 1 is struck off while object 2 stays listed and
// costs no draw.
TEST_F(Responses, TheEffectAnswersWithinItsWindowAndStopsTheWalkWhenItHits) {
  Stub(SpawnEffectByChance,
       [](Ptr<MachineRecord>, i32, Ptr<PoseElement>, Ptr<ObjectRecord>, i32) { return 1; });
  List(1, 10);
  List(2, 10);
  pitch = 0.5;            // at the limit
  heading = -0.5 + 0.25;  // the heading offset and the machine's heading are 0.25 and 0.5
  PlantFloats(&ResponseHeadingOffset, {0.25});
  PlantFloats(&machine->rotation->y, {0.5});
  draws = {DrawOf(49)};
  EXPECT_EQ(RespondToTrackedObjects(machine), 1);
  EXPECT_FALSE(machine->registrations[1]->record);
  EXPECT_TRUE(machine->registrations[2]->record);
  EXPECT_EQ(machine->auto_fire_count_a, 1);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(stub_calls().back().name, "SpawnEffectByChance");
}

TEST_F(Responses, TheEffectsArgumentsAreTheMachinesAndTheObject) {
  const auto& spawns = Stub(SpawnEffectByChance);
  const Ptr<TaskRecord> object = List(0, 10);
  // The effect's stub does not stop the walk, so the same object goes on to the routine's window.
  // That takes its draw even with no routine set.
  draws = {DrawOf(0), DrawOf(99)};  // effect, then the routine's window (no routine)
  EXPECT_EQ(RespondToTrackedObjects(machine), 0);
  EXPECT_THAT(spawns,
              ElementsAre(FieldsAre(machine, 17, machine->pose_elements[6].As<PoseElement>(),
                                    object.As<ObjectRecord>(), 30)));
}

// The heading of 0.3 is inside the effect's limit of 0.5, so it is the pitch alone, on either
// side, that keeps the effect out. The routine's limit is 0.25. Being outside must cost no draw,
// since a draw would shift the later ones.
TEST_F(Responses, OutsideAnyWindowNothingIsDrawn) {
  Stub(SpawnEffectByChance);
  List(0, 10);
  List(1, 30);  // beyond both ranges
  for (const double p : {0.51, -0.51}) {
    pitch = p;
    heading = 0.3;  // beyond the routine's heading too
    machine->response_routine = ResponseRoutine(BrakeWithIdleAnimation.pc);
    List(0, 10);
    EXPECT_EQ(RespondToTrackedObjects(machine), 0) << p;
  }
  EXPECT_EQ(drawn, 0);
}

// With a percentage of 0 no roll can succeed, and the parity of the count decides: 1 and 3 hit,
// raise the count and strike the object off, while 0 and 2 leave it listed.
TEST_F(Responses, AMissedRollHitsAllTheSameWhenTheCountIsOdd) {
  const auto& spawns = Stub(SpawnEffectByChance);
  machine->spec->auto_fire_percent_a = 0;
  struct Case {
    u8 count;
    bool hits;
  };
  for (const Case c : {Case{0, false}, {1, true}, {2, false}, {3, true}}) {
    machine->auto_fire_count_a = c.count;
    List(0, 10);
    draws = {DrawOf(0)};
    RespondToTrackedObjects(machine);
    EXPECT_EQ(machine->auto_fire_count_a, c.count + c.hits) << +c.count;
    EXPECT_EQ(!machine->registrations[0]->record, c.hits) << +c.count;
  }
  EXPECT_EQ(spawns.size(), 2u);
}

TEST_F(Responses, TheRoutineAnswersWithItsOwnRangeEvenAfterTheEffect) {
  Stub(SpawnEffectByChance);  // answers without stopping the walk
  std::vector<u32> asked;
  Stub(ResponseRoutine(BrakeWithIdleAnimation.pc), [&](Ptr<MachineRecord>, Ptr<TaskRecord> object) {
    asked.push_back(object.address);
    // The first answer of 0 lets the walk go on, and the second, 9, stops it and becomes the
    // result of the whole call.
    return asked.size() == 2 ? 9 : 0;
  });
  machine->response_routine = ResponseRoutine(BrakeWithIdleAnimation.pc);
  const Ptr<TaskRecord> near = List(0, 10);
  const Ptr<TaskRecord> far = List(1, 15);  // outside the effect's range of 10
  List(2, 15);
  heading = 0.25;
  // near: the effect and the routine hit; far: the routine misses, but its count is odd.
  draws = {DrawOf(10), DrawOf(49), DrawOf(60)};
  EXPECT_EQ(RespondToTrackedObjects(machine), 9);
  EXPECT_EQ(asked, std::vector<u32>({near.address, far.address}));
  EXPECT_EQ(machine->auto_fire_count_a, 1);
  // The routine has a counter of its own. It stood at 1 after the near object, which turned the
  // missed roll of 60 on the far one into a hit and raised it to 2.
  EXPECT_EQ(machine->auto_fire_candidate_count, 2);
  EXPECT_TRUE(machine->registrations[2]->record);
  EXPECT_EQ(drawn, 3);

  // One queued draw is enough, so the near and far objects are no longer listed; each would have
  // asked for a draw as well.
  draws = {DrawOf(60)};  // a miss with an even count
  EXPECT_EQ(RespondToTrackedObjects(machine), 0);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(machine->registrations[2]->record);
}

// The chance is the percentage of shots without a target: a roll below it drops the target. Roll
// 30 against 30 keeps it and returns 1, while 30 against 31 loses it and returns 0, the value that
// lets the walk over the objects continue.
TEST_F(Responses, ATargetedEffectTakesOneDrawAndAnUntargetedOneThreeOrFour) {
  const auto& effects = Stub(SpawnEffectSimple);
  const Ptr<PoseElement> attach = New<PoseElement>();
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  struct Case {
    i32 chance, roll, draws, result;
  };
  for (const Case c : {Case{0, 0, 1, 1},
                       {30, 30, 1, 1},
                       {31, 30, 4, 0},
                       {8, 0, 3, 0},
                       {9, 0, 4, 0},
                       {100, 99, 4, 0}}) {
    drawn = 0;
    // Four draws are always queued and the counter shows how many were used: one with a target,
    // otherwise three at chance 8 and four at chance 9. The number matters because each draw moves
    // the shared random sequence on.
    draws = {DrawOf(c.roll), 0x7FFFFFFF, 0x5555, 0x4000};
    EXPECT_EQ(SpawnEffectByChance(machine, 17, attach, target, c.chance), c.result) << c.chance;
    EXPECT_EQ(drawn, c.draws) << c.chance;
  }
  const auto targeted =
      FieldsAre(17, 2, 1, Ptr<void>(nullptr), attach.As<void>(), Ptr<Vec4>(nullptr), target);
  // Differs from the targeted call in the last argument alone, where the target is null.
  const auto untargeted = FieldsAre(17, 2, 1, Ptr<void>(nullptr), attach.As<void>(),
                                    Ptr<Vec4>(nullptr), Ptr<ObjectRecord>(nullptr));
  EXPECT_THAT(effects,
              ElementsAre(targeted, targeted, untargeted, untargeted, untargeted, untargeted));
}

}  // namespace
}  // namespace lifted
