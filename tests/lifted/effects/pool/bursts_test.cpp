// The effect types that spawn their tasks in one go, and the effect matrix that attached tasks
// follow.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using SpawnArguments = std::tuple<i32, i32, i32, i32, i32, i32, i32, i32, i32, i32>;

// Gives the guest address of a field, not its value, as the i32 under which SpawnTask receives
// pointers.
static i32 Word(const auto& place) { return i32(Ptr<void>(&place).address); }

// One definition of id 1 whose type is the routine under test; the spawned tasks are TaskPool's
// in turn, and each spawn's rotation is kept as it was at the call.
class Bursts : public GameTest {
 protected:
  Bursts() {
    StubPending();
    Stub(PlaceEffectAtSpawn);  // the matrix refresh is tested on its own
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 t0, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      spawns.push_back({kind, a1, a2, a3, t0, t1, t2, t3, ninth, tenth});
      // The fifth argument is the address of the angles, and what it points to may be overwritten
      // by the next spawn, so the values are copied now. A zero address leaves an empty entry,
      // which keeps the two lists in step.
      rotations.push_back(t0 ? HostFloats(Ptr<void>(u32(t0))) : std::vector<float>{});
      // The spawn has been logged already, so the first task is TaskPool[1] and entry 0 is not
      // handed out. The nonzero slot number below makes the task count as alive.
      const Ptr<TaskRecord> task = &TaskPool[i32(spawns.size())];
      task->slot_number = 1;
      return task;
    });
    DefinitionRecords = definitions;
    PlantFloats(&DefaultEffectExtra, {0, 0, 0, 1});
    definition->type = 1;
    definition->task_kind = 6;
    definition->task_count = 3;
    definition->count = 44;
    definition->unk06 = 55;
  }
  // The type routine runs inside SpawnEffect, so the definition must be fully set before this is
  // called. The last argument, 0x777, is a marker that the tests look for in task arguments and in
  // the effect's words.
  Ptr<EffectRecord> Spawn(auto type_routine, i32 side = 2, i32 owner = 1) {
    EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(type_routine.pc);
    const Ptr<Vec4> angles = NewVector(0.25, 0.5, 0.75, 1);
    return SpawnEffect(1, side, owner, damage, nullptr, angles, nullptr, nullptr, 0x777)
        .As<EffectRecord>();
  }
  // Returns the number of the update that cleared the tag, or 0 when the effect is still alive
  // after nine.
  i32 UpdatesToFree(Ptr<EffectRecord> e) {
    for (i32 n = 1; n < 10; ++n) {
      UpdateEffects();
      if (e->tag == 0) return n;
    }
    return 0;
  }

  // Sized so that index 296 exists, for the spawner that uses that fixed id.
  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(297);
  const Ptr<EffectDefinition> definition = definitions + 1;
  const Ptr<void> damage = NewBytes(8);
  const Calls<Ptr<TaskRecord>, F32>& scales = Stub(SetTaskScale);
  const Calls<Ptr<EffectRecord>, i32>& sounds = Stub(PlayEffectSound);
  std::vector<SpawnArguments> spawns;
  std::vector<std::vector<float>> rotations;
};

// The three main tasks get the parameters, side, owner and damage, but the further task gets only
// the place and the angles. Only the three are scaled.
TEST_F(Bursts, ATaskBurstSpawnsItsCountScaledWithTheSpawnWordAndEndsAfterTwoUpdates) {
  definition->task_scale = 2.0f;
  definition->third_task_kind = 5;
  const Ptr<EffectRecord> e = Spawn(TaskBurstEffectStart);
  const SpawnArguments burst = {6,
                                Word(definition->task_parameters),
                                0x777,
                                Word(e->position),
                                Word(e->angles),
                                0,
                                0,
                                2,
                                1,
                                i32(damage.address)};
  const SpawnArguments further = {5, 0, 0, Word(e->position), Word(e->angles), 0, 0, 0, 0, 0};
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{burst, burst, burst, further}));
  EXPECT_THAT(scales,
              ElementsAre(FieldsAre(&TaskPool[1], F32(2.0f)), FieldsAre(&TaskPool[2], F32(2.0f)),
                          FieldsAre(&TaskPool[3], F32(2.0f))));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(e, 0)));
  // Other bursts store the spawn word here, so the zero tells this type apart from them.
  EXPECT_EQ(e->words[0], 0u);  // this burst keeps no copy
  EXPECT_EQ(UpdatesToFree(e), 2);

  // No scale, and no burst without a kind: only the further task and the sound.
  spawns.clear();
  definition->task_scale = 0.0f;
  definition->task_kind = 0;
  Spawn(TaskBurstEffectStart);
  EXPECT_EQ(spawns.size(), 1u);
  // Still 3, all from the first spawn: the further task is not scaled.
  EXPECT_EQ(scales.size(), 3u);
  EXPECT_EQ(sounds.size(), 2u);
}

