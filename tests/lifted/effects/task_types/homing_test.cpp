// The homing tasks' steering and rotation.
#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Checks the steering routines that turn a flying task toward another task, toward an object, or
// off at random once the target is lost. A gradual turn adds the unit aim times turn_rate to the
// heading and makes the sum a unit vector again; the snap steering takes a target's direction at
// once. SpreadDirection is replaced by a fixed quarter turn that records its first amount, so the
// headings can be worked out by hand and the amounts show which setting was used. HomingOnObject
// builds on the same records with an object as the target.
class Homing : public GameTest {
 protected:
  Homing() {
    task->slot_number = 1;
    target->slot_number = 2;
    task->spawn_params = params;
    params->turn_rate = 1.0f;
    task->speed = 2.0f;
    PlantFloats(task->direction, {0, 0, 1, 1});
    // The settings all differ, so a recorded amount tells which routine scattered and whether it
    // did so for a lost target or for its aim.
    LeadHomingLostSpread = 0.25f;
    ScatterHomingLostSpread = 0.5f;
    SnapHomingLostSpread = 0.75f;
    LeadHomingSearchWindow = 0.3f;
    ScatterHomingSearchWindow = 0.4f;
    ScatterHomingAimSpread = 0.6f;
    // The scatter turns a direction a quarter turn about y.
    Stub(SpreadDirection, [this](Ptr<Vec4> out, Ptr<Vec4> in, F32 a, F32) {
      spreads.push_back(HostFloat(a));
      // Both components are read before anything is written, so the turn also holds when out and
      // in are the same vector. (0, 0, 1) becomes (1, 0, 0), and that becomes (0, 0, -1).
      const F32 x = in->x, z = in->z;
      const F32 y = in->y;
      out->x = z;
      out->y = y;
      out->z = -x;
    });
  }
  // Takes the first three components; a zero vector would divide by zero, so callers pass a
  // nonzero one.
  static std::vector<float> Unit(std::vector<float> v) {
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
  }
  std::vector<float> Direction() { return HostFloats(task->direction, 3); }

  std::vector<float> spreads;
  const Ptr<TaskRecord> task = &TaskPool[0], target = &TaskPool[1];
  const Ptr<MissileParams> params = New<MissileParams>();
};

TEST_F(Homing, TheRotationIsThePitchAndYawOfTheDirection) {
  // The library's arc tangent works from tables of the disc; the host's stands in for it.
  Stub(FloatArcTangent2,
       [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
  const auto angles = [&](double x, double y, double z) {
    PlantFloats(task->direction, {x, y, z, 1});
    // Planted to show that the third angle survives: the direction fixes pitch and yaw but says
    // nothing about roll.
    task->rotation->z = 9.0f;
    OrientSnapHomingTask(task);  // the three copies are the same code
    return HostFloats(task->rotation, 3);
  };
  EXPECT_THAT(angles(0, 0, 1), ElementsAre(0, 0, 9));
  EXPECT_THAT(angles(1, 0, 0), Pointwise(FloatNear(1e-6), {0.0f, 1.5707964f, 9.0f}));
  EXPECT_THAT(angles(0, 0.6, 0.8), Pointwise(FloatNear(1e-6), {0.6435011f, 0.0f, 9.0f}));
  // Pitch is measured against the length in the xz plane, 2, and not against z itself; with -2
  // there it would come out as pi as well.
  EXPECT_THAT(angles(0, 0, -2), Pointwise(FloatNear(1e-6), {0.0f, 3.1415927f, 9.0f}));
}

TEST_F(Homing, ATargetTaskIsChasedAndBothEndWithinFiveUnits) {
  task->trail_previous = target;
  // At (3, 4, 0) the target is exactly 5 from the origin, so this also shows that the limit
  // belongs to the range that ends both tasks.
  PlantFloats(target->position, {3, 4, 0, 1});
  SteerLeadHomingTask(task);
  EXPECT_EQ(task->target_distance, GuestFloat(5));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(target->flags, TaskRecord::kKillRequested);
  // Turned by the unit aim times the turn rate, then made a unit vector again.
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), Unit({0.6f, 0.8f, 1})));

  task->flags = 0;
  target->flags = 0;
  // Six units away is outside the limit, so neither task may be flagged. The zero turn rate leaves
  // the normalising as the one change to the heading.
  PlantFloats(target->position, {0, 6, 0, 1});
  params->turn_rate = 0.0f;
  PlantFloats(task->direction, {0, 0, 2, 1});
  SteerScatterHomingTask(task);
  EXPECT_EQ(task->flags, 0);
  EXPECT_THAT(Direction(), ElementsAre(0, 0, 1));  // no turn, but a unit vector
  EXPECT_THAT(spreads, IsEmpty());
}

