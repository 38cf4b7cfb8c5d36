// The keyed particle: launched along its rotation at a drawn speed with scattered angles, it moves
// under lift, drag and thrust, flips through its models, faces its heading or spins, and takes its
// scale and colour from up to four keys of its descriptor.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"

namespace lifted {

namespace {

// Set-up draws a speed, fixes the heading from the spawn rotation, scatters the angles and picks
// the routine that will apply the keys, storing it with the spin rates and unpacked colours in the
// task's own words. Each update then chooses the model, moves the particle, turns it and calls the
// stored routine, in that order. Model and keys both follow the frame number as it was before the
// tick advanced. The key block is no separate record but a view into the descriptor from 0x10 on.
constexpr i32 kNoKeys = 0, kSingleKey = 1, kTwoKeys = 2, kThreeKeys = 3, kFourKeys = 4;
constexpr u32 kRandomBits = 0xFFFF;
constexpr i32 kRandomMiddle = 0x7FFF;
constexpr u8 kFirstFrame = TaskRecord::kFirstFrame;  // of spawn_flags
constexpr u8 kHoldsByLink = TaskDescriptor::kEndless, kLoops = TaskDescriptor::kLoopsModels;
constexpr u16 kHeldLifetime = 2;
// The divisions of the handlers trap on a period of 0 here.
constexpr u32 kTwoKeysTrap = 0x19BB9C, kThreeKeysTrap = 0x19BCA4, kFourKeysTrap = 0x19BEB8;

// A link record keeps the particle alive while this is 0.
struct ParticleLink : Record {
  SIZE(0x1E);
  FIELD(0x1C, released, u16);
};

Ptr<KeyedParticleWords> WordsOf(Ptr<TaskRecord> task) { return task.As<KeyedParticleWords>(); }

// One draw from −32768 to 32767 over the divisor.
F32 SignedFraction(F32 divisor) {
  const i32 r = static_cast<i32>(static_cast<u32>(RandomNext()) & kRandomBits);
  return ToFloat(kRandomMiddle - r) / divisor;
}

// The base shifts the angle by a fixed number of steps, the spread by a drawn part of its own
// steps: base 10, spread 4 and r = −0.5 give the angle plus 8 steps.
F32 Scattered(F32 angle, F32 step, i8 base, i8 spread, F32 r) {
  return angle + (step * ToFloat(base) + r * (step * ToFloat(spread)));
}

void ScaleAfterKeys(Ptr<TaskRecord> task) { ScaleByTaskFactor(task); }

// The curve of one component through the keys in the work arrays, the first at frame 0 and the
// last at the end of the period.
struct CurveWork : Record {
  SIZE(0x30);
  FIELD(0x00, frames, i16[4]);
  FIELD(0x10, kinds, i8[4]);
  FIELD(0x20, values, F32[4]);
};

}  // namespace

void InitKeyedParticle::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<ParticleDescriptor> kind = descriptor.As<ParticleDescriptor>();
  task->update_routine = UpdateKeyedParticle;
  task->lifetime = kind->lifetime;
  const u32 r = static_cast<u32>(RandomNext()) & kRandomBits;
  const F32 u = UnsignedToFloat(r) / ParticleSpeedDivisor;
  task->speed = kind->base_speed + kind->speed_range * u;
  // The heading is taken before the angles are scattered, so the scatter turns the particle
  // without bending its path.
  AnglesToDirection(&task->direction, &task->rotation);
  ScaleXyz(&task->velocity, &task->direction, task->speed);
  Local<Vec4> offset;
  ScaleXyz(offset, &task->direction, kind->start_offset);
  AddXyz(&task->position, &task->position, offset);
  const Ptr<ParticleKeyBlock> keys = (descriptor.As<u8>() + 0x10).As<ParticleKeyBlock>();
  ScatterParticleAngles(task, keys);
  SetParticleSpinRates(task, keys);
  SelectParticleKeyHandler(task, keys->key_mode, descriptor->cycle_length);
  // The two-key routine reads colours 0 and 3 from these words; the three-key and four-key
  // routines convert the descriptor's bytes themselves.
  const Ptr<KeyedParticleWords> words = WordsOf(task);
  UnpackByteVector(&words->colour_keys[0], keys->colour_key0);
  UnpackByteVector(&words->colour_keys[1], keys->colour_key1);
  UnpackByteVector(&words->colour_keys[2], keys->colour_key2);
  UnpackByteVector(&words->colour_keys[3], keys->colour_key3);
}

