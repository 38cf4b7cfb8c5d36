// The object follower: emissions on the object every 15 frames and a burst on its last.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the follower's start, update, random-point, child and task routines by direct calls rather
// than through the pool's update. The fixture plants one effect tied to one object, and RandomNext
// serves the scripted draws in order while drawn counts them. A test sets its draws, calls a
// routine and then reads the recorded stub calls. Because draws.at throws past the end, a routine
// that takes more draws than listed fails its test, so draws must be filled before a routine that
// needs them.
class FollowObject : public GameTest {
 protected:
  FollowObject() {
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    effect->definition = definition.As<u16>();
    effect->followed = object;
    PlantFloats(object->position, {100, 200, 300, 1});
    PlantFloats(object->angles, {0.5, 1, 0, 1});
    object->radius = 8.0f;
    object->height = 4.0f;
    // The table has 5120 entries, a full circle of 4096 steps and a quarter more, so a cosine can
    // be read 1024 entries after its sine. Step 256 therefore has sine 0.5 and cosine 0.25 (entry
    // 1280), and the other entries are 0.
    for (i32 k = 0; k < 5120; ++k) SineTable[k] = GuestFloat(k == 256 ? 0.5 : k == 1280 ? 0.25 : 0);
  }
  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  std::vector<i32> draws;
  size_t drawn = 0;
};

TEST_F(FollowObject, ItRidesOnTheObjectEmitsEvery15FramesAndBurstsOnItsLast) {
  const auto& children = Stub(SpawnFollowedObjectChild);
  const auto& markers = Stub(SpawnEffectId22At);
  const auto& sounds = Stub(PlaySoundEffectAt);
  const auto& tasks = Stub(SpawnFollowedObjectTasks);
  const auto& counted = Stub(SpawnEffectId296At);
  const auto& areas = Stub(StartAreaEffect);
  const Ptr<EffectSpawnBlock> block = New<EffectSpawnBlock>();
  // The start routine takes the object's address from the first word and the lifetime from the
  // second.
  block->first_word = object.address;
  block->second_word = 61;
  effect->spawn_word = block.address;
  FollowObjectEffectStart(effect);
  EXPECT_EQ(effect->lifetime, 61);
  EXPECT_EQ(effect->followed, object);
  EXPECT_EQ(effect->first_routine.Load().pc, FollowObjectEffectUpdate.pc);
  effect->scale->x = 2.0f;
  // The lifetime is set by hand before each call, so these calls stand for chosen frames. Emission
  // falls on the multiples of 15: 60, 45, 30 and 15 give the four children, while 61 and 59 give
  // none.
  for (const i32 left : {61, 60, 59, 45, 30, 15}) {
    effect->lifetime = left;
    FollowObjectEffectUpdate(effect);
  }
  EXPECT_THAT(HostFloats(&effect->position), ElementsAre(100, 200, 300, 1));
  EXPECT_THAT(HostFloats(&effect->angles), ElementsAre(0.5, 1, 0, 1));
  EXPECT_EQ(children.size(), 4u);
  EXPECT_THAT(markers, testing::Each(FieldsAre(&effect->position, 6)));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(16, 0x3C0050, &effect->position, GuestFloat(500))));
  // Clearing the record here makes the list of names below cover the last frame alone.
  ForgetStubCalls();
  // 1 is not a multiple of 15, so what is spawned now comes from the last-frame case and not from
  // the regular emission.
  effect->lifetime = 1;
  FollowObjectEffectUpdate(effect);
  EXPECT_THAT(StubCallNames(), ElementsAre("SpawnFollowedObjectChild", "SpawnFollowedObjectTasks",
                                           "SpawnEffectId22At", "SpawnEffectId296At",
                                           "PlaySoundEffectAt", "StartAreaEffect"));
  // A negative size sends the child to the object's centre, here at twice the effect's scale.
  EXPECT_EQ(HostFloat(std::get<1>(children.back())), -2);
  EXPECT_THAT(tasks, ElementsAre(FieldsAre(effect, 4)));
  EXPECT_THAT(counted, ElementsAre(FieldsAre(&effect->position, 0, 0, 10)));
  EXPECT_THAT(std::get<0>(sounds.back()), 35);
  EXPECT_THAT(areas, ElementsAre(FieldsAre(3, 0, &effect->position, 64, GuestFloat(40),
                                           GuestFloat(128), GuestFloat(96), GuestFloat(48))));
}