TEST_F(Homing, ATargetWhoseSlotWasFreedIsDroppedAndTheTaskFliesOnScattered) {
  task->trail_previous = target;
  target->slot_number = 0;
  SteerLeadHomingTask(task);
  EXPECT_EQ(task->trail_previous, nullptr);
  EXPECT_THAT(spreads, ElementsAre(0.25f));
  // The scatter happens in the same frame as the drop: the quarter turn of (0, 0, 1) is (1, 0, 0),
  // added at a turn rate of 1.
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), Unit({1, 0, 1})));
  SteerScatterHomingTask(task);  // free flight
  EXPECT_THAT(spreads, ElementsAre(0.25f, 0.5f));
}

class HomingOnObject : public Homing {
 protected:
  HomingOnObject() {
    task->spawn_target = object;
    task->side = 2;
    task->owner = 1;
    object->reach = 10.0f;
    // The last known centre is 9 in x and the stub below reports 10, so the first steering frame
    // sees a move of 1 in x.
    PlantFloats(task->target_point, {9, 0, 0, 1});
    Stub(GetObjectCenter, [](Ptr<Vec4> c, Ptr<ObjectRecord>) { PlantFloats(c, {10, 0, 0, 1}); });
    Stub(TargetRefHitMask, [](i32, i32) { return 0x3002u; });
  }
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
};

TEST_F(HomingOnObject, TheAimLeadsTheObjectByItsMoveAndTheApproachIsToldOnce) {
  const auto& predictions = Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4>,
                                                      Ptr<Vec4> move, Ptr<Vec4>, i32, F32) {
    // With the move of 1 in x the point is (10, 0, 4). The z part is there only if the right move
    // was passed on.
    PlantFloats(point, {10, 0, 0, 1});
    point->z = move->x * 4.0f;  // the object moved by 1 in x
  });
  const auto& events = Stub(HandleMachineObjectMessage);
  // The steering calls the object through this field, so it is pointed at the stubbed handler for
  // the message to be recorded.
  object->event_routine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>(HandleMachineObjectMessage.pc);
  const auto& searches = Stub(FindBestTaskTarget);
  params->guidance_param = 12;
  SteerLeadHomingTask(task);
  ASSERT_EQ(predictions.size(), 1u);
  EXPECT_EQ(std::get<5>(predictions[0]), 8);  // at most eight passes
  EXPECT_EQ(std::get<6>(predictions[0]), GuestFloat(2));
  EXPECT_THAT(HostFloats(task->target_point), ElementsAre(10, 0, 0, 1));
  // The distance is taken to the centre, 10, and not to the lead point, which lies the square root
  // of 116 away, about 10.77.
  EXPECT_EQ(task->target_distance, GuestFloat(10));
  EXPECT_EQ(task->impact_effect, 1u);  // told at a distance equal to its reach
  EXPECT_THAT(events, ElementsAre(FieldsAre(object, 1, Ptr<void>(task))));
  // The search gets the mask from TargetRefHitMask unchanged and the same window for both of its
  // last arguments. It finds nothing here, so the object stays the target.
  EXPECT_THAT(searches, ElementsAre(FieldsAre(&task->position, &task->rotation->x, 0x3002u,
                                              GuestFloat(200), GuestFloat(0.3), GuestFloat(0.3))));
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6),
                                     Unit({10 / std::sqrt(116.0f), 0, 1 + 4 / std::sqrt(116.0f)})));
  // impact_effect is still set from the first frame, and it keeps the object from being told again
  // at the same distance.
  SteerLeadHomingTask(task);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(HomingOnObject, AFoundTaskTakesOverAndAFinishedObjectIsDropped) {
  Stub(PredictIntercept);
  Stub(FindBestTaskTarget,
       [this](Ptr<Vec4>, Ptr<F32>, u32, F32, F32, F32) { return target.address; });
  // The object is 10 away, so a reach of 1 keeps the approach message from being sent.
  object->reach = 1.0f;
  SteerScatterHomingTask(task);
  EXPECT_EQ(task->trail_previous, target);
  EXPECT_EQ(task->spawn_target, nullptr);
  EXPECT_EQ(task->impact_effect, 0u);
  EXPECT_THAT(spreads, ElementsAre(0.6f));  // the scatter of the predicted aim

  // The found task is taken away again and the object put back, so that the finished flag is what
  // decides the next frame.
  task->trail_previous = nullptr;
  task->spawn_target = object;
  object->flags = ObjectRecord::kFinished;
  SteerLeadHomingTask(task);
  EXPECT_EQ(task->spawn_target, nullptr);
  EXPECT_THAT(spreads, ElementsAre(0.6f, 0.25f));
}