void ScatterParticleAngles::Body(Ptr<TaskRecord> task, Ptr<ParticleKeyBlock> keys) {
  // This is the descriptor's byte at 0x25, the same one that the update reads as orientation_mode.
  // When it is set, the update takes pitch and yaw from the heading while the speed is positive,
  // so a draw for z is enough.
  if (keys->scatter_mode != 0) {
    const F32 rz = SignedFraction(ParticleScatterZ->divisor);
    Local<F32> z;
    *z = Scattered(task->rotation->z, ParticleScatterZ->step, keys->scatter_base[2],
                   keys->scatter_spread[2], rz);
    HoldAngleInInterval(z, ParticleScatterZWrap);
    task->rotation->z = *z;
    return;
  }
  F32 r[3];
  for (i32 axis = 0; axis < 3; ++axis) r[axis] = SignedFraction(ParticleScatterAll->divisor);
  const F32 step = ParticleScatterAll->step;
  Local<F32[3]> angles;
  for (i32 axis = 0; axis < 3; ++axis) {
    angles[axis] = Scattered((&task->rotation->x)[axis], step, keys->scatter_base[axis],
                             keys->scatter_spread[axis], r[axis]);
  }
  for (i32 axis = 0; axis < 3; ++axis)
    HoldAngleInInterval(&angles[axis], &ParticleScatterWraps[axis]);
  task->rotation->z = angles[2];
  task->rotation->x = angles[0];
  task->rotation->y = angles[1];
}

// The signed steps become an angle per frame, which the update adds as it stands; when the angles
// follow the heading, the z rate alone is used.
void SetParticleSpinRates::Body(Ptr<TaskRecord> task, Ptr<ParticleKeyBlock> keys) {
  const Ptr<KeyedParticleWords> words = WordsOf(task);
  const F32 step = ParticleSpinStep;
  for (i32 axis = 0; axis < 3; ++axis) words->spin[axis] = step * ToFloat(keys->spin_steps[axis]);
}

// A mode whose period is too short for its keys leaves the slot as it is: 0 on a new record.
void SelectParticleKeyHandler::Body(Ptr<TaskRecord> task, i32 mode, i32 period) {
  const Ptr<KeyedParticleWords> words = WordsOf(task);
  // A null handler makes the update skip the keys. A period of 0 ends here whatever the mode, so
  // even the single key needs a cycle length, though its routine does not read it.
  if (mode == kNoKeys || period == 0) {
    words->key_handler = ParticleKeyHandler(0u);
    return;
  }
  switch (mode) {
    case kSingleKey:
      // The routine takes no frame, so it is recast to the handler's signature; the update passes
      // the frame all the same.
      words->key_handler =
          ApplySingleParticleKey
              .As<void(Ptr<TaskRecord>, Ptr<TaskDescriptor>, Ptr<ParticleKeyBlock>, i32)>();
      return;
    case kTwoKeys:
      // The two-key routine divides by period − 1, so a period of 1 would divide by zero.
      if (period >= 2) words->key_handler = ApplyTwoParticleKeys;
      return;
    case kThreeKeys:
      if (period >= 3) words->key_handler = ApplyThreeParticleKeys;
      return;
    case kFourKeys:
      if (period >= 4) words->key_handler = ApplyFourParticleKeys;
      return;
    default: return;
  }
}

void ApplySingleParticleKey::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor>,
                                  Ptr<ParticleKeyBlock> keys) {
  // The key is written once; on later frames scale and colour keep whatever the other steps make
  // of them.
  if (!(task->spawn_flags & kFirstFrame)) return;
  for (i32 i = 0; i < 4; ++i) (&task->colour->x)[i] = UnsignedToFloat(keys->colour_key0[i]);
  for (i32 i = 0; i < 3; ++i) (&task->scale->x)[i] = keys->scale_key0[i];
}

