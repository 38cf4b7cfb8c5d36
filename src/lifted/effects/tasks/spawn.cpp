// Spawning a task by its kind: the kind's descriptor fills the record, sets up its frame
// animation, area effect and child emission, and its type's init routine does the rest. A
// descriptor may ask for its spawn to be put off: a frozen placeholder stands in meanwhile.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/common_data.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace vu0;

// SpawnTask passes this so that a descriptor marked kDeferred is put off; a caller of
// SpawnTaskFromDescriptor that passes 0 gets the real task at once, whatever the descriptor's
// spawn mode.
constexpr i32 kMayDefer = 1;
// The runner counts the lifetime before it tests kFrozen, so a placeholder ends by itself: its
// count goes from 2 to 1 to 0 over two first passes, and no update is run.
constexpr u16 kPlaceholderFrames = 2;

// Kinds with settings of their own.
constexpr i32 kContactRecordingKind = 0x15;
constexpr i32 kTargetableKind = 0x1D;
constexpr i32 kKind1E = 0x1E;
constexpr u8 kKind1EFlag = 0x80;

constexpr i32 kTaskContact = 3;
constexpr u8 kLatchedTarget = 1;

void SetUpFrameAnimation(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const u32 count = descriptor->anim_frame_count;
  // Must come before the end frame is worked out: with a count of 0, count - 1 would put the end
  // one step before the first frame.
  if (count == 0) return;
  const u16 first = descriptor->anim_first_frame;
  const i16 step = descriptor->anim_step;
  task->anim_first_frame = static_cast<i16>(first);
  task->anim_frame = static_cast<i16>(first);
  task->anim_loop_frame = first;
  task->anim_step = step;
  task->anim_ticks_per_step = descriptor->anim_ticks_per_step;
  // The last frame shown, not one past it: first 10, step 2 and count 4 give 10 + 3 * 2 = 16, and
  // the runner steps on only while the current frame is below this.
  task->anim_end_frame = static_cast<i16>(first + static_cast<i32>(count - 1) * step);
  const u16 sub_start = descriptor->anim_sub_start;
  task->anim_sub_start = sub_start;
  task->anim_sub_counter = sub_start;
}

void SetUpAreaEffect(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  if (!(descriptor->light_strength > 0.0f)) return;
  UnpackByteVector(task->area_effect_params.As<Vec4>(), descriptor->light_colour);
  // Over the fourth unpacked byte.
  task->area_effect_strength = descriptor->light_strength;
  task->area_effect_duration = descriptor->light_duration;
}

void SetUpEmission(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const u8 fade_frames = descriptor->emit_fade_frames;
  if (fade_frames == 0) return;
  task->emit_fade_frames = fade_frames;
  // The runner emits when the battle frame counter divides by the interval plus one, so 0 emits in
  // every frame and 3 in every fourth.
  task->emit_interval = descriptor->emit_interval;
  // Maps the level to 0 through 1: 255 gives 1.0 and 51 gives 0.2.
  task->emit_colour_scale = UnsignedToFloat(descriptor->emit_level) / 255.0f;
}

}  // namespace

// Addresses arrive as plain words and get their types back here. Kind 0 means no task, and a null
// result from the descriptor spawn is handed on, so callers must expect null.
Ptr<TaskRecord> SpawnTask::Body(i32 kind, i32 spawn_params, i32 spawn_target, i32 position,
                                i32 rotation, i32 scale, i32 colour, i32 side, i32 owner,
                                i32 damage) {
  if (kind == 0) return nullptr;
  // The kind is the caller's: the table's length is the disc's and not known here.
  const Ptr<TaskDescriptor> descriptor = TaskDescriptors.Load().As<TaskDescriptor>() + kind;
  const Ptr<TaskRecord> task = SpawnTaskFromDescriptor(
      descriptor, static_cast<u32>(spawn_params), static_cast<u32>(spawn_target),
      Ptr<Vec4>(static_cast<u32>(position)), Ptr<Vec4>(static_cast<u32>(rotation)),
      Ptr<Vec4>(static_cast<u32>(scale)), Ptr<Vec4>(static_cast<u32>(colour)), side, owner,
      Ptr<void>(static_cast<u32>(damage)), kMayDefer);
  if (!task) return task;
  // Runs after the type's init routine, so a contact routine set here replaces one that the init
  // chose.
  switch (kind) {
    case kContactRecordingKind:
      task->contact_routine = RecordTaskContact.As<void(Ptr<TaskRecord>, i32, u32)>();
      break;
    case kTargetableKind:
      task->contact_routine = EndTaskOnContact.As<void(Ptr<TaskRecord>, i32, u32)>();
      task->flags = task->flags | TaskRecord::kTargetable;
      break;
    case kKind1E: task->flags = task->flags | kKind1EFlag; break;
    default: break;
  }
  return task;
}

