// The effects that live as long as their one task.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/mission.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using SpawnArguments = std::tuple<i32, i32, i32, i32, i32, i32, i32, i32, i32, i32>;

// Type 1 is the task holder, type 2 the drifting task.
class Holders : public GameTest {
 protected:
  // Leaves the pool's own routines and the two effects under test running and stubs the rest, so
  // any task seen here comes from the SpawnTask stub below.
  Holders() {
    StubAllBut(SpawnEffect, AllocEffectRecord, ClaimEffectRecord, FindFreeSlot, IsEffectRecordFree,
               UpdateEffects, InitEffectStateOnce, TaskHolderEffectStart, TaskHolderEffectUpdate,
               DriftingTaskEffectStart, DriftingTaskEffectUpdate);
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 a3, i32 t0, i32 t1, i32 t2, i32 t3,
                           i32 ninth, i32 tenth) {
      // Calls are recorded before the result is chosen, so a spawn that returns null still appears
      // in the list.
      spawns.push_back({kind, a1, a2, a3, t0, t1, t2, t3, ninth, tenth});
      if (kind == 0 || !give_task) return Ptr<TaskRecord>(nullptr);
      // A nonzero slot number is what the effects take as a living task. Tests set it back to 0 to
      // let the task end by itself.
      task->slot_number = 1;
      // Hands the parameters' address back through the task, which is where the drifting effect
      // needs to find it.
      task->spawn_params = Ptr<void>(u32(a1));
      return task;
    });
    DefinitionRecords = definitions;
    EffectTypeTable[1] = Fn<void(Ptr<EffectRecord>)>(TaskHolderEffectStart.pc);
    EffectTypeTable[2] = Fn<void(Ptr<EffectRecord>)>(DriftingTaskEffectStart.pc);
    definitions[1]->type = 1;
    definitions[1]->task_kind = 6;
    definitions[2]->type = 2;
    definitions[2]->task_kind = 8;
  }
  Ptr<EffectRecord> Spawn(i32 id) {
    return SpawnEffect(id, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0).As<EffectRecord>();
  }
  // Task arguments are 32-bit integers, so a vector is passed as its address. This gives the value
  // to compare with.
  static i32 Word(const auto& place) { return i32(Ptr<void>(&place).address); }

  const Ptr<EffectDefinition> definitions = New<EffectDefinition>(3);
  const Ptr<TaskRecord> task = &TaskPool[4];
  // Member initialisers run before the constructor's body, so this list is bound before the stubs
  // there are set up.
  const Calls<Ptr<TaskRecord>, i32>& kills = Stub(KillTask);
  std::vector<SpawnArguments> spawns;
  bool give_task = true;
};

TEST_F(Holders, AHolderSpawnsItsTaskAtTheEffectAndLivesWhileItLives) {
  const Ptr<EffectRecord> e = Spawn(1);
  // The addresses are those of the effect's own vectors, in the order position, angles, scale.
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{{6, 0, 0, Word(e->position), Word(e->angles),
                                                  Word(e->scale), 0, 0, 0, 0}}));
  EXPECT_EQ(e->task, task);
  EXPECT_EQ(e->first_routine.Load().pc, TaskHolderEffectUpdate.pc);
  EXPECT_EQ(e->lifetime, 3);
  for (i32 i = 0; i < 5; ++i) UpdateEffects();
  // Five updates would have used up the initial 3, but the effect renews its lifetime at each one
  // while the task lives.
  EXPECT_EQ(e->lifetime, 2);
  EXPECT_EQ(e->tag, 1);
  // From here nothing renews the lifetime: the first update brings it to 1 and the second frees
  // the record.
  task->slot_number = 0;  // the task ends by itself
  UpdateEffects();
  EXPECT_EQ(e->tag, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_THAT(kills, IsEmpty());
}

TEST_F(Holders, AnEndRequestKillsALivingTaskOnce) {
  const Ptr<EffectRecord> e = Spawn(1);
  // This is the end request. It takes effect on the next update, where the task is killed.
  InitEffectStateOnce(e);
  UpdateEffects();
  EXPECT_THAT(kills, ElementsAre(FieldsAre(task, 0)));
  EXPECT_EQ(e->state, 2);
  EXPECT_EQ(e->lifetime, 2);
  // A second request must not start the end again, or the kill would be repeated.
  InitEffectStateOnce(e);  // already ending
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_EQ(kills.size(), 1u);

  // A task that ended by itself is not killed, but the effect still moves on to its end.
  const Ptr<EffectRecord> f = Spawn(1);
  // The effect looks at the slot before killing, since the task it points to is already gone.
  task->slot_number = 0;
  InitEffectStateOnce(f);
  UpdateEffects();
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_EQ(f->state, 2);
  EXPECT_EQ(f->lifetime, 2);
}

