// Spawning by kind from made-up descriptors and a made-up type table, and from short specs.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/common_data.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Stands in for a type's init routine: it sees a0 and a1.
constexpr auto kInit = EndTaskOnContact;
// The numbers differ so that a lookup by kind where the type is meant, or the reverse, lands on a
// row that was not prepared.
constexpr i32 kType = 7, kKind = 3;

// Fixture that leads kind 3 through a planted descriptor to type 7, whose init routine is stubbed.
// A spawn fills the task from the descriptor and its arguments, calls init, then adjusts the
// lifetime, so tests check both what init saw and what the task holds afterwards.
class Spawn : public TaskTest {
 protected:
  Spawn() {
    TaskDescriptors = table;
    taskTypeTable[kType]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(kInit.pc);
    descriptor->kind_bytes = 0x11220744;  // attach mode 0x44, type 7
    descriptor->first_model = 5;
    descriptor->play_flags = 0x31;
    descriptor->kind_param = 0xCAFE;
    // Start colour, start scale and the default vector have different values, so a task's vectors
    // tell which source each came from.
    PlantFloats(descriptor->colour_start, {10, 20, 30, 40});
    PlantFloats(descriptor->scale_start, {2, 3, 4, 5});
    PlantFloats(&DefaultEffectVector, {7, 8, 9, 1});
    descriptor->light_strength = 1.5f;
    Plant(descriptor->light_colour, std::vector<u8>{255, 128, 0, 9});
    descriptor->light_duration = -4;
    descriptor->anim_frame_count = 3;
    descriptor->anim_ticks_per_step = 2;
    descriptor->anim_first_frame = 10;
    descriptor->anim_step = -2;
    descriptor->anim_sub_start = 6;
    descriptor->emit_fade_frames = 12;
    descriptor->emit_interval = 4;
    descriptor->emit_level = 51;
  }

  // The init routine records what the task held when it ran.
  const Calls<Ptr<TaskRecord>, i32, u32>& StubInit(u16 lifetime) {
    // Sixteen floats from position onwards cover position, rotation, scale and colour, four each.
    // The lifetime is captured by value because the stub is called after this function has
    // returned.
    return Stub(kInit, [this, lifetime](Ptr<TaskRecord> task, i32, u32) {
      at_init.push_back(HostFloats(&task->position, 16));
      // The spawn adds one to this afterwards. As the runner ends a task that it finds at 1, a
      // lifetime of N from init gives N updates.
      task->lifetime = lifetime;
      return 0;
    });
  }

  // Must stay declared before descriptor, whose initialiser uses it.
  const Ptr<TaskDescriptor> table = New<TaskDescriptor>(0x20);
  const Ptr<TaskDescriptor> descriptor = table + kKind;
  std::vector<std::vector<float>> at_init;
};

