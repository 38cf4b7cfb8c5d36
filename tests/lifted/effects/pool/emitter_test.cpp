// The object emitter: a task every tenth frame from its object or its own position.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks an emitter effect that spawns tasks around a followed object or, without one, around its
// own position. Start reads the object, the count and the scatter radius from the spawn block, and
// Update emits on frames divisible by ten and decides whether the effect lives on.
// ObjectEmitterSpawnTasks then takes six random draws a task: a table step, three position
// fractions and two turns. The draws come from a planted list, so their order matters.
class ObjectEmitterTest : public GameTest {
 protected:
  ObjectEmitterTest() {
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    effect->definition = definition.As<u16>();
    PlantFloats(effect->position, {10, 20, 30, 1});
    PlantFloats(object->position, {100, 200, 300, 1});
    object->radius = 8.0f;
    object->height = 4.0f;
    // Entry 256 serves as the sine and entry 1280, 1024 further on, as the cosine of step 256. The
    // rest is 0, so a wrong step would show as a missing offset.
    for (i32 k = 0; k < 5120; ++k) SineTable[k] = GuestFloat(k == 256 ? 0.5 : k == 1280 ? 0.25 : 0);
    // W, U, A, X0, L, K.
    PlantFloats(Ptr<F32>(0x4D861C), {1, 1, 4, 3, -1, -4});
  }
  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  std::vector<i32> draws;
  size_t drawn = 0;
};

TEST_F(ObjectEmitterTest, ItsCountOrAnEndRequestEndsIt) {
  const auto& emits = Stub(ObjectEmitterSpawnTasks);
  const Ptr<EffectSpawnBlock> block = New<EffectSpawnBlock>();
  block->first_word = object.address;
  block->second_word = 40;
  block->parameter = 3.0f;
  effect->spawn_word = block.address;
  ObjectEmitterEffectStart(effect);
  EXPECT_EQ(effect->lifetime, 40);
  EXPECT_EQ(effect->followed, object);
  EXPECT_EQ(HostFloat(effect->scatter_radius), 3);
  for (const u32 frame : {10u, 11u, 20u}) {
    BattleFrameCounter = frame;
    // Set to 1 before the update so that a refresh would show. With a count given, the update must
    // leave it alone.
    effect->lifetime = 1;
    ObjectEmitterEffectUpdate(effect);
    EXPECT_EQ(effect->lifetime, 1);  // counted out by the pool
  }
  // The log is live, so it is compared here, before the updates below run with the frame counter
  // still at 20.
  EXPECT_THAT(emits, ElementsAre(FieldsAre(effect, 1), FieldsAre(effect, 1)));

  block->second_word = u32(-1);  // until an end is requested
  ObjectEmitterEffectStart(effect);
  EXPECT_EQ(effect->lifetime, 2);
  effect->lifetime = 1;
  ObjectEmitterEffectUpdate(effect);
  // A count of -1 makes the update put the lifetime back to 2, until the state asks for the end.
  EXPECT_EQ(effect->lifetime, 2);
  effect->state = EffectRecord::kEndRequested;
  effect->lifetime = 1;
  ObjectEmitterEffectUpdate(effect);
  EXPECT_EQ(effect->lifetime, 1);

  // Without a spawn block the start falls back to a radius of 1 and to living until an end is
  // requested.
  const Ptr<EffectRecord> plain = New<EffectRecord>();
  ObjectEmitterEffectStart(plain);
  EXPECT_EQ(HostFloat(plain->scatter_radius), 1);
  EXPECT_EQ(plain->lifetime, 2);
}

TEST_F(ObjectEmitterTest, ATaskStartsAtARandomPointWithRandomTurnsAndTheEffectsScaleFactor) {
  std::vector<std::pair<std::vector<float>, std::vector<float>>> spawned;
  const Ptr<TaskRecord> task = New<TaskRecord>();
  Stub(SpawnTask, [&](i32 kind, i32 a1, i32, i32 position, i32 rotation, i32, i32 colour, i32 side,
                      i32 owner, i32 damage) {
    EXPECT_EQ(std::tie(kind, side, owner, damage), std::make_tuple(7, 0, 0, 0));
    EXPECT_EQ(a1, i32(Ptr<void>(&definition->task_parameters).address));
    EXPECT_THAT(HostFloats(Ptr<Vec4>(u32(colour))), ElementsAre(128, 128, 128, 128));
    // The vectors are copied out during the call, since the arguments are just guest addresses.
    spawned.push_back(
        {HostFloats(Ptr<Vec4>(u32(position)), 3), HostFloats(Ptr<Vec4>(u32(rotation)))});
    // The second spawn gets null, so the emitter must not write the scale factor without checking
    // for a task.
    return spawned.size() == 1 ? task : Ptr<TaskRecord>(nullptr);
  });
  definition->task_kind = 7;
  effect->followed = object;
  effect->scatter_radius = 2.5f;
  ObjectEmitterSpawnTasks(effect, 0);
  EXPECT_EQ(drawn, 0u);
  // On the object: step 256, fractions 0.5, 0.25, 0.75; turns of 0.25 (x = 3 - 1, above U) and
  // 0.5. Without it: fractions 0.5, 0.5, 0.5 in the box; turns 0 and 0.
  draws = {256, 0x8000, 0x4000, 0xC000, 0x4000, 0x8000};
  ObjectEmitterSpawnTasks(effect, 1);
  effect->followed = nullptr;
  // Appended rather than replaced, because drawn keeps counting: the first task used up entries 0
  // to 5.
  draws.insert(draws.end(), {0, 0x8000, 0x8000, 0x8000, 0, 0});
  ObjectEmitterSpawnTasks(effect, 1);
  EXPECT_EQ(drawn, 12u);
  ASSERT_EQ(spawned.size(), 2u);
  // The offsets are 4 * 0.5 * 0.5 = 1 in x and 4 * 0.25 * 0.75 = 0.75 in z, from sine and cosine
  // times the first and third fractions. The second fraction lowers y by 0.5.
  EXPECT_THAT(spawned[0].first, ElementsAre(101, 199.5, 300.75));
  EXPECT_THAT(spawned[0].second, ElementsAre(1, 0.5, 0, 1));
  // Half of the radius 2.5 is 1.25, added in x and z but taken off in y.
  EXPECT_THAT(spawned[1].first, ElementsAre(11.25, 18.75, 31.25));
  // The x turn is brought down once, not until it fits: 3 becomes 2, still above the bound of 1.
  EXPECT_THAT(spawned[1].second, ElementsAre(3 - 1, 1, 0, 1));
  EXPECT_EQ(HostFloat(task->scale_factor), 2.5);
}

}  // namespace
}  // namespace lifted
