// The machine's mounted effects: task-drawn effects on mount points of its model that grow, fade
// and flicker, spin in pairs, or emit further tasks, with the looks they take from the task kinds.
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Each effect holds its own colour, scale and matrix and drives one spawned task. It starts with
// zero alpha and scale; updates then ease both toward the spec and place the result on parent
// times mount. A pair has two sides of two copies, where one copy of each side is eased and the
// other takes its look and spins the opposite way. Effects keep pointers to their spec, parent and
// mount, so these must live as long as the effects are updated.
GLOBAL(0x4490C0, DefaultMountedEffectSpec, MountedEffectSpec);
GLOBAL(0x449010, DefaultMountedEffectSpecPair, MountedEffectSpecPair);
// Alpha below which an effect that is switched on starts again from zero scale.
GLOBAL(0x4D7294, MountedEffectRestartAlpha, F32);
GLOBAL(0x4D7298, MountedEffectGrownMargin, F32);

constexpr u32 kTaskKinds = 255;  // 1 to 255 have descriptors
// Stands in for a real period when the kind is out of range: the effect would have to stay on for
// 32767 updates in a row to reach it.
constexpr u16 kNoEmissionPeriod = 0x7FFF;
constexpr u8 kEmittedTask = 0x40;

// No range test here: both callers check that the kind is 1 to 255 first.
Ptr<TaskDescriptor> DescriptorOf(i32 kind) {
  return TaskDescriptors.Load().As<TaskDescriptor>() + kind;
}

void ResetScale(Ptr<MountedEffect> effect) {
  effect->scale->x = 0.0f;
  effect->scale->w = 1.0f;
  effect->scale->y = 0.0f;
  effect->scale->z = 0.0f;
}

}  // namespace

// The spec is filled in either case; a null result tells the caller that it holds the defaults.
Ptr<TaskDescriptor> LoadMountedEffectSpec::Body(Ptr<MountedEffectSpec> spec, i32 kind) {
  // As an unsigned number, kind 0 becomes the largest value and fails along with negative kinds;
  // 255 gives 254 and passes, 256 gives 255 and fails.
  if (static_cast<u32>(kind - 1) >= kTaskKinds) {
    SetDefaultMountedEffectSpec(spec);
    return nullptr;
  }
  const Ptr<TaskDescriptor> descriptor = DescriptorOf(kind);
  spec->colour[0] = descriptor->colour_start[0];
  spec->template_index = descriptor->first_model;
  spec->colour[1] = descriptor->colour_start[1];
  spec->colour[2] = descriptor->colour_start[2];
  VectorCopy(spec->full_size, descriptor->scale_start);
  // The other end of the random range that GrowMountedEffect draws from, opposite full_size.
  VectorCopy(spec->flicker_size, descriptor->scale_middle);
  VectorCopy(spec->off_size, descriptor->scale_end);
  spec->grow_rate = descriptor->grow_rate;
  spec->shrink_rate = descriptor->shrink_rate;
  spec->fade_in_rate = descriptor->fade_in_rate;
  spec->fade_out_rate = descriptor->fade_out_rate;
  return descriptor;
}

void SetDefaultMountedEffectSpec::Body(Ptr<MountedEffectSpec> spec) {
  MoveRecord<MountedEffectSpec>(spec, &DefaultMountedEffectSpec);
}

// The sides use two neighbouring kinds, so kind 255 fails as a pair because 256 has no descriptor.
i32 LoadMountedEffectSpecPair::Body(Ptr<MountedEffectSpecPair> pair, i32 kind) {
  const Ptr<TaskDescriptor> first = LoadMountedEffectSpec(pair->sides, kind);
  if (first) {
    const Ptr<TaskDescriptor> second = LoadMountedEffectSpec(pair->sides + 1, kind + 1);
    if (second) {
      pair->spin_speeds[0] = first->spin_speed;
      pair->spin_speeds[1] = second->spin_speed;
      return 1;
    }
  }
  // Reached when either side fails. It replaces the whole pair, including a first side that loaded
  // properly, so real and default sides do not mix.
  SetDefaultMountedEffectSpecPair(pair);
  return 0;
}