TEST_F(Spawn, AKindRunsItsTypesInitWithTheTaskTwiceAndAddsAFrameToItsLife) {
  const auto& inits = StubInit(6);
  const Ptr<Vec4> position = NewVector(1, 2, 3), rotation = NewVector(0.5, 0, 0, 0);
  const Ptr<Vec4> scale = NewVector(4, 4, 4), colour = NewVector(64, 32, 16, 128);
  const Ptr<void> damage = NewBytes(16);
  const Ptr<TaskRecord> task = SpawnTask(kKind, 0x1111, 0x2222, position.address, rotation.address,
                                         scale.address, colour.address, -2, 9, damage.address);
  ASSERT_EQ(task, &TaskPool[0]);
  EXPECT_THAT(inits, ElementsAre(FieldsAre(task, i32(task.address), testing::_)));
  EXPECT_EQ(task->lifetime, 7);
  EXPECT_EQ(task->kind_bytes, descriptor->kind_bytes.Load());
  EXPECT_EQ(task->type, kType);
  // Model records are 0x180 bytes apart, so first_model 5 gives 0x372900 + 0x780 = 0x373080.
  EXPECT_EQ(task->model, Ptr<ModelRecord>(0x372900 + 5 * 0x180));
  EXPECT_EQ(task->attach_target, Ptr<Matrix4>(nullptr));  // 0x44 has no attach bit
  EXPECT_THAT(at_init,
              ElementsAre(ElementsAre(1, 2, 3, 1, 0.5, 0, 0, 0, 4, 4, 4, 1, 64, 32, 16, 128)));
  // Set because the caller passed a colour; without one the flags stay 0, as the next test shows.
  EXPECT_EQ(task->flags, TaskRecord::kColourGiven);
  EXPECT_EQ(task->spawn_flags, TaskRecord::kFirstFrame | TaskRecord::kPlainSpawn);
  EXPECT_EQ(task->side, -2);
  EXPECT_EQ(task->owner, 9);
  EXPECT_EQ(task->damage_record, damage);
  EXPECT_EQ(task->kind_param, 0xCAFEu);
  EXPECT_EQ(task->anim_mode, 0x31);
  EXPECT_EQ(task->spawn_params, Ptr<void>(0x1111));
  EXPECT_EQ(task->spawn_target, Ptr<void>(0x2222));
  EXPECT_EQ(task->descriptor, descriptor);
  // A plain spawn sets up none of the descriptor's extras.
  EXPECT_EQ(task->anim_first_frame, 0);
  EXPECT_EQ(task->area_effect_strength, GuestFloat(0));
  EXPECT_EQ(task->emit_fade_frames, 0);
}