void ApplyTwoParticleKeys::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor,
                                Ptr<ParticleKeyBlock> keys, i32 frame) {
  const i32 period = descriptor->cycle_length;
  const i32 r = Rem(frame, period, kTwoKeysTrap);
  // Keys 0 and 3 are the two ends; keys 1 and 2 are not read. With a period of 5, frames 0 to 4
  // give t = 0, 0.25, 0.5, 0.75 and 1, and frame 5 is back at 0.
  const F32 t = ToFloat(r) / ToFloat(period - 1);
  const Ptr<KeyedParticleWords> words = WordsOf(task);
  LerpArrayEased(&task->scale->x, 3, keys->scale_key0, keys->scale_key3, keys->scale_kinds3, t);
  LerpArrayEased(&task->colour->x, 4, &words->colour_keys[0]->x, &words->colour_keys[3]->x,
                 keys->colour_kinds3, t);
  ScaleAfterKeys(task);
}

// The keys used are 0, 1 and 3. Each component has its own middle frame and easing, so x can reach
// key 1 before y does. The work arrays serve all components in turn: the end frames are set once,
// and the rest is refilled for each component.
void ApplyThreeParticleKeys::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor,
                                  Ptr<ParticleKeyBlock> keys, i32 frame) {
  const i32 period = descriptor->cycle_length;
  const i32 r = Rem(frame, period, kThreeKeysTrap);
  Local<CurveWork> work;
  work->frames[0] = 0;
  // The last key sits at period − 1 because that is the highest remainder: a period of 30 puts it
  // at frame 29, and frame 30 starts over at key 0.
  work->frames[2] = static_cast<i16>(period - 1);
  work->kinds[0] = 0;
  for (i32 c = 0; c < 3; ++c) {
    work->frames[1] = static_cast<i16>(keys->scale_frames1[c]);
    work->kinds[1] = keys->scale_kinds1[c];
    work->kinds[2] = keys->scale_kinds3[c];
    work->values[0] = keys->scale_key0[c];
    work->values[1] = keys->scale_key1[c];
    work->values[2] = keys->scale_key3[c];
    (&task->scale->x)[c] = EvaluateEasedKeyCurve(r, 3, work->frames, work->kinds, work->values);
  }
  for (i32 c = 0; c < 4; ++c) {
    work->frames[1] = static_cast<i16>(keys->colour_frames1[c]);
    work->kinds[1] = keys->colour_kinds1[c];
    work->kinds[2] = keys->colour_kinds3[c];
    work->values[0] = UnsignedToFloat(keys->colour_key0[c]);
    work->values[1] = UnsignedToFloat(keys->colour_key1[c]);
    work->values[2] = UnsignedToFloat(keys->colour_key3[c]);
    (&task->colour->x)[c] = EvaluateEasedKeyCurve(r, 3, work->frames, work->kinds, work->values);
  }
  ScaleAfterKeys(task);
}

// No factor here: the update applies it once.
void ApplyFourParticleKeys::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor,
                                 Ptr<ParticleKeyBlock> keys, i32 frame) {
  const i32 period = descriptor->cycle_length;
  const i32 r = Rem(frame, period, kFourKeysTrap);
  Local<CurveWork> work;
  work->frames[0] = 0;
  work->frames[3] = static_cast<i16>(period - 1);
  work->kinds[0] = 0;
  for (i32 c = 0; c < 3; ++c) {
    work->frames[1] = static_cast<i16>(keys->scale_frames1[c]);
    // Of the handlers, this one alone uses key 2, again with a frame and an easing for each
    // component.
    work->frames[2] = static_cast<i16>(keys->scale_frames2[c]);
    work->kinds[1] = keys->scale_kinds1[c];
    work->kinds[2] = keys->scale_kinds2[c];
    work->kinds[3] = keys->scale_kinds3[c];
    work->values[0] = keys->scale_key0[c];
    work->values[1] = keys->scale_key1[c];
    work->values[2] = keys->scale_key2[c];
    work->values[3] = keys->scale_key3[c];
    (&task->scale->x)[c] = EvaluateEasedKeyCurve(r, 4, work->frames, work->kinds, work->values);
  }
  for (i32 c = 0; c < 4; ++c) {
    work->frames[1] = static_cast<i16>(keys->colour_frames1[c]);
    work->frames[2] = static_cast<i16>(keys->colour_frames2[c]);
    work->kinds[1] = keys->colour_kinds1[c];
    work->kinds[2] = keys->colour_kinds2[c];
    work->kinds[3] = keys->colour_kinds3[c];
    work->values[0] = UnsignedToFloat(keys->colour_key0[c]);
    work->values[1] = UnsignedToFloat(keys->colour_key1[c]);
    work->values[2] = UnsignedToFloat(keys->colour_key2[c]);
    work->values[3] = UnsignedToFloat(keys->colour_key3[c]);
    (&task->colour->x)[c] = EvaluateEasedKeyCurve(r, 4, work->frames, work->kinds, work->values);
  }
}