// Nothing is spawned at the start, because the work is done by the update routine. The effect
// lasts three updates but spawns on only two of them, and its tasks get a position and no angles.
TEST_F(Bursts, APairSpawnsBothFurtherKindsOnEachUpdateItRuns) {
  definition->second_task_kind = 4;
  definition->third_task_kind = 5;
  const Ptr<EffectRecord> e = Spawn(TaskPairEffectStart);
  EXPECT_THAT(spawns, IsEmpty());
  EXPECT_EQ(UpdatesToFree(e), 3);
  const SpawnArguments four = {4, 0, 0, Word(e->position), 0, 0, 0, 0, 0, 0};
  const SpawnArguments five = {5, 0, 0, Word(e->position), 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{four, five, four, five}));
}

TEST_F(Bursts, ASprayTakesItsCountFromTheSpawnersBlockOrTheDefinition) {
  EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(TaskSprayEffectStart.pc);
  // Id 296 is looked up at its own index, so it needs a copy of the prepared definition, including
  // type 1, which leads to the spray routine.
  MoveRecord<EffectDefinition>(definitions + 296, definition);
  std::vector<u32> drawn_into;
  Stub(RandomRotationAngles, [&](Ptr<Vec4> v) {
    drawn_into.push_back(v.address);
    // The running number in x marks each draw, so a task can be matched to the angles drawn for it
    // even if one vector is reused for all of them.
    v->Set(GuestFloat(double(drawn_into.size())), 0.5f, 0.0f, 1.0f);
  });
  const Ptr<Vec4> at = NewVector(1, 2, 3);
  const Ptr<EffectRecord> e = SpawnEffectId296At(at, 0, 0, 4).As<EffectRecord>();
  EXPECT_EQ(e->tasks_left, 4);
  ASSERT_EQ(spawns.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // The fifth argument must be the very vector that draw i wrote to, and the copied values must
    // be those of draw i.
    EXPECT_EQ(spawns[i], (SpawnArguments{6, Word(definitions[296]->task_parameters), 0,
                                         Word(e->position), i32(drawn_into[i]), 0, 0, 0, 0, 0}));
    EXPECT_EQ(rotations[i], (std::vector<float>{float(i + 1), 0.5f, 0, 1}));
  }
  EXPECT_EQ(e->lifetime, 3);
  EXPECT_FALSE(e->first_routine.Load());

  spawns.clear();
  const Ptr<EffectRecord> f =
      SpawnEffect(1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0).As<EffectRecord>();
  // A spawn without the spawner's block falls back to the definition's task_count of 3.
  EXPECT_EQ(f->tasks_left, 3);
  EXPECT_EQ(spawns.size(), 3u);
  spawns.clear();
  // A negative count is taken as it is and spawns nothing; it does not fall back to the
  // definition.
  SpawnEffectId296At(at, 0, 0, -2);
  EXPECT_THAT(spawns, IsEmpty());
  EXPECT_THAT(scales, IsEmpty());
}

class OffsetBursts : public Bursts {
 protected:
  OffsetBursts() {
    // Four pairs of a bound and a step: x above 3 steps by 2, x below -3 by 2, y above 4 by 1 and
    // y below -4 by 1.
    PlantFloats(Ptr<void>(0x4D8544), {3, 2, -3, 2, 4, 1, -4, 1});
    PlantFloats(&definition->burst_angle_offsets, {10, -10});
    definition->burst_flags = EffectDefinition::kOffsetBurstAngles;
  }
};