Ptr<TaskRecord> SpawnTaskFromDescriptor::Body(Ptr<TaskDescriptor> descriptor, u32 spawn_params,
                                              u32 spawn_target, Ptr<Vec4> position,
                                              Ptr<Vec4> rotation, Ptr<Vec4> scale, Ptr<Vec4> colour,
                                              i32 side, i32 owner, Ptr<void> damage,
                                              i32 may_defer) {
  if (!descriptor) return nullptr;
  const Ptr<TaskRecord> task = AllocTask();
  if (!task) return task;
  // The placeholder returns before the descriptor is stored and before InitTaskByType, so no init
  // routine sees it; the hosted effect gets the spawn's placement and damage instead.
  if (may_defer != 0 && descriptor->spawn_mode == TaskDescriptor::kDeferred) {
    task->lifetime = kPlaceholderFrames;
    task->flags = task->flags | TaskRecord::kFrozen;
    CreateTaskHostedEffect(task, descriptor, position, rotation, scale, colour, side, owner,
                           damage);
    return task;
  }

  // A plain assignment that drops older bits, so it has to precede the spawn mode bits added
  // below. The runner clears kFirstFrame at the end of a completed first pass.
  task->spawn_flags = TaskRecord::kFirstFrame;
  const u32 first_model = descriptor->first_model;
  // Needed before the attach test and before InitTaskByType, since the attach mode and the type
  // come with these bytes.
  task->kind_bytes = descriptor->kind_bytes;
  task->model = &modelTable[first_model];
  if (task->attach_mode & TaskRecord::kAttached) task->attach_target = Ptr<Matrix4>(spawn_target);
  VectorCopy(&task->position, position ? Ptr<void>(position) : Ptr<void>(&DefaultEffectVector));
  VectorCopy(&task->rotation, rotation ? Ptr<void>(rotation) : Ptr<void>(&DefaultEffectVector));
  // Unlike position and rotation, which fall back to a shared default vector, a missing scale or
  // colour starts at the descriptor's own start values.
  VectorCopy(&task->scale, scale ? Ptr<void>(scale) : Ptr<void>(&descriptor->scale_start));
  VectorCopy(&task->colour, colour ? Ptr<void>(colour) : Ptr<void>(&descriptor->colour_start));
  if (colour) task->flags = task->flags | TaskRecord::kColourGiven;
  task->side = static_cast<i8>(side);
  task->owner = static_cast<u8>(owner);
  task->sequence_tick = 0;
  task->damage_record = damage;
  task->kind_param = descriptor->kind_param;
  // The runner tests the loop and sub-frame bits of these play flags in StepFrameAnimation.
  task->anim_mode = descriptor->play_flags;
  task->spawn_target = Ptr<void>(spawn_target);
  task->spawn_params = Ptr<void>(spawn_params);
  task->descriptor = descriptor;

  // A plain spawn skips the runner's own animation, area effect and emission settings. Its mark
  // lets an update such as UpdateStretchingProjectile start a one-frame light itself in each
  // frame.
  if (descriptor->spawn_mode == TaskDescriptor::kPlain) {
    task->spawn_flags = task->spawn_flags | TaskRecord::kPlainSpawn;
  } else {
    task->spawn_flags = task->spawn_flags | TaskRecord::kFullSpawn;
    SetUpFrameAnimation(task, descriptor);
    SetUpAreaEffect(task, descriptor);
    SetUpEmission(task, descriptor);
  }
  // Comes after the fields above because init routines read them: InitTweenEffect takes its
  // lifetime and steps from task->descriptor. An init that leaves the lifetime at 0 gets 1 from
  // the line below, and the runner then ends the task before its first update.
  InitTaskByType(task);
  // So that an init that sets n gives n updates: the runner counts down before each.
  task->lifetime = static_cast<u16>(task->lifetime + 1);
  return task;
}

// The game takes the type byte unchecked; a type past the table has no init routine here.
i32 InitTaskByType::Body(Ptr<TaskRecord> task) {
  const u32 type = task->type;
  if (type >= taskTypeTable.kCount) return 0;
  const Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)> init = taskTypeTable[type]->init_routine;
  if (!init) return 0;
  return init(task, task);
}

// Takes the lowest byte first and scales nothing: the word 0x80402010 becomes x 16, y 32, z 64 and
// w 128.
void UnpackByteVector::Body(Ptr<Vec4> vector, Ptr<u8> bytes) {
  Local<IntVec4> integers;
  const u32 word = *bytes.As<u32>();
  integers->x = static_cast<i32>(word & 0xFF);
  integers->y = static_cast<i32>((word >> 8) & 0xFF);
  integers->z = static_cast<i32>((word >> 16) & 0xFF);
  integers->w = static_cast<i32>(word >> 24);
  Load(vf1, integers);
  vf1 = FromFixed(vf1, 0);
  Store(vector, vf1);
}

// Latches a machine or mission entity that the task touched, for its next frame's hit.
i32 RecordTaskContact::Body(Ptr<TaskRecord> task, i32 kind, u32 other) {
  // A non-zero same-side answer goes back unchanged and nothing is latched.
  const i32 same = IsTaskSameSide(task, kind, other);
  if (same != 0) return same;
  // Only kinds 1 and 2 get past these two tests; 3 and above answer 0, while 0 and below answer 1
  // without a latch.
  if (kind >= kTaskContact) return 0;
  if (kind <= 0) return 1;
  VectorCopy(&task->impact_position, &task->position);
  task->target_index = static_cast<u8>(other);
  task->contact_mode = kLatchedTarget;
  task->target_kind = static_cast<u8>(kind);
  task->collision_mode = 0;
  return 1;
}

}  // namespace lifted