void UpdateKeyedParticle::Body(Ptr<TaskRecord> task) {
  const u16 frame = task->sequence_tick;
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<ParticleDescriptor> kind = descriptor.As<ParticleDescriptor>();
  const Ptr<ParticleLink> link = task->spawn_target.Load().As<ParticleLink>();
  task->sequence_tick = static_cast<u16>(frame + 1);
  SelectParticleModel(task, descriptor, frame);
  // On its first frame the particle stays where the set-up put it; model, turning and keys still
  // apply.
  if (!(task->spawn_flags & kFirstFrame)) {
    const F32 old = task->speed;
    // The move uses the velocity left by the last update, so lift, drag and thrust show in the
    // position one frame later.
    AddXyz(&task->position, &task->position, &task->velocity);
    task->velocity->y = task->velocity->y + kind->lift;
    const F32 vx = task->velocity->x, vy = task->velocity->y, vz = task->velocity->z;
    const F32 speed = Sqrt(vz * vz + (vy * vy + vx * vx));
    task->speed = speed;
    // At speed 0 the old heading is kept, which avoids a division by zero and leaves the thrust a
    // direction to push along.
    if (speed > 0.0f) {
      const F32 inverse = 1.0f / speed;
      task->direction->x = vx * inverse;
      task->direction->z = vz * inverse;
      task->direction->y = vy * inverse;
    }
    // Drag is measured from the speed stored last frame, not from the one after the lift. With
    // both at 10, linear drag 0.1, quadratic drag 0.01 and thrust 0.5, the new speed is 10 − 1 − 1
    // + 0.5 = 8.5.
    task->speed = speed - old * kind->linear_drag;
    task->speed = task->speed - (old * Abs(old)) * kind->quadratic_drag;
    task->speed = task->speed + kind->thrust;
    ScaleXyz(&task->velocity, &task->direction, task->speed);
  }
  if (kind->orientation_mode != 0) {
    // Without a positive speed, pitch and yaw stay as last set.
    if (task->speed > 0.0f) {
      const F32 hx = task->direction->x, hz = task->direction->z;
      const F32 h = Sqrt(hx * hx + hz * hz);
      task->rotation->x = FloatArcTangent2(task->direction->y, h);
      task->rotation->y = FloatArcTangent2(task->direction->x, task->direction->z);
    }
    SpinParticleAngle(task, 2);
  } else {
    for (i32 axis = 0; axis < 3; ++axis) SpinParticleAngle(task, axis);
  }
  const ParticleKeyHandler handler = WordsOf(task)->key_handler;
  if (handler)
    handler(task, descriptor, (descriptor.As<u8>() + 0x10).As<ParticleKeyBlock>(), frame);
  ScaleByTaskFactor(task);
  // The link is read only when the flag is set, so the spawn target of other particles need not be
  // a link record. Until the release the lifetime is kept from staying below 2; afterwards it is
  // no longer topped up.
  if ((descriptor->play_flags & kHoldsByLink) && link->released == 0) {
    if (task->lifetime < kHeldLifetime) task->lifetime = kHeldLifetime;
  }
}

void SelectParticleModel::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, i32 frame) {
  const i32 first = descriptor->first_model;
  const i32 count = descriptor->model_count;
  i32 index = first;
  // With first model 10 and count 3, frame 7 shows 10 + 1 = 11 when looping and otherwise holds
  // the last, 12. A count of 0 or 1 gives the first model and keeps a zero divisor from Rem.
  if (count >= 2) {
    if (descriptor->play_flags & kLoops) {
      index = first + Rem(frame, count);
    } else {
      index = frame < count ? first + frame : first + count - 1;
    }
  }
  task->model = &modelTable[index];
}

void SpinParticleAngle::Body(Ptr<TaskRecord> task, i32 axis) {
  const Ptr<F32> angle = &task->rotation->x + axis;
  *angle = *angle + WordsOf(task)->spin[axis];
  HoldAngleInInterval(angle, ParticleSpinWrap);
}

}  // namespace lifted