// Position and rotation both fall back to DefaultEffectVector, while scale and colour come from
// the descriptor's start values. Even an init that leaves lifetime 0 gives 1 here, not an
// unlimited task.
TEST_F(Spawn, NoVectorsGiveTheDefaultsAndAnAttachedKindTakesItsTarget) {
  StubInit(0);
  // Replaces just the low byte of kind_bytes, so the type stays 7 and the stubbed init is still
  // reached.
  descriptor->attach_mode = 0x80;
  const Ptr<TaskRecord> task = SpawnTask(kKind, 0, 0x3000, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_THAT(at_init,
              ElementsAre(ElementsAre(7, 8, 9, 1, 7, 8, 9, 1, 2, 3, 4, 5, 10, 20, 30, 40)));
  EXPECT_EQ(task->flags, 0);
  EXPECT_EQ(task->attach_target, Ptr<Matrix4>(0x3000));
  EXPECT_EQ(task->lifetime, 1);
}

TEST_F(Spawn, AFullSpawnSetsUpTheAnimationTheAreaEffectAndTheEmission) {
  // The lifetime is 16 bits wide, so 0xFFFF plus one becomes 0, which the runner treats as no
  // limit.
  StubInit(0xFFFF);  // wraps to unlimited
  descriptor->spawn_mode = 1;
  const Ptr<TaskRecord> task = SpawnTask(kKind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(task->lifetime, 0);
  EXPECT_EQ(task->spawn_flags, TaskRecord::kFirstFrame | TaskRecord::kFullSpawn);
  EXPECT_EQ(task->anim_first_frame, 10);
  EXPECT_EQ(task->anim_frame, 10);
  EXPECT_EQ(task->anim_loop_frame, 10);
  EXPECT_EQ(task->anim_step, -2);
  // The last of three frames: 10 + (3 - 1) * -2 = 6.
  EXPECT_EQ(task->anim_end_frame, 6);
  EXPECT_EQ(task->anim_ticks_per_step, 2);
  EXPECT_EQ(task->anim_tick, 0);
  EXPECT_EQ(task->anim_sub_start, 6);
  EXPECT_EQ(task->anim_sub_counter, 6);
  // The three colour bytes become floats without being scaled, and the fourth place takes the
  // light strength; the colour's fourth byte, 9, is not used.
  EXPECT_THAT(HostFloats(task->area_effect_params), ElementsAre(255, 128, 0, 1.5));
  EXPECT_EQ(task->area_effect_duration, -4);
  EXPECT_EQ(task->emit_fade_frames, 12);
  EXPECT_EQ(task->emit_interval, 4);
  // The level is a fraction of 255: 51 / 255 = 0.2, where rounding to nearest would end in CD
  // instead of CC.
  EXPECT_EQ(task->emit_colour_scale, F32::FromBits(0x3E4CCCCC));  // 0.2, rounded toward zero
}

// Light, animation and emission each have their own condition: the strength, the frame count and
// the fade frames. A group whose condition is zero is not copied at all, so its fields keep the
// zeros of the fresh slot.
TEST_F(Spawn, NoLightStrengthNoFramesAndNoFadeLeaveTheirFieldsAlone) {
  StubInit(0);
  descriptor->spawn_mode = 1;
  descriptor->light_strength = F32::FromBits(0x00400000);  // exponent 0: counts as zero
  descriptor->anim_frame_count = 0;
  const Ptr<TaskRecord> task = SpawnTask(kKind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_THAT(HostFloats(task->area_effect_params), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(task->area_effect_duration, 0);
  EXPECT_EQ(task->anim_first_frame, 0);
  EXPECT_EQ(task->emit_fade_frames, 12);  // emission does not depend on the light
  // With no fade frames, neither the interval of 4 nor the level of 255 reaches the second task.
  descriptor->emit_fade_frames = 0;
  descriptor->emit_level = 255;
  const Ptr<TaskRecord> other = SpawnTask(kKind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(other->emit_interval, 0);
  EXPECT_EQ(other->emit_colour_scale, GuestFloat(0));
}

// Spawn mode 2 hands the arguments on to CreateTaskHostedEffect together with a placeholder task
// and does not run the type's init. The placeholder is frozen with lifetime 2, so the runner would
// end it on its second run.
TEST_F(Spawn, ADeferredKindLeavesAFrozenPlaceholderForTheEffectCode) {
  const auto& inits = StubInit(5);
  const auto& defers = Stub(CreateTaskHostedEffect);
  descriptor->spawn_mode = 2;
  const Ptr<Vec4> position = NewVector(1, 2, 3);
  // Gives kind 0x1D the same type 7, so that an init call would be recorded if one were made.
  table[0x1D]->kind_bytes = descriptor->kind_bytes.Load();
  table[0x1D]->spawn_mode = 2;
  const Ptr<TaskRecord> placeholder = SpawnTask(0x1D, 0, 0, position.address, 0, 0, 0, 1, 4, 0x500);
  EXPECT_THAT(defers, ElementsAre(FieldsAre(placeholder, table + 0x1D, position, nullptr, nullptr,
                                            nullptr, 1, 4, Ptr<void>(0x500))));
  EXPECT_EQ(placeholder->flags, TaskRecord::kFrozen | TaskRecord::kTargetable);
  EXPECT_EQ(placeholder->lifetime, 2);
  EXPECT_EQ(placeholder->type, 0);
  EXPECT_EQ(placeholder->descriptor, Ptr<TaskDescriptor>(nullptr));
  EXPECT_EQ(placeholder->contact_routine.Load().pc, EndTaskOnContact.pc);
  EXPECT_THAT(inits, IsEmpty());

  // The effect code's own spawn may not defer again.
  const Ptr<TaskRecord> real = SpawnTaskFromDescriptor(table + 0x1D, 0, 0, position, nullptr,
                                                       nullptr, nullptr, 1, 4, nullptr, 0);
  EXPECT_EQ(real->spawn_flags, TaskRecord::kFirstFrame | TaskRecord::kFullSpawn);
  EXPECT_EQ(real->lifetime, 6);
  EXPECT_EQ(defers.size(), 1u);
}

// Kind 0x15 gets a contact routine and kind 0x1E an extra flag, while kind 3 gets no contact
// routine. Kind 0 is turned away before a slot is sought, which the unmoved cursor shows.
TEST_F(Spawn, KindExtrasAndNothingForKindZeroOrAFullPool) {
  StubInit(0);
  table[0x15]->kind_bytes = descriptor->kind_bytes.Load();
  table[0x1E]->kind_bytes = descriptor->kind_bytes.Load();
  EXPECT_EQ(SpawnTask(0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0)->contact_routine.Load().pc,
            RecordTaskContact.pc);
  EXPECT_EQ(SpawnTask(0x1E, 0, 0, 0, 0, 0, 0, 0, 0, 0)->flags, 0x80);
  EXPECT_EQ(SpawnTask(kKind, 0, 0, 0, 0, 0, 0, 0, 0, 0)->contact_routine.Load().pc, 0u);
  const i32 cursor = taskAllocCursor;
  EXPECT_EQ(SpawnTask(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(taskAllocCursor, cursor);
  FillPool();
  EXPECT_EQ(SpawnTask(0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(
      SpawnTaskFromDescriptor(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 1),
      Ptr<TaskRecord>(nullptr));
}

TEST_F(Spawn, ATypeWithoutInitOrPastTheTableLivesOneFrame) {
  const auto& inits = StubInit(5);
  // Rows are 0x28 bytes with the init routine at 0x20, so these writes put a callable address
  // where rows 48 and 255 would be. An index used without a bound check would call it and show up
  // in inits.
  const Ptr<TaskRecord> task = &TaskPool[3];
  // What lies past the table looks like rows with an init routine.
  for (const u32 row : {48u, 0xFFu}) *Ptr<u32>(0x44F4A0 + row * 0x28 + 0x20) = kInit.pc;
  for (const u8 type : {u8(0), u8(47), u8(48), u8(0xFF)}) {
    task->type = type;
    EXPECT_EQ(InitTaskByType(task), 0) << int(type);
  }
  // Row 47 is the last one in the table; once it has an init routine, that routine's result is
  // passed back unchanged.
  taskTypeTable[47]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(kInit.pc);
  Stub(kInit, [](Ptr<TaskRecord>, i32, u32) { return 0x77; });
  task->type = 47;
  EXPECT_EQ(InitTaskByType(task), 0x77);
  EXPECT_THAT(inits, IsEmpty());
}

// A spec has no descriptor behind it, so model, type, side and owner come from the spec itself.
// The side byte 0xFE is read as signed and becomes -2.
TEST_F(Spawn, ASpecGivesTheModelKindBytesAndTheCallersPlacement) {
  const auto& inits = StubInit(3);
  const Ptr<TaskSpec> spec = New<TaskSpec>();
  spec->model_number = 9;
  spec->kind_bytes = 0x00000700u | 0x44;
  spec->side = 0xFE;
  spec->owner = 3;
  const Ptr<F32> block = New<F32>(32);
  std::vector<double> values;
  // Each float equals its own index, so a shifted or shortened copy of the 32 values from position
  // onwards would be seen.
  for (i32 i = 0; i < 32; ++i) values.push_back(i);
  PlantFloats(block, values);
  const Ptr<TaskRecord> task = SpawnTaskFromSpec(spec, block, Ptr<void>(0x600));
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(task->spawn_flags, TaskRecord::kSpecSpawn);
  EXPECT_EQ(task->model, Ptr<ModelRecord>(0x372900 + 9 * 0x180));
  EXPECT_EQ(task->type, 7);
  EXPECT_EQ(task->attach_mode, 0x44);
  EXPECT_EQ(task->side, -2);
  EXPECT_EQ(task->owner, 3);
  EXPECT_EQ(task->damage_record, Ptr<void>(0x600));
  EXPECT_EQ(task->lifetime, 4);
  EXPECT_EQ(HostFloats(&task->position, 32), std::vector<float>(values.begin(), values.end()));
  EXPECT_EQ(task->descriptor, Ptr<TaskDescriptor>(nullptr));

  // Without a block the vectors are left at zero; this path does not use the default vector or a
  // start scale.
  const Ptr<TaskRecord> bare = SpawnTaskFromSpec(spec, nullptr, nullptr);
  EXPECT_EQ(at_init.back(), std::vector<float>(16, 0));
  EXPECT_EQ(bare->slot_number, 2);
  EXPECT_EQ(SpawnTaskFromSpec(nullptr, nullptr, nullptr), Ptr<TaskRecord>(nullptr));
}

// The number is checked before a slot is taken: after the refusal slot 0 is still free, and the
// next spawn, with the last valid model, gets it.
TEST_F(Spawn, ASpecPastTheModelTableMakesNoTask) {
  StubInit(3);
  const Ptr<TaskSpec> spec = New<TaskSpec>();
  spec->model_number = kModelTableEntries;
  EXPECT_EQ(SpawnTaskFromSpec(spec, nullptr, nullptr), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(TaskPool[0]->slot_number, 0);
  spec->model_number = kModelTableEntries - 1;
  EXPECT_EQ(SpawnTaskFromSpec(spec, nullptr, nullptr), &TaskPool[0]);
}

// The type, 0x29, comes from fixed kind bytes, not from a descriptor. The init sees no attach
// target, since matrix and colour are written after it returns; an init routine that needs either
// cannot find it there.
TEST_F(Spawn, ATintedTaskIsAttachedAndColouredAfterItsInit) {
  std::vector<u32> targets;
  Stub(kInit, [&](Ptr<TaskRecord> task, i32, u32) {
    targets.push_back(task->attach_target.Load().address);
    return 0;
  });
  taskTypeTable[0x29]->init_routine = Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>(kInit.pc);
  const Ptr<Vec4> colour = NewVector(1, 2, 3, 4);
  const Ptr<Matrix4> matrix = New<Matrix4>();
  const Ptr<TaskRecord> task = SpawnTaskTinted(12, colour, matrix);
  EXPECT_THAT(targets, ElementsAre(0u));
  EXPECT_EQ(task->model, Ptr<ModelRecord>(0x372900 + 12 * 0x180));
  EXPECT_EQ(task->kind_bytes, 0x00482981u);
  EXPECT_EQ(task->side, 0);
  EXPECT_EQ(task->owner, 0);
  EXPECT_EQ(task->damage_record, Ptr<void>(nullptr));
  EXPECT_EQ(task->attach_target, matrix);
  EXPECT_THAT(HostFloats(task->colour), ElementsAre(1, 2, 3, 4));
  FillPool();
  EXPECT_EQ(SpawnTaskTinted(12, colour, matrix), Ptr<TaskRecord>(nullptr));
}

// Kind and index are compared with the task's side and owner, so (1, 2) is its own and leaves no
// trace. Kinds 3 and 0 do not latch either, though they return 0 and 1.
TEST_F(Spawn, ContactsOfAnotherSideLatchMachinesAndEntitiesOnly) {
  const Ptr<TaskRecord> task = &TaskPool[0];
  PlantFloats(task->position, {5, 6, 7, 1});
  task->side = 1;
  task->owner = 2;
  task->collision_mode = 9;
  task->collision_active = 1;
  EXPECT_EQ(RecordTaskContact(task, 1, 2), 1);  // its own side
  EXPECT_EQ(task->contact_mode, 0);
  EXPECT_EQ(RecordTaskContact(task, 3, Ptr<TaskRecord>(&TaskPool[1]).address), 0);
  EXPECT_EQ(RecordTaskContact(task, 0, 4), 1);
  EXPECT_EQ(task->collision_mode, 9);
  // Latching stores the task's own position as the impact and clears collision_mode but not
  // collision_active. Of 0x105 the index keeps 5, without the higher bits.
  EXPECT_EQ(RecordTaskContact(task, 2, 0x105), 1);
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(5, 6, 7, 1));
  EXPECT_EQ(task->target_index, 5);
  EXPECT_EQ(task->target_kind, 2);
  EXPECT_EQ(task->contact_mode, 1);
  EXPECT_EQ(task->collision_mode, 0);
  EXPECT_EQ(task->collision_active, 1);
}

}  // namespace
}  // namespace lifted