TEST_F(FollowObject, ARandomPointLiesWithinTheObjectBelowItsPosition) {
  // The first draw is reduced to 4096 steps. Without that the sine would come from entry 4352,
  // which is 0, and x would stay at 100.
  draws = {4096 + 256, 0x8000, 0x4000, 0xC000};  // step 256; fractions 0.5, 0.25, 0.75
  // The w of 9 must survive, since the routine writes x, y and z and leaves w as it was.
  const Ptr<Vec4> point = NewVector(0, 0, 0, 9);
  RandomPointInFollowedObject(effect, point);
  // (0.5 * 4, -4 * 0.25, 0.25 * 6) shrunk by 0.75, at the object.
  EXPECT_THAT(HostFloats(point), ElementsAre(101.5, 199.25, 301.125, 9));
}

TEST_F(FollowObject, ItsChildGoesToARandomPointOrToTheCentreAtTwiceTheSize) {
  const auto& spawns = Stub(SpawnEffect);
  Stub(GetObjectCenter,
       [](Ptr<Vec4> centre, Ptr<ObjectRecord>) { PlantFloats(centre, {7, 8, 9}); });
  // This field of the definition supplies the id of the child to spawn.
  definition->unk06 = 31;
  PlantFloats(effect->scale, {1, 2, 3, 4});
  // Just enough for one random point. The second call places its child at the centre and takes no
  // draw, which is why the count stays at 4.
  draws = {256, 0, 0, 0};
  SpawnFollowedObjectChild(effect, GuestFloat(1));
  SpawnFollowedObjectChild(effect, GuestFloat(-2));
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ(std::get<0>(spawns[0]), 31);
  EXPECT_EQ(drawn, 4u);
  const Ptr<Vec4> scale = std::get<6>(spawns[1]);
  EXPECT_THAT(HostFloats(std::get<4>(spawns[1]), 3), ElementsAre(7, 8, 9));
  EXPECT_THAT(HostFloats(scale), ElementsAre(2, 4, 6, 4));
  // With no object to follow the routine returns without spawning, so the count of spawns stays at
  // 2.
  effect->followed = nullptr;
  SpawnFollowedObjectChild(effect, GuestFloat(1));
  EXPECT_EQ(spawns.size(), 2u);
}

TEST_F(FollowObject, EachBurstTaskTakesEightDrawsAndTheSharedSpec) {
  std::vector<std::vector<float>> blocks;
  Stub(SpawnTaskFromSpec, [&](Ptr<TaskSpec> spec, Ptr<void> block, Ptr<void> damage) {
    EXPECT_EQ(spec.address, 0x1CB5F50u);
    EXPECT_EQ(spec->model_number, 65u);
    EXPECT_EQ(spec->kind_bytes, 0x00482602u);
    EXPECT_EQ(damage, nullptr);
    // The floats are copied out during the call, as the block belongs to the routine and need not
    // keep its contents afterwards.
    blocks.push_back(HostFloats(block, 26));
    return Ptr<TaskRecord>(nullptr);
  });
  // U, L, K, S, A, W1, W2, B1, B0.
  PlantFloats(Ptr<F32>(0x4D85C4), {1, -1, -4, 0.5, 4, 1, 2, 8, 1});
  PlantFloats(effect->scale, {1, 2, 3, 1});
  // A count of 0 must not touch the random sequence.
  SpawnFollowedObjectTasks(effect, 0);
  EXPECT_EQ(drawn, 0u);
  // The point, then the size (0.5), the turn x (0.75 of 4: above U, less W1), the turn y
  // (1 - 0.25), and the float (0.5 of 8, on 1).
  draws = {256, 0, 0, 0, 0x8000, 0xC000, 0x4000, 0x8000};
  SpawnFollowedObjectTasks(effect, 1);
  EXPECT_EQ(drawn, 8u);
  ASSERT_EQ(blocks.size(), 1u);
  const std::vector<float>& b = blocks[0];
  // Turn x is 0.75 * 4 = 3, above the limit of 1, so 1 comes off and 2 is left. The second group
  // of four is the effect's scale (1, 2, 3) times 7.5, with w at 1.
  EXPECT_THAT(std::vector<float>(b.begin() + 4, b.begin() + 16),
              ElementsAre(2, 0.75, 0, 1, 7.5, 15, 22.5, 1, 128, 64, 16, 128));
  // 0.5 * 8 + 1.
  EXPECT_EQ(b[24], 5);
  EXPECT_FLOAT_EQ(b[25], 128.0f / 22);
  EXPECT_EQ(*Ptr<i32>(0x1CB5F50 + 0), 65);
}

}  // namespace
}  // namespace lifted
