// Visual effects, area effects and tasks from scripts.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/script/effects/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the script commands for effects, area effects and tasks with the spawning routines stubbed,
// and checks the ids, points, angles and scales that reach them. The object lookup and MatrixApply
// stay real, so a reference in the operands resolves against a pool planted here, whose object 1
// has unrotated axes and sits at (10, 20, 30). Commands that name an object take one path when it
// resolves and fall back to world coordinates when it does not. Results meant for the script are
// caught at ScriptStoreInt and gathered in one list.
class EffectCommands : public GameTest {
 public:
  EffectCommands() {
    StubAllBut(ResolveObjectRef, MatrixApply, ScriptCmdSpawnEffectAtA, ScriptCmdSpawnEffectAtB,
               ScriptCmdSpawnEffectOnObject, ScriptCmdSpawnScaledEffect, ScriptCmdEndEffect,
               ScriptCmdStartAreaEffect, ScriptCmdSetEffectParameter, ScriptCmdSpawnTask,
               ScriptCmdKillTask);
    Stub(ScriptStoreInt, [this](Ptr<ScriptValue>, i32 v) { stored.push_back(v); });
    // The factors differ so that a result shows which one was used: angles on an object come out
    // times 2, angles in the world times 3.
    PlantFloats(&ObjectEffectAngleFactor, {2.0, 3.0, 0.5});
    pool = New<ObjectRecord>(2);
    ObjectPools[0] = pool;
    PlantFloats(&pool[1]->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
  }
  // Floats are written first and the integers then overwrite the leading operands, so the two
  // lists overlap by position. With {0, 0, 0, 1, 2, 3} and {7, 0, 1}, operands 0 to 2 end as 7, 0,
  // 1 and operands 3 to 5 keep the floats.
  Ptr<ScriptCommandSlot> Slot(const std::vector<double>& floats, std::vector<u32> ints) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x66;
    for (size_t i = 0; i < floats.size(); ++i)
      slot->operands[i32(i)]->value = GuestFloat(floats[i]).bits;
    for (size_t i = 0; i < ints.size(); ++i) {
      if (ints[i] != kKeep) slot->operands[i32(i)]->value = ints[i];
    }
    return slot;
  }
  // Marks a place in the integer list where the float already written must stay, for commands
  // whose integer operand comes after floats.
  static constexpr u32 kKeep = 0xDEAD;
  std::vector<i32> stored;
  Ptr<ObjectRecord> pool;
};

TEST_F(EffectCommands, EffectsAtPointsTakeTheLowHalfwordOfTheirId) {
  std::vector<std::pair<i32, std::vector<float>>> spawned;
  Stub(SpawnEffect,
       [&](i32 id, i32, i32, Ptr<void>, Ptr<Vec4> p, Ptr<Vec4> r, Ptr<Vec4> s, Ptr<Vec4>, i32) {
         EXPECT_FALSE(r);
         EXPECT_FALSE(s);
         spawned.push_back({id, HostFloats(p)});
         return Ptr<void>(nullptr);
       });
  // 0x10005 loses its upper half and becomes 5. 0x8001 is taken as signed 16 bits: 32769 - 65536 =
  // -32767.
  ScriptCmdSpawnEffectAtA(Slot({0, 1, 2, 3}, {0x10005}));
  ScriptCmdSpawnEffectAtB(Slot({0, 1, 2, 3}, {0x8001}));
  EXPECT_EQ(spawned, (std::vector<std::pair<i32, std::vector<float>>>{{5, {1, 2, 3, 1}},
                                                                      {-32767, {1, 2, 3, 1}}}));
}