void SetDefaultMountedEffectSpecPair::Body(Ptr<MountedEffectSpecPair> pair) {
  MoveRecord<MountedEffectSpecPair>(pair, &DefaultMountedEffectSpecPair);
}

// Sizes, rates and spin speeds stay as they are. Effects take their colour from the spec when they
// spawn, so ones already running keep their old colour.
void CopyMountedEffectSpecPairColours::Body(Ptr<MountedEffectSpecPair> to,
                                            Ptr<MountedEffectSpecPair> from) {
  for (i32 side = 0; side < 2; ++side) {
    for (i32 c = 0; c < 3; ++c) (to->sides + side)->colour[c] = (from->sides + side)->colour[c];
  }
}

Ptr<TaskRecord> SpawnMountedEffect::Body(Ptr<MountedEffect> effect, Ptr<MountedEffectSpec> spec) {
  effect->grown = 0;
  // Kept as a pointer: GrowMountedEffect reads sizes and rates from it on each call, so later
  // changes to the spec take effect.
  effect->spec = spec;
  effect->colour->x = spec->colour[0];
  effect->colour->y = spec->colour[1];
  effect->colour->z = spec->colour[2];
  effect->colour->w = 0.0f;
  effect->scale->x = 0.0f;
  effect->scale->y = 0.0f;
  effect->scale->z = 0.0f;
  effect->scale->w = 1.0f;
  Vu0MatrixCopy(effect->matrix, &IdentityMatrix);
  const Ptr<TaskRecord> task = SpawnTaskTinted(static_cast<i32>(spec->template_index.Load()),
                                               effect->colour, effect->matrix);
  // May be null; the routines that hide and place the effect test for that.
  effect->task = task;
  return task;
}

// Eases alpha and scale one step and returns the grown flag. The first time up, the target is the
// full size; after that it is a random size, which makes the flicker.
i32 GrowMountedEffect::Body(Ptr<MountedEffect> effect, i32 on) {
  const Ptr<MountedEffectSpec> spec = effect->spec;
  Local<Vec4> flicker;
  Ptr<Vec4> target;
  F32 rate;
  if (on != 0) {
    // An effect that has nearly faded out grows again from nothing instead of from the size it
    // shrank to.
    if (effect->colour->w < MountedEffectRestartAlpha) ResetScale(effect);
    LerpFloatInPlace(&effect->colour->w, 128.0f, spec->fade_in_rate);
    rate = spec->grow_rate;
    if (effect->grown != 0) {
      // Drawn afresh on each call and separately for each axis, so the proportions vary as well as
      // the size.
      flicker->x = RandomFloatInRange(spec->flicker_size->x, spec->full_size->x);
      flicker->y = RandomFloatInRange(spec->flicker_size->y, spec->full_size->y);
      flicker->z = RandomFloatInRange(spec->flicker_size->z, spec->full_size->z);
      target = flicker;
    } else {
      target = spec->full_size;
    }
  } else {
    // Switching off leaves the grown flag set, so an effect that comes on again goes straight to
    // flickering.
    LerpFloatInPlace(&effect->colour->w, 0.0f, spec->fade_out_rate);
    rate = spec->shrink_rate;
    target = spec->off_size;
  }
  LerpFloatInPlace(&effect->scale->x, target->x, rate);
  LerpFloatInPlace(&effect->scale->y, target->y, rate);
  LerpFloatInPlace(&effect->scale->z, target->z, rate);
  if (on != 0 && effect->grown == 0) {
    const F32 short_of = effect->scale->x - spec->full_size->w;
    if (short_of <= MountedEffectGrownMargin) {
      effect->grown = 1;
      return 1;
    }
    return 0;
  }
  return effect->grown;
}

void HideMountedEffect::Body(Ptr<MountedEffect> effect) {
  const Ptr<TaskRecord> task = effect->task;
  effect->scale->w = 1.0f;
  effect->colour->w = 0.0f;
  effect->scale->x = 0.0f;
  effect->scale->y = 0.0f;
  effect->scale->z = 0.0f;
  if (!task) return;
  // Written to the task directly, so it disappears now and does not wait for the next
  // PlaceMountedEffect.
  task->colour->w = 0.0f;
  VectorCopy(task->scale, effect->scale);
}

