// The push of an entity, a model broken into flying parts, aimed effects and small helpers.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/machine.h"
#include "lifted/records/task.h"
#include "lifted/system/debug/routines.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;

// The direction is turned by the object's matrix: ahead, (0, 0, 1), becomes (1, 0, 0), so the push
// adds to x. Its w of 0 keeps the translation of 50 out of the result, and the w of the velocity
// stays 7.
TEST_F(EntityFixture, APushTurnsWithTheObjectAndOnlyTheHorizontalSpeedIsLimited) {
  const Ptr<EntityRecord> e = Entity(0);
  PlantFloats(Object(0)->matrix, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 50, 50, 50, 1});
  PlantFloats(EntityPushDirections[2], {0, 0, 1, 0});  // ahead, as a direction
  PlantFloats(e->velocity, {3, 1, 0, 7});
  AccelerateEntity(e, Object(0), 2, 0, GuestFloat(1.0), GuestFloat(5.0), GuestFloat(0.5));
  EXPECT_THAT(HostFloats(e->velocity), ElementsAre(4, 1, 0, 7));  // not damped: no flag
  // The flag of 1 turns the damping on, and it acts before the push. The limit scales the
  // horizontal speed by its length, hence the tolerance on x.
  AccelerateEntity(e, Object(0), 2, 1, GuestFloat(2.0), GuestFloat(3.0), GuestFloat(0.5));
  // Damped to 2, pushed to 4, limited to 3; y keeps its value.
  EXPECT_THAT(HostFloats(e->velocity), ElementsAre(FloatNear(3, 1e-6), 1, 0, 7));
  // Direction 8 damps even with the flag at 0: the factor 0 stops the horizontal motion. The limit
  // alone would have left 0.1.
  AccelerateEntity(e, Object(0), 8, 0, GuestFloat(9.0), GuestFloat(0.1), GuestFloat(0.0));
  EXPECT_THAT(HostFloats(e->velocity), ElementsAre(0, 1, 0, 7));
}

// The list holds part numbers in ascending order and ends with -1. Each listed part gets a task
// that carries it off, and parts not listed are left out of the model.
TEST_F(EntityFixture, ListedPartsFlyOffInAscendingOrderAndTheOthersAreHidden) {
  const Ptr<ModelRecord> model = Object(0);
  model->part_count = 5;
  model->parts = NewBytes(5 * 256).As<ModelPart>();
  const Ptr<TaskRecord> tasks = New<TaskRecord>(2);
  i32 given = 0;
  // The pool has two tasks, one for each listed part, and then returns null.
  Stub(AllocTask, [&] { return given < 2 ? tasks + given++ : Ptr<TaskRecord>(nullptr); });
  // Each part uses four draws, so the eight serve exactly two parts. In the first part's draws, 7
  // sets the speed, 4 the lift and 2 << 14 the spin; the 3 does not show, as the sine and cosine
  // are fixed.
  std::vector<i32> draws = {3, 7, 4, 2 << 14, 0, 0, 0, 0};
  const auto& drawn = Stub(RandomNext, [&] {
    const i32 next = draws.front();
    draws.erase(draws.begin());
    return next;
  });
  Stub(FloatSine, [](F32) { return GuestFloat(0.5); });
  Stub(FloatCosine, [](F32) { return GuestFloat(-1.0); });
  ScatterHeadingRange = GuestFloat(16.0);
  ScatterSpinRange = GuestFloat(10.0);
  PlantFloats(DebugTuningValues, {0.5, 0.25, 2, 10, 4, 10});
  const Ptr<i32> list = New<i32>(3);
  list[0] = 1;
  list[1] = 3;
  list[2] = -1;
  EXPECT_EQ(ScatterModelParts(model, list), 0);
  std::vector<i32> hidden;
  for (i32 i = 0; i < 5; ++i) hidden.push_back(model->parts.Load()[i]->left_out);
  EXPECT_THAT(hidden, ElementsAre(1, 0, 1, 0, 1));
  EXPECT_EQ(drawn.size(), 8u);
  const Ptr<TaskRecord> t = tasks;
  EXPECT_EQ(t->update_routine.Load().pc, 0x17FC00u);
  EXPECT_EQ(t->lifetime, 100);
  // The task keeps a pointer into the model's part array and moves that part directly, so the
  // array must outlive the task.
  EXPECT_EQ(t->spawn_target.Load(), Ptr<void>(model->parts.Load() + 1));
  // Speed 4 + 10 * 0.7, lift 2 + 10 * 0.4, spin 10 * 2 / 5.
  EXPECT_THAT(HostFloats(t->velocity),
              ElementsAre(FloatNear(5.5, 1e-5), FloatNear(-6, 1e-5), FloatNear(-11, 1e-5), 0));
  EXPECT_EQ(t->rotation->z, GuestFloat(4.0));

  // A frame: the move, then the drag, then gravity.
  PlantFloats(model->parts.Load()[1]->translation, {1, 1, 1, 1});
  // The part moves by the old velocity, 1 + 5.5. The drag then keeps three quarters of the speed,
  // and gravity adds 0.5 to y: -6 * 0.75 + 0.5 = -4.
  UpdateScatteredPart(t);
  EXPECT_THAT(HostFloats(model->parts.Load()[1]->translation),
              ElementsAre(FloatNear(6.5, 1e-5), FloatNear(-5, 1e-5), FloatNear(-10, 1e-5), 1));
  EXPECT_THAT(HostFloats(t->velocity),
              ElementsAre(FloatNear(4.125, 1e-5), FloatNear(-4, 1e-5), FloatNear(-8.25, 1e-5), 0));
  // With the pool full a listed part is neither hidden nor moved.
  model->parts.Load()[3]->left_out = 0;
  // The draws are used up by now, so this call also relies on the pool being asked before any
  // number is drawn.
  given = 2;
  ScatterModelParts(model, list);
  EXPECT_EQ(model->parts.Load()[3]->left_out, 0);
}