TEST_F(EffectCommands, OnAnObjectTheTransformIsItsOwnAndElseTheWorlds) {
  std::vector<std::vector<float>> locals;
  Stub(BuildTransformMatrix, [&](Ptr<Matrix4> m, Ptr<Vec4> t, Ptr<Vec4> a, Ptr<Vec4> s) {
    locals.push_back(HostFloats(t));
    locals.push_back(HostFloats(a));
    locals.push_back(HostFloats(s));
    MoveRecord<Vec4>(&m->translation, t);
  });
  const auto& multiplies = Stub(MatrixMultiply);
  const auto& at_matrix = Stub(SpawnEffectAtMatrix);
  std::vector<std::vector<float>> world;
  Stub(SpawnEffect,
       [&](i32, i32, i32, Ptr<void>, Ptr<Vec4> p, Ptr<Vec4> r, Ptr<Vec4>, Ptr<Vec4>, i32) {
         world = {HostFloats(p), HostFloats(r)};
         return Ptr<void>(nullptr);
       });
  // Operands 3 to 5 are the point, 6 to 8 the angles and 9 to 11 the scale; the zeros in front are
  // overwritten by the id and the object reference.
  const std::vector<double> values = {0, 0, 0, 1, 2, 3, 1, 1, 1, 4, 5, 6};
  ScriptCmdSpawnEffectOnObject(Slot(values, {7, 0, 1}));
  // In the object's own space x and z change sign, so (1, 2, 3) becomes (-1, 2, -3), and the
  // angles are 1 * 2.
  EXPECT_EQ(locals, (std::vector<std::vector<float>>{{-1, 2, -3, 1}, {2, 2, 2, 1}, {4, 5, 6, 1}}));
  EXPECT_EQ(std::get<1>(multiplies[0]), &pool[1]->matrix);
  EXPECT_EQ(std::get<0>(at_matrix[0]), 7);
  ScriptCmdSpawnEffectOnObject(Slot(values, {7, 9, 1}));
  // Reference 9, 1 finds no object, so the point keeps its signs and the angles are 1 * 3.
  EXPECT_EQ(world, (std::vector<std::vector<float>>{{1, 2, 3, 1}, {3, 3, 3, 1}}));
}

TEST_F(EffectCommands, AScaledEffectGivesItsNumberToTheScript) {
  const Ptr<EffectRecord> effect = &EffectRecordsByTag[9];
  effect->tag = 9;
  std::vector<std::vector<float>> seen;
  i32 calls = 0;
  Stub(SpawnEffect,
       [&](i32, i32, i32, Ptr<void>, Ptr<Vec4> p, Ptr<Vec4>, Ptr<Vec4> s, Ptr<Vec4>, i32) {
         seen = {HostFloats(p), HostFloats(s)};
         // The second spawn returns null, which the script must see as number 0.
         return ++calls == 1 ? Ptr<void>(effect) : Ptr<void>(nullptr);
       });
  const std::vector<double> values = {0, 0, 0, 1, 2, 3, 0, 0, 0, 4, 5, 6};
  ScriptCmdSpawnScaledEffect(Slot(values, {7, 0, 1}));
  // The offset becomes (-1, 2, -3) as above and is then carried by the object's matrix: 10 - 1, 20
  // + 2, 30 - 3.
  EXPECT_EQ(seen, (std::vector<std::vector<float>>{{9, 22, 27, 1}, {4, 5, 6, 1}}));
  ScriptCmdSpawnScaledEffect(Slot(values, {7, 9, 1}));
  EXPECT_EQ(seen[0], (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(stored, (std::vector<i32>{9, 0}));
}

TEST_F(EffectCommands, EndingAndParametersNameEffectsFromOne) {
  const auto& ends = Stub(InitEffectStateOnce);
  // Valid numbers run from 1 to 512, and values on both sides of that range must end nothing. The
  // record of effect n lies at 0x3A5080 + n * 256, so 1 gives 0x3A5180.
  for (const u32 n : {0u, 1u, 512u, 513u, u32(-1)}) ScriptCmdEndEffect(Slot({}, {n}));
  EXPECT_THAT(ends, ElementsAre(FieldsAre(Ptr<void>(0x3A5180)),
                                FieldsAre(Ptr<void>(0x3A5080 + 512 * 256))));
  const Ptr<u16> types = New<u16>(2);
  // The first halfword of the definition decides whether the parameter is taken: 28 accepts the
  // 77, 27 leaves type_word at 0.
  types[0] = 28;
  types[1] = 27;
  EffectRecordsByTag[3]->definition = types;
  EffectRecordsByTag[4]->definition = types + 1;
  ScriptCmdSetEffectParameter(Slot({}, {3, 77}));
  ScriptCmdSetEffectParameter(Slot({}, {4, 77}));
  ScriptCmdSetEffectParameter(Slot({}, {5, 77}));  // no definition
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, 77);
  EXPECT_EQ(EffectRecordsByTag[4]->type_word, 0);
}

TEST_F(EffectCommands, AnAreaEffectNeedsStrengthOrTime) {
  const auto& starts = Stub(StartAreaEffect);
  // Operand 6 is a float and operand 7 an integer. A strength of -1 counts as nonzero, and either
  // value alone is enough to start the effect; with both zero there is no call.
  ScriptCmdStartAreaEffect(
      Slot({1, 2, 3, 0.1, 0.2, 0.3, -1, 0}, {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, 30}));
  ScriptCmdStartAreaEffect(Slot({1, 2, 3, 0, 0, 0, 0.5, 0}, {}));
  ScriptCmdStartAreaEffect(Slot({1, 2, 3, 0, 0, 0, 0, 0}, {}));
  // Stops here if a start is absent, since starts[1] is indexed below.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_THAT(starts[0], FieldsAre(3, 0, testing::_, 30, GuestFloat(-1), GuestFloat(0.1),
                                   GuestFloat(0.2), GuestFloat(0.3)));
  EXPECT_EQ(std::get<3>(starts[1]), 0);
}