// Offsets apply to x and y only, and z stays at 0.75. All three tasks get the same angles, so the
// offsets are not added again from one task to the next.
TEST_F(OffsetBursts, EachBurstTaskGetsTheOffsetAnglesBroughtBackBetweenTheBounds) {
  definition->task_scale = 0.5f;
  definition->second_task_kind = 9;
  const Ptr<EffectRecord> e = Spawn(BurstEffectStart);
  ASSERT_EQ(spawns.size(), 4u);
  // x: 0.25 + 10 stepped down by 2 to 2.25; y: 0.5 - 10 stepped up by 1 to -3.5.
  for (i32 i = 0; i < 3; ++i) {
    // In x, 10.25 passes 8.25, 6.25 and 4.25 before 2.25 falls within 3. In y, -9.5 needs six
    // steps to reach -3.5.
    EXPECT_EQ(rotations[size_t(i)], (std::vector<float>{2.25f, -3.5f, 0.75f, 1}));
    EXPECT_EQ(std::get<2>(spawns[size_t(i)]), Word(e->extra));
    EXPECT_EQ(std::get<7>(spawns[size_t(i)]), 2);
  }
  EXPECT_EQ(spawns[3],
            (SpawnArguments{9, 0, 0, Word(e->position), Word(e->angles), 0, 0, 0, 0, 0}));
  // The default extra has w = 1; a burst with offset angles sets it to 0, and one without the flag
  // leaves it at 1.
  EXPECT_EQ(e->extra->w, F32(0.0f));
  EXPECT_EQ(scales.size(), 3u);
  // The spawn word and two fields of the definition, count and unk06, are kept in the effect.
  EXPECT_EQ(e->words[0], 0x777u);
  EXPECT_EQ(e->words[1], 44u);
  EXPECT_EQ(e->words[2], 55u);
  EXPECT_EQ(e->lifetime, 2);
  EXPECT_EQ(UpdatesToFree(e), 2);
}

// A zero step would never bring 10.25 under 3 or -9.5 over -4, so the loop must stop once a step
// leaves the value unchanged. The angles then stay out of bounds. The negative zero checks the
// same for the y step.
TEST_F(OffsetBursts, AStepThatNoLongerMovesTheAngleEndsTheWrap) {
  PlantFloats(Ptr<void>(0x4D8544), {3, 0, -3, 2, 4, 1, -4, -0.0});
  definition->task_count = 1;
  PlantFloats(&definition->burst_angle_offsets, {10, -10});
  Spawn(SpawnEffectBurst);
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_EQ(rotations[0], (std::vector<float>{10.25f, -9.5f, 0.75f, 1}));
}

TEST_F(Bursts, WithoutTheFlagTheBurstKeepsTheAnglesAndThePlainBurstCopiesLess) {
  const Ptr<EffectRecord> e = Spawn(BurstEffectStart);
  EXPECT_EQ(rotations[0], (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
  // This burst passes a copy even when no offset applies, whereas the plain burst below passes the
  // address of the effect's own angles.
  EXPECT_NE(std::get<4>(spawns[0]), Word(e->angles));  // a copy
  EXPECT_EQ(e->extra->w, F32(1.0f));

  spawns.clear();
  definition->task_scale = 3.0f;
  // The owner 0x1FF reaches the tasks as -1, which is what its low byte, 0xFF, gives when read as
  // signed.
  const Ptr<EffectRecord> plain = Spawn(PlainBurstEffectStart, 1, 0x1FF);
  const SpawnArguments burst = {6,
                                Word(definition->task_parameters),
                                Word(plain->extra),
                                Word(plain->position),
                                Word(plain->angles),
                                0,
                                0,
                                1,
                                -1,
                                i32(damage.address)};
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{burst, burst, burst}));
  // The plain burst ignores task_scale, although it is 3 here.
  EXPECT_THAT(scales, IsEmpty());
  // The spawn word is not kept by this type; only the two definition fields are.
  EXPECT_EQ(plain->words[0], 0u);
  EXPECT_EQ(plain->words[1], 44u);
  EXPECT_EQ(plain->words[2], 55u);
}