TEST_F(Homing, ASnapHomingTaskSettlesTheEncounterByARoll) {
  task->spawn_target = target;
  PlantFloats(target->position, {0, 3, 4, 1});
  target->contact_kind = 7;
  const auto& hits = Stub(HandleMissileHit);
  // The hit is delivered through the target's own hit_routine with its contact_kind, so both have
  // to be filled before the steering.
  target->hit_routine = HandleMissileHit.As<void(Ptr<TaskRecord>, i32)>();
  params->guidance_param = 50;
  // Both draws fit a roll of draw / 16384 modulo 100. The first gives 49; the second is 100 + 50
  // steps of 16384, so 150 wraps to 50. With guidance_param at 50 the first is below it and hits,
  // while the second equals it and misses.
  std::vector<i32> draws = {49 << 14, 1638400 + (50 << 14)};
  size_t drawn = 0;
  // at() throws when a draw is taken beyond the list, so an extra roll cannot pass unnoticed.
  Stub(RandomNext, [&] { return draws.at(drawn++); });

  SteerSnapHomingTask(task);  // roll 49: a hit
  EXPECT_EQ(drawn, 1u);
  EXPECT_EQ(task->length, GuestFloat(5));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_THAT(HostFloats(target->impact_position), ElementsAre(0, 3, 4, 1));
  EXPECT_THAT(hits, ElementsAre(FieldsAre(target, 7)));
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), {0.0f, 0.6f, 0.8f}));  // at once

  task->flags = 0;
  // The hit had turned the heading to the target; it is set back so that the scatter of the miss
  // starts from (0, 0, 1).
  PlantFloats(task->direction, {0, 0, 1, 1});
  SteerSnapHomingTask(task);  // roll 50: a miss drops the target and scatters at once
  EXPECT_EQ(drawn, 2u);
  EXPECT_EQ(task->spawn_target, nullptr);
  EXPECT_THAT(spreads, ElementsAre(0.75f));
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), {1.0f, 0.0f, 0.0f}));

  SteerSnapHomingTask(task);  // no target: a gradual turn
  // The scatter of (1, 0, 0) is (0, 0, -1). It is added to the heading here, where the miss before
  // replaced it.
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), Unit({1, 0, -1})));
}

TEST_F(Homing, ASnapHomingTaskBeyondFiveUnitsDrawsNothing) {
  task->spawn_target = target;
  // Half a unit beyond the limit no roll is made, and the target is kept for a later frame.
  PlantFloats(target->position, {0, 0, 5.5, 1});
  const auto& draws = Stub(RandomNext);
  SteerSnapHomingTask(task);
  EXPECT_THAT(draws, IsEmpty());
  EXPECT_EQ(task->spawn_target, target);
  target->slot_number = 0;
  SteerSnapHomingTask(task);
  EXPECT_EQ(task->spawn_target, nullptr);
  EXPECT_THAT(spreads, ElementsAre(0.75f));
}

TEST_F(HomingOnObject, TheTargetSteeringLeadsTheObjectAndTellsItOnceWithoutASearch) {
  const auto& leads = Stub(PredictIntercept,
                           [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4> move, Ptr<Vec4>, i32,
                              F32) { PlantFloats(point, {10, 0, 10 * HostFloat(move->x), 1}); });
  std::vector<u32> told_flags;
  Stub(HandleMachineObjectMessage, [&](Ptr<ObjectRecord>, i32, Ptr<void>) {
    // Read during the call, this catches the order: the flag has to be set before the object's
    // handler runs, not after it returns.
    told_flags.push_back(task->impact_effect);
    return 0;
  });
  object->event_routine = Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)>(HandleMachineObjectMessage.pc);
  const auto& searches = Stub(FindBestTaskTarget);
  params->guidance_param = 3;
  SteerTaskToTarget(task);
  ASSERT_EQ(leads.size(), 1u);
  // A guidance_param below the cap of eight goes through as it is.
  EXPECT_EQ(std::get<5>(leads[0]), 3);
  EXPECT_THAT(HostFloats(task->target_point), ElementsAre(10, 0, 0, 1));
  EXPECT_EQ(task->target_distance, GuestFloat(10));
  EXPECT_THAT(told_flags, ElementsAre(1u));  // told at its reach, with the flag already set
  EXPECT_THAT(searches, IsEmpty());
  // The aim (10, 0, 10) at weight 1 turns the heading (0, 0, 1).
  const float a = 1 / std::sqrt(2.0f);
  // The move of 1 puts the lead point at (10, 0, 10), whose unit vector has a in x and z.
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), Unit({a, 0, 1 + a})));
  SteerTaskToTarget(task);
  EXPECT_EQ(told_flags.size(), 1u);

  object->flags = ObjectRecord::kFinished;
  SteerTaskToTarget(task);
  EXPECT_EQ(task->spawn_target, nullptr);
  EXPECT_EQ(spreads.size(), 1u);
}

}  // namespace
}  // namespace lifted