TEST_F(EffectCommands, TasksAreSpawnedAttachedScaledAndKilledByNumber) {
  const Ptr<TaskRecord> task = &TaskPool[4];
  // Task numbers start at one, so TaskPool[4] is number 5.
  task->slot_number = 5;
  std::vector<std::vector<float>> placed;
  Stub(SpawnTask, [&](i32 kind, i32, i32, i32 p, i32 a, i32, i32, i32, i32, i32) {
    // The point and the angles arrive as plain integers holding guest addresses and have to be
    // read during the call.
    placed = {HostFloats(Ptr<Vec4>(u32(p))), HostFloats(Ptr<Vec4>(u32(a)))};
    return kind != 0 ? task : Ptr<TaskRecord>(nullptr);
  });
  const auto& attaches = Stub(AttachTaskObject);
  const auto& scales = Stub(SetTaskScale);
  const std::vector<double> values = {0, 0, 0, 1, 2, 3, 1, 2, 3, 1.5};
  PlantFloats(&TaskAngleFactor, {10});
  ScriptCmdSpawnTask(Slot(values, {0, 1, 6}));
  ScriptCmdSpawnTask(Slot(values, {9, 1, 6}));
  ScriptCmdSpawnTask(Slot(values, {0, 1, 0}));
  // The list is overwritten by each spawn, so this is the last one. The angles (1, 2, 3) are
  // multiplied by 10.
  EXPECT_EQ(placed, (std::vector<std::vector<float>>{{1, 2, 3, 1}, {10, 20, 30, 1}}));
  // Two tasks are spawned, but the one whose reference resolved is the one attached, to the
  // object's own matrix.
  EXPECT_THAT(attaches, ElementsAre(FieldsAre(task, &pool[1]->matrix)));
  EXPECT_THAT(scales, ElementsAre(FieldsAre(task, GuestFloat(1.5))));
  EXPECT_EQ(stored, (std::vector<i32>{5, 5, 0}));

  const auto& kills = Stub(KillTask);
  // 0 and 513 lie outside the numbers accepted; 5 leads back to TaskPool[4].
  for (const u32 n : {0u, 5u, 513u}) ScriptCmdKillTask(Slot({}, {n}));
  EXPECT_THAT(kills, ElementsAre(FieldsAre(task, 0)));
}

}  // namespace
}  // namespace lifted