// Only scale and colour are copied; spec, task, matrix and grown flag stay those of the receiver.
void CopyMountedEffectLook::Body(Ptr<MountedEffect> to, Ptr<MountedEffect> from) {
  VectorCopy(to->scale, from->scale);
  VectorCopy(to->colour, from->colour);
}

void PlaceMountedEffect::Body(Ptr<MountedEffect> effect, Ptr<Matrix4> matrix) {
  VectorCopy(effect->matrix->translation, matrix->translation);
  // Each row is scaled by its own axis and the translation is left alone, so the effect changes
  // size without moving: a scale of 2, 1, 1 doubles only the first row.
  VectorScale(effect->matrix->rows, matrix->rows, effect->scale->x);
  VectorScale(effect->matrix->rows + 1, matrix->rows + 1, effect->scale->y);
  VectorScale(effect->matrix->rows + 2, matrix->rows + 2, effect->scale->z);
  const Ptr<TaskRecord> task = effect->task;
  if (task) VectorCopy(task->colour, effect->colour);
}

void InitMountedEffectPair::Body(Ptr<MountedEffectPair> pair, Ptr<MountedEffectSpecPair> specs,
                                 Ptr<Matrix4> parent, Ptr<Matrix4> mount) {
  pair->angles[0] = 0.0f;
  pair->angles[1] = 0.0f;
  pair->parent = parent;
  pair->mount = mount;
  pair->spin_speeds[0] = specs->spin_speeds[0];
  pair->spin_speeds[1] = specs->spin_speeds[1];
  Local<Matrix4> placed;
  MatrixMultiply(placed, parent, mount);
  // Copies 0 and 1 form the first side and take its spec; copies 2 and 3 form the second.
  const Ptr<MountedEffect> side_a = pair->copies, side_b = pair->copies + 2;
  for (i32 i = 0; i < 2; ++i) {
    SpawnMountedEffect(side_b + i, specs->sides + 1);
    SpawnMountedEffect(side_a + i, specs->sides);
    // Has to follow the spawning, which sets the matrix to identity.
    Vu0MatrixCopy((side_b + i)->matrix, placed);
    Vu0MatrixCopy((side_a + i)->matrix, placed);
  }
}

void ResetMountedEffectPair::Body(Ptr<MountedEffectPair> pair) {
  const Ptr<MountedEffect> side_a = pair->copies, side_b = pair->copies + 2;
  HideMountedEffect(side_b);
  CopyMountedEffectLook(side_b + 1, side_b);
  HideMountedEffect(side_a);
  CopyMountedEffectLook(side_a + 1, side_a);
}

// The angles advance whether the pair is on or off, so it keeps spinning while it fades out.
void UpdateMountedEffectPair::Body(Ptr<MountedEffectPair> pair, i32 on) {
  pair->angles[0] = WrapAngle(pair->angles[0], pair->spin_speeds[0]);
  pair->angles[1] = WrapAngle(pair->angles[1], pair->spin_speeds[1]);
  const Ptr<MountedEffect> side_a = pair->copies, side_b = pair->copies + 2;
  GrowMountedEffect(side_a, on);
  // The look is copied rather than grown a second time, because the flicker is random and the two
  // copies would drift apart.
  CopyMountedEffectLook(side_a + 1, side_a);
  GrowMountedEffect(side_b, on);
  CopyMountedEffectLook(side_b + 1, side_b);
  PoseMountedEffectPair(pair, side_a, pair->angles[0]);
  PoseMountedEffectPair(pair, side_b, pair->angles[1]);
}

// Takes over the angles and looks of the other pair without advancing anything itself, so the
// source should be updated first.
void CopyMountedEffectPairMirrored::Body(Ptr<MountedEffectPair> to, Ptr<MountedEffectPair> from) {
  to->angles[0] = -from->angles[0];
  to->angles[1] = -from->angles[1];
  for (i32 i = 0; i < 4; ++i) CopyMountedEffectLook(to->copies + i, from->copies + i);
  PoseMountedEffectPair(to, to->copies, to->angles[0]);
  PoseMountedEffectPair(to, to->copies + 2, to->angles[1]);
}

