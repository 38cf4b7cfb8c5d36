// The ballistic projectile and the intercept beam.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Covers two tasks that depend on a source: a projectile that takes over its source's velocity,
// and a beam that reaches from its source to a target. The projectile's init sets speed, direction
// and routines, and its update then moves, bends and finally bursts. The beam's update aims and
// stretches on each frame but rolls for a hit only on its last. Random draws and direction helpers
// are stubbed, so the numbers can be followed by hand.
class Ballistic : public TaskTest {
 protected:
  Ballistic() {
    task->slot_number = 1;
    taskAllocCursor = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = source;
    task->scale_factor = 1.0f;
    // The first vector of the source is its velocity, with a length of 5.
    PlantFloats(source, {3, 0, 4, 1});
    *Ptr<u32>(source.address + 0x58) = 0x2A;
    *Ptr<u16>(params.address) = 20;
    PlantFloats(Ptr<void>(params.address + 4), {2, -0.5, 0.25, 1});  // factor, rise, drift, spread
    PlantFloats(Ptr<void>(0x4D8018), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    // The stub keeps the direction it is given and always answers with z, so the velocity shows
    // the speed on one axis.
    Stub(SpreadDirection, [this](Ptr<Vec4> out, Ptr<Vec4> in, F32, F32) {
      spread_in.push_back(HostFloats(in));
      PlantFloats(out, {0, 0, 1, 1});
    });
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<void> params = NewBytes(0x20);
  const Ptr<Vec4> source = New<Vec4>(8);
  std::vector<std::vector<float>> spread_in;
};

TEST_F(Ballistic, TheLaunchScalesTheSourcesVelocityByADrawnFactor) {
  const auto& draws = Stub(RandomNext, [] { return 0x7FFF8000; });  // low half 0x8000: u = 0.5
  InitBallisticProjectile(task);
  EXPECT_EQ(draws.size(), 1u);
  EXPECT_EQ(task->speed, GuestFloat(12.5));  // 5 * (2 + 1 * 0.5)
  // The direction given to the spread is the source's velocity at unit length: (3, 0, 4) / 5 =
  // (0.6, 0, 0.8).
  ASSERT_EQ(spread_in.size(), 1u);
  EXPECT_THAT(spread_in[0],
              testing::Pointwise(testing::FloatNear(1e-6f), std::vector<float>{0.6f, 0, 0.8f, 1}));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 12.5, 1));
  EXPECT_EQ(task->impact_effect, 0x2Au);
  EXPECT_EQ(task->lifetime, 20);
  EXPECT_EQ(task->collision_mode, 3);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateBallisticProjectile.pc);
  EXPECT_EQ(task->hit_routine.Load().pc, ExplodeProjectile.pc);
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
  // Without parameters the init must leave the lifetime alone rather than read through null.
  task->spawn_params = nullptr;
  task->lifetime = 0;
  InitBallisticProjectile(task);
  EXPECT_EQ(task->lifetime, 0);
}

TEST_F(Ballistic, ItBendsCarriesAndBurstsOnceAtTheEnd) {
  const auto& effects = Stub(SpawnEffect);
  const Ptr<TaskRecord> companion = &TaskPool[1];
  companion->slot_number = 2;
  task->linked_task = companion;
  // Only the low half of this value is the effect id; 0x1002A spawns 0x2A.
  task->impact_effect = 0x1002A;
  task->side = -1;
  task->owner = 2;
  PlantFloats(task->velocity, {0, 4, 3, 0});
  task->lifetime = 2;
  UpdateBallisticProjectile(task);
  // The move uses the velocity from before the bend. The drift of 0.25 and the rise of -0.5 are
  // added afterwards and first count on the next frame.
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 4, 3, 0));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0.25, 3.5, 3, 0));
  EXPECT_THAT(HostFloats(companion->position), ElementsAre(0, 4, 3, 0));
  EXPECT_EQ(companion->lifetime, 3);
  EXPECT_THAT(effects, IsEmpty());
  task->lifetime = 1;
  UpdateBallisticProjectile(task);
  EXPECT_THAT(effects, ElementsAre(FieldsAre(0x2A, -1, 2, nullptr, &task->position, &task->rotation,
                                             nullptr, nullptr, 0)));
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  // The link is dropped once the companion has been told to end.
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
  // The lifetime is still 1, so the dying flag alone holds back a second burst.
  task->flags = TaskRecord::kDying;
  UpdateBallisticProjectile(task);
  EXPECT_EQ(effects.size(), 1u);
}