TEST_F(Holders, AHolderWithoutATaskRunsNothing) {
  give_task = false;
  const Ptr<EffectRecord> e = Spawn(1);
  EXPECT_EQ(e->task, nullptr);
  // With no update routine set, the lifetime simply counts down and no task pointer is followed.
  EXPECT_FALSE(e->first_routine.Load());
  EXPECT_EQ(e->lifetime, 3);
}

class Drifting : public Holders {
 protected:
  Drifting() {
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    // The spawn passes the address of the mission's drift colour, so a mission large enough to
    // hold that field must be current.
    const Ptr<MissionHeader> mission = NewBytes(0x74600).As<MissionHeader>();
    CurrentMission = mission;
    colour = &mission->drift_colour;
    PlantFloats(&definitions[2]->task_parameters, {0, 4, 0, 2});  // y and x maxima
  }
  // The low 16 bits alone count: 0x8000 gives 0.5 and 0xFFFF gives just under 1. The high halves
  // are filled to show that they are dropped.
  std::vector<i32> draws = {0x12348000, 0x7FFFFFFF};
  size_t drawn = 0;
  Ptr<Vec4> colour;
};

TEST_F(Drifting, TheTaskDriftsByTwoDrawnStepsUntilItEnds) {
  const auto& scales = Stub(SetTaskScale);
  definitions[2]->task_scale = 1.5f;
  const Ptr<EffectRecord> e = Spawn(2);
  // The second word carries the definition's task parameters and the seventh the mission's colour.
  // No scale is passed here, because it is set on the finished task instead.
  EXPECT_EQ(spawns, (std::vector<SpawnArguments>{{8, Word(definitions[2]->task_parameters), 0,
                                                  Word(e->position), Word(e->angles), 0,
                                                  i32(colour.address), 0, 0, 0}}));
  EXPECT_EQ(drawn, 2u);
  // y: 0x8000 / 65536 of 4; x: 0xFFFF / 65536 of 2.
  EXPECT_EQ(e->drift[0], F32(2.0f));
  // The steps are stored y first, then x, in the order they are drawn.
  EXPECT_EQ(e->drift[1], GuestFloat(2.0 * 65535 / 65536));
  EXPECT_THAT(scales, ElementsAre(FieldsAre(task, F32(1.5f))));
  EXPECT_EQ(e->lifetime, 3);

  PlantFloats(&task->position, {10, 20, 30, 1});
  UpdateEffects();
  UpdateEffects();
  // Each update subtracts the steps, so two of them take y from 20 to 16 and leave z alone.
  EXPECT_THAT(HostFloats(&task->position), ElementsAre(10 - 2 * 2 * 65535 / 65536.0f, 16, 30, 1));
  InitEffectStateOnce(e);  // ignored
  UpdateEffects();
  EXPECT_EQ(e->lifetime, 2);
  task->slot_number = 0;
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  // The task moved on the update after the ignored request, making three steps in all (20 - 3 * 2
  // = 14). The two updates after its slot was cleared moved nothing.
  EXPECT_THAT(HostFloats(&task->position), ElementsAre(10 - 3 * 2 * 65535 / 65536.0f, 14, 30, 1));
}

TEST_F(Drifting, WithoutATaskOrItsParametersNothingIsKept) {
  const auto& scales = Stub(SetTaskScale);
  give_task = false;
  const Ptr<EffectRecord> e = Spawn(2);
  EXPECT_EQ(e->task, nullptr);
  EXPECT_EQ(e->lifetime, 1);
  // Draws are taken only once there is a task, so a failed spawn leaves the random sequence
  // untouched.
  EXPECT_EQ(drawn, 0u);
  definitions[2]->task_kind = 0;
  Spawn(2);
  // The stub would have recorded kind 0 as well, so the single entry shows that the effect does
  // not even make the call.
  EXPECT_EQ(spawns.size(), 1u);  // kind 0 spawns nothing
  EXPECT_THAT(scales, IsEmpty());
}

}  // namespace
}  // namespace lifted