void PoseMountedEffectPair::Body(Ptr<MountedEffectPair> pair, Ptr<MountedEffect> first, F32 angle) {
  Local<Matrix4[2]> matrices;
  const Ptr<Matrix4> local = matrices, world = matrices + 1;
  for (i32 i = 0; i < 2; ++i) {
    const F32 turn = angle;
    // Gives the second copy the opposite turn: an angle of 0.5 places the copies at 0.5 and -0.5.
    angle = -angle;
    Vu0MatrixRotateZ(local, &IdentityMatrix, turn);
    // The spin is innermost, then the mount, then the parent, so the effect turns about the z axis
    // of its mount.
    MatrixMultiply(local, pair->mount, local);
    MatrixMultiply(world, pair->parent, local);
    PlaceMountedEffect(first + i, world);
  }
}

Ptr<TaskRecord> InitSingleMountedEffect::Body(Ptr<SingleMountedEffect> single,
                                              Ptr<MountedEffectSpec> spec, Ptr<Matrix4> parent,
                                              Ptr<Matrix4> mount) {
  single->counter = 0;
  single->parent = parent;
  single->mount = mount;
  SpawnMountedEffect(single->effect, spec);
  const Ptr<TaskRecord> task = single->effect->task;
  if (task) task->collision_mode = 0;
  return task;
}

void HideSingleMountedEffect::Body(Ptr<SingleMountedEffect> single) {
  single->counter = 0;
  HideMountedEffect(single->effect);
}

// Growing comes first because placing multiplies the new scale into the matrix. The parent is read
// again on each call, so the effect follows it.
void UpdateSingleMountedEffect::Body(Ptr<SingleMountedEffect> single, i32 on) {
  GrowMountedEffect(single->effect, on);
  Local<Matrix4> placed;
  MatrixMultiply(placed, single->parent, single->mount);
  PlaceMountedEffect(single->effect, placed);
}

Ptr<TaskRecord> InitEmittingMountedEffect::Body(Ptr<SingleMountedEffect> single, i32 kind,
                                                Ptr<MountedEffectSpec> spec, Ptr<Matrix4> parent,
                                                Ptr<Matrix4> mount) {
  // Cut to 16 bits before the range test, so that test sees the value that is stored.
  const u16 emitted = static_cast<u16>(kind);
  single->counter = 0;
  single->emission_kind = emitted;
  if (static_cast<u32>(emitted - 1) > kTaskKinds - 1) {
    single->emission_kind = 0;
    single->emission_period = kNoEmissionPeriod;
  } else {
    const u32 twice = DescriptorOf(emitted)->cycle_length;
    // Half the cycle length, rounded up: 7 gives 4, and so does 8.
    single->emission_period = static_cast<u16>((twice + 1) >> 1);
  }
  single->parent = parent;
  single->mount = mount;
  const Ptr<TaskRecord> spawned = SpawnMountedEffect(single->effect, spec);
  const Ptr<TaskRecord> task = single->effect->task;
  if (task) task->collision_mode = 0;
  return spawned;
}

void UpdateEmittingMountedEffect::Body(Ptr<SingleMountedEffect> single, i32 on) {
  GrowMountedEffect(single->effect, on);
  Local<Matrix4> placed;
  MatrixMultiply(placed, single->parent, single->mount);
  PlaceMountedEffect(single->effect, placed);
  // Switching off discards the count, so the next emission comes a full period after switching on
  // again.
  if (on == 0) {
    single->counter = 0;
    return;
  }
  const i32 count = single->counter + 1;
  single->counter = count;
  // With a period of 4, the first three calls return here and the fourth emits.
  if (count < static_cast<i32>(single->emission_period)) return;
  const Ptr<TaskRecord> task = SpawnTask(single->emission_kind, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (task) {
    task->attach_target = single->effect->matrix;
    task->attach_mode = static_cast<u8>(task->attach_mode | kEmittedTask);
  }
  // Cleared even when no task could be spawned, so the next attempt waits a whole period.
  single->counter = 0;
}

}  // namespace lifted