// The attached burst with the matrix refresh: the wrap constants 1 and 4 make every step exact.
class AttachedBurst : public Bursts {
 protected:
  AttachedBurst() {
    // Without main tasks, the further kinds 4 and 5 are the only ones spawned, as TaskPool[1] and
    // TaskPool[2].
    definition->task_count = 0;
    definition->second_task_kind = 4;
    definition->third_task_kind = 5;
    PlantFloats(Ptr<void>(0x4D853C), {1, 4});
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The stubs note the angle and leave the matrix unturned, so its expected values hold only
    // scale and translation. All three share one list, which also fixes the order z, x, y.
    for (const auto& rotate : {Vu0MatrixRotateZ, Vu0MatrixRotateX, Vu0MatrixRotateY}) {
      Stub(rotate,
           [this](Ptr<Matrix4>, Ptr<Matrix4>, F32 angle) { turns.push_back(HostFloat(angle)); });
    }
  }
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskObject);
  const Calls<Ptr<TaskRecord>, i32>& kills = Stub(KillTask);
  std::vector<float> turns;
};

// One living task is enough to keep the matrix updated and the lifetime re-armed. When both are
// gone, the next update skips the rotations and lets the lifetime fall from 2 to 1, and the one
// after frees the effect. Tasks that ended by themselves are not killed.
TEST_F(AttachedBurst, ItsTasksFollowTheMatrixWhileOneLives) {
  const Ptr<EffectRecord> e = Spawn(AttachedBurstEffectStart);
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{{4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                 {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
  EXPECT_THAT(attached, ElementsAre(FieldsAre(&TaskPool[1], &e->matrix),
                                    FieldsAre(&TaskPool[2], &e->matrix)));
  EXPECT_EQ(e->kept_tasks[0], &TaskPool[1]);
  EXPECT_EQ(e->words[0], 0x777u);
  EXPECT_EQ(e->lifetime, 3);

  PlantFloats(&e->angles, {2, -6, 5, 1});
  PlantFloats(&e->scale, {2, 3, 4, 1});
  PlantFloats(&e->position, {7, 8, 9, 1});
  TaskPool[1]->slot_number = 0;  // one still lives
  UpdateEffects();
  // z: 5 + 1 = 6 less one period is 2, less the offset 1; x: 1 - 2 = -1 stays, less 1; y: -6 + 1
  // = -5 plus one period is -1, less 1.
  EXPECT_EQ(turns, (std::vector<float>{1, -2, -2}));
  EXPECT_THAT(HostFloats(&e->matrix, 16),
              ElementsAre(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 7, 8, 9, 1));
  EXPECT_EQ(e->lifetime, 2);
  TaskPool[2]->slot_number = 0;
  UpdateEffects();
  EXPECT_EQ(turns.size(), 3u);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_THAT(kills, IsEmpty());
}

// The attach block is a matrix followed by the address of a parent matrix, hence the 0x50 bytes.
// With a parent, the effect takes its place from the two matrices combined, 10 + 1 = 11 in x, and
// its own angles are not used for rotation.
TEST_F(AttachedBurst, AParentMatrixIsFollowedAndAnEndRequestKillsTheLivingTasks) {
  const Ptr<Matrix4> block = NewBytes(0x50).As<Matrix4>();
  const Ptr<Matrix4> parent = New<Matrix4>();
  PlantFloats(block, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
  PlantFloats(parent, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
  *(block + 1).As<u32>() = parent.address;
  EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(AttachedBurstEffectStart.pc);
  // With the placement at spawn stubbed out, the position checked below must come from the update.
  Stub(PlaceEffectAtSpawnOnNode);
  const Ptr<EffectRecord> e =
      SpawnEffectSimple(1, 0, 0, nullptr, block, nullptr, nullptr).As<EffectRecord>();
  UpdateEffects();
  EXPECT_THAT(turns, IsEmpty());
  EXPECT_THAT(HostFloats(&e->position), ElementsAre(11, 2, 3, 1));
  EXPECT_THAT(HostFloats(&e->matrix->translation), ElementsAre(11, 2, 3, 1));
  EXPECT_EQ(e->angles->z, F32(0.0f));
  EXPECT_EQ(e->angles->w, F32(1.0f));

  // One task has already ended, so the request must kill only the other.
  TaskPool[2]->slot_number = 0;
  InitEffectStateOnce(e);
  UpdateEffects();
  EXPECT_THAT(kills, ElementsAre(FieldsAre(&TaskPool[1], 0)));
  EXPECT_EQ(e->lifetime, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

}  // namespace
}  // namespace lifted
namespace lifted {
namespace {

// What the rotations were asked to turn by, in order.
class SpawnMatrix : public GameTest {
 protected:
  SpawnMatrix() {
    PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Only the requested angles are recorded; the matrix stays unturned, so the first one shows
    // just the position.
    for (const auto& rotate : {Vu0MatrixRotateZ, Vu0MatrixRotateX, Vu0MatrixRotateY}) {
      Stub(rotate,
           [this](Ptr<Matrix4>, Ptr<Matrix4>, F32 angle) { turns.push_back(HostFloat(angle)); });
    }
  }
  std::vector<float> turns;
};

TEST_F(SpawnMatrix, EachSpawnBuildsTheFirstMatrixWithItsOwnWrapConstants) {
  // The first pair is the offset and period for PlaceEffectAtSpawn, the second for
  // PlaceEffectAtSpawnOnNode. Keeping them different shows which pair a routine used.
  PlantFloats(Ptr<void>(0x4D8708), {1, 4, 0.5, 100});
  const Ptr<EffectRecord> e = New<EffectRecord>();
  PlantFloats(&e->angles, {2, -6, 5, 1});
  PlantFloats(&e->scale, {1, 1, 1, 1});
  PlantFloats(&e->position, {7, 8, 9, 1});
  PlaceEffectAtSpawn(e);
  EXPECT_THAT(HostFloats(&e->matrix, 16),
              ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1));
  PlaceEffectAtSpawnOnNode(e);  // no attach block
  // With offset 1 and period 4, z goes 5 + 1 = 6, then 2, then 1. With offset 0.5 and period 100
  // nothing is wrapped, so z, x and y come back as 5, -2 and -6. The x angle is negated in both
  // cases.
  EXPECT_EQ(turns, (std::vector<float>{1, -2, -2, 5, -2, -6}));
}

}  // namespace
}  // namespace lifted
namespace lifted {
namespace {

TEST_F(GameTest, RandomAnglesComeFromTwoDrawsAndAreWrappedIntoTheirRanges) {
  // K0..K8: x spans 8 and wraps above 3 by 1, below -3 by 2; y = 3 - u * 1 wraps above 2.5 by 1
  // and below -1 by 1.
  PlantFloats(Ptr<void>(0x4D8718), {8, 1, 3, -3, 2, 2.5, 1, -1, 1});
  // Only the low 16 bits count, as a fraction of 65536: 0x7FFF8000 gives 0.5 and 0x4000 gives
  // 0.25. The first draw of each pair sets x and the second sets y.
  std::vector<i32> draws = {0x7FFF8000, 0x0000, 0xFFFF, 0x4000};
  size_t drawn = 0;
  // Reading past the fourth value throws, so an extra draw cannot go unnoticed.
  Stub(RandomNext, [&] { return draws.at(drawn++); });
  const Ptr<Vec4> v = NewVector(9, 9, 9, 9);
  RandomRotationAngles(v);
  // x = 0.5 * 8 = 4, stepped down once; y = 3, stepped down once.
  EXPECT_THAT(HostFloats(v), ElementsAre(3, 2, 0, 1));
  RandomRotationAngles(v);
  // x = 8 * 65535/65536 stepped down to within 3; y = 3 - 0.25.
  EXPECT_EQ(HostFloats(v)[0], 8.0f * 65535 / 65536 - 5);
  // 2.75 is still above 2.5, so one step brings it to 1.75.
  EXPECT_EQ(HostFloats(v)[1], 1.75f);
  EXPECT_EQ(drawn, 4u);
}

}  // namespace
}  // namespace lifted