// An effect number of 0 spawns nothing and returns 0. Otherwise the aim point is the predicted
// centre of the locked target or, without one, a point ahead of the object's own centre.
TEST_F(EntityFixture, AimedEffectsGoToTheLockedTargetOrStraightAhead) {
  const auto& lists = Stub(SpawnEntityEffectSeries);
  Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
    PlantFloats(centre, {o == Object(0) ? 1.0 : 10.0, 2, 3, 1});
  });
  // The stub returns the target point unchanged, so the locked case shows the plain centre of the
  // target.
  const auto& predictions =
      Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4> target, Ptr<Vec4>, Ptr<Vec4>,
                                i32, F32) { MoveQuad(point, target); });
  DefinitionRecords = NewBytes(10 * 256);
  const Ptr<EffectList> list = NewBytes(16).As<EffectList>();
  const Ptr<EntityRecord> e = Entity(0);
  EXPECT_EQ(SpawnAimedEntityEffects(e, Object(0), list), 0);
  EXPECT_THAT(lists, IsEmpty());
  list->effect = 3;
  EffectAimDistance = GuestFloat(4.0);
  PlantFloats(e->aim_direction, {0, 0, 1, 1});
  EXPECT_EQ(SpawnAimedEntityEffects(e, Object(0), list), 1);
  // From the centre (1, 2, 3) the aim goes 4 along z, to 7; w stays 1 although the direction has a
  // w of 1.
  EXPECT_THAT(HostFloats(std::get<2>(lists[0])), ElementsAre(1, 2, 7, 1));
  e->locked_target = Object(1);
  SpawnAimedEntityEffects(e, Object(0), list);
  EXPECT_THAT(HostFloats(std::get<2>(lists[1])), ElementsAre(10, 2, 3, 1));
  EXPECT_EQ(std::get<5>(predictions[0]), 0);
  EXPECT_EQ(std::get<3>(predictions[0]), Ptr<Vec4>(e->target_displacement));
}

// The top two bits of the low halfword choose the table: 0x4000 means an object, 0x8000 a player's
// object, and neither or both give null. Bits above the halfword are ignored, so 0x14002 equals
// 0x4002.
TEST_F(EntityFixture, PackedReferencesScriptBytesAndTheDefaultParts) {
  PlayerRecords[2]->object = Object(1);
  EXPECT_EQ(ResolvePackedTargetRef(0x4002), Object(2));
  EXPECT_EQ(ResolvePackedTargetRef(0x14002), Object(2));
  EXPECT_EQ(ResolvePackedTargetRef(0x8002), Object(1));
  EXPECT_EQ(ResolvePackedTargetRef(0xC001), nullptr);
  EXPECT_EQ(ResolvePackedTargetRef(0x0001), nullptr);
  // Only the low byte is kept, so 0x1FF becomes 0xFF.
  SetEntityScriptByte(Entity(1), 0x1FF);
  EXPECT_EQ(Entity(1)->script_byte, 0xFF);
  // A null entity is accepted and ignored; the call passes if it returns at all.
  SetEntityScriptByte(nullptr, 3);
  const auto& parts = Stub(AnimateEntityParts, [](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<void>,
                                                  i32, i32) { return 6; });
  EXPECT_EQ(AnimateEntityDefaultParts(Entity(0), Object(0), 1), 6);
  EXPECT_THAT(parts,
              ElementsAre(FieldsAre(Entity(0), Object(0), Ptr<void>(DefaultAnimatedParts), 1, 1)));
}

}  // namespace
}  // namespace lifted