// The beam finds its target through two links: its spawn target is the source, and the source's
// damage record is the target. The target in turn supplies the routine to call on a hit.
class Beam : public TaskTest {
 protected:
  Beam() {
    beam->slot_number = 1;
    beam->descriptor = descriptor;
    beam->spawn_params = params;
    beam->spawn_target = source;
    source->damage_record = target;
    // This is the model's own length along z, by which the distance to the target is divided.
    descriptor->scale_start->z = 2.0f;
    *Ptr<u16>(params.address) = 6;
    *Ptr<u16>(params.address + 2) = 50;
    PlantFloats(source->position, {1, 1, 1, 1});
    PlantFloats(target->position, {1, 1, 9, 1});
    source->rotation->x = 0.25f;
    target->contact_kind = 7;
    target->hit_routine = Fn<void(Ptr<TaskRecord>, i32)>(EndTaskOnContact.pc);
    PlantFloats(Ptr<void>(0x4D80B4), {3, 6, -3, 6, 3, 6, -3, 6});
    Stub(VectorToRotation, [this](Ptr<Vec4> out, Ptr<Vec4> in) {
      aimed.push_back(HostFloats(in));
      PlantFloats(out, {1, 2, 0, 0});
    });
  }

  const Ptr<TaskRecord> beam = &TaskPool[0], source = &TaskPool[1], target = &TaskPool[2];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<void> params = NewBytes(4);
  std::vector<std::vector<float>> aimed;
};

TEST_F(Beam, ItAimsAndStretchesAtTheTargetAndRollsOnItsLastFrame) {
  InitInterceptBeam(beam);
  EXPECT_EQ(beam->lifetime, 6);
  EXPECT_EQ(beam->update_routine.Load().pc, UpdateInterceptBeam.pc);
  // The roll is the draw in units of 16384, taken modulo 100: 2457599 gives 149 and so 49, just
  // below the chance of 50.
  const auto& draws = Stub(RandomNext, [] { return 1638400 + 819199; });  // 49: a hit
  const auto& hits = Stub(EndTaskOnContact);
  UpdateInterceptBeam(beam);
  // Source and target are 8 apart along z, and 8 / 2 = 4.
  EXPECT_EQ(beam->scale->z, GuestFloat(4));
  EXPECT_THAT(aimed, ElementsAre(ElementsAre(0, 0, 1, 1)));
  // The source's pitch is taken off the aimed one: 1 − 0.25 = 0.75. The yaw is used as it comes.
  EXPECT_EQ(beam->rotation->x, GuestFloat(0.75));
  EXPECT_EQ(beam->rotation->y, GuestFloat(2));
  EXPECT_THAT(draws, IsEmpty());
  beam->lifetime = 1;
  UpdateInterceptBeam(beam);
  EXPECT_EQ(draws.size(), 1u);
  // The target's routine is called with the target and its own contact kind. It is declared with
  // two arguments, so the third one seen here is left open.
  EXPECT_THAT(hits, ElementsAre(FieldsAre(target, 7, testing::_)));
  EXPECT_THAT(HostFloats(target->impact_position), ElementsAre(1, 1, 9, 1));
}

TEST_F(Beam, TheRollMissesAtTheChanceAndNothingHappensWithoutATarget) {
  const auto& hits = Stub(EndTaskOnContact);
  beam->lifetime = 1;
  Stub(RandomNext, [] { return 819200; });  // 50: no hit at 50 percent
  UpdateInterceptBeam(beam);
  EXPECT_THAT(hits, IsEmpty());
  // A draw of 0 would hit at this chance, so the cases below must stop before rolling: first no
  // target, then no source.
  const auto& draws = Stub(RandomNext, [] { return 0; });
  source->damage_record = nullptr;
  UpdateInterceptBeam(beam);
  beam->spawn_target = nullptr;
  UpdateInterceptBeam(beam);
  EXPECT_THAT(draws, IsEmpty());
}

}  // namespace
}  // namespace lifted
