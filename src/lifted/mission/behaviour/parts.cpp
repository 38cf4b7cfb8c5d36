// Aiming the parts of an entity's model at its target, apart from the body's animation, and
// handing them back; and the entities' own sounds.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kRejoinBlend = 30;
constexpr F32 kAimDivisor = 0.25f;

i32 LeftInV0() { return static_cast<i32>(RunningContext().Word(reg::v0)); }

Ptr<ModelPart> PartOf(Ptr<ObjectRecord> object, i32 index) { return object->parts.Load() + index; }

// Each part listens to channel 0 and its own again, and its channel restarts the reference part's
// animation at that part's frame.
void ReleaseParts(Ptr<ObjectRecord> object, Ptr<PartAimEntry> list, i32 count) {
  for (i32 i = 0; i < count; ++i) {
    const Ptr<PartAimEntry> entry = list + i;
    SetPartAnimationMask(object, entry->part, 1 << entry->channel | 1);
    const Ptr<ModelPart> part = PartOf(object, entry->part);
    part->animation_locked = 0;
    part->channel_animation = ModelPart::kNoAnimation;
    const Ptr<ModelPart> reference = PartOf(object, entry->reference_part);
    const u8 loop = reference->channel_loop;
    const u8 animation = reference->channel_animation;
    const u16 frame = reference->channel_frame;
    PlayAnimationMaskedFrom(object, 1 << entry->channel, animation, frame, kRejoinBlend, loop);
  }
}

}  // namespace

// Mode 0 releases the listed parts; any other aims them all at one point, blending the aim in over
// the list's ramp length. A new target restarts the ramp without starting the parts anew. The
// result is what the last call left in v0, which no caller reads.
i32 AnimateEntityParts::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<void> parts,
                             i32 count, i32 mode) {
  const Ptr<PartAimEntry> list = parts.As<PartAimEntry>();
  if (!list) return LeftInV0();
  if (mode == 0) {
    if (entity->aiming == 0) return LeftInV0();
    entity->aiming = 0;
    if (count != 0) ReleaseParts(object, list, count);
    return LeftInV0();
  }

  i32 starting = 0;
  if (entity->aiming != 1) {
    entity->aiming = 1;
    entity->aim_ramp = 0;
    starting = 1;
  }
  if (entity->aimed_target != entity->locked_target) {
    entity->aimed_target = entity->locked_target;
    entity->aim_ramp = 0;
  }
  const u8 length = list->ramp_length;
  F32 ratio = 1.0f;
  if (length != 0 && entity->aim_ramp < length) {
    const u8 ramp = static_cast<u8>(entity->aim_ramp + 1);
    entity->aim_ramp = ramp;
    ratio = ToFloat(ramp) / ToFloat(length);
  }

  Local<Vec4> point;
  const Ptr<ObjectRecord> target = entity->locked_target;
  if (target) {
    GetObjectCenter(point, target);
  } else {
    GetObjectCenter(point, object);
    using namespace vu0;
    Load(vf16, point);
    Load(vf17, entity->aim_direction);
    MoveIn(vf18, UntargetedAimReach.Load());
    vf17.xyz = vf17 * vf18.x;
    vf16.xyz = vf16 + vf17;
    Store(point, vf16);
  }
  for (i32 i = 0; i < count; ++i) AimEntityPart(entity, object, list + i, point, starting, ratio);
  return LeftInV0();
}

// On the first aim the part leaves channel 0. The solver's angles are blended with the old ones
// by the ratio, and the part's nodes are rebuilt under the reference part.
void AimEntityPart::Body(Ptr<EntityRecord>, Ptr<ObjectRecord> object, Ptr<PartAimEntry> entry,
                         Ptr<Vec4> point, i32 starting, F32 ratio) {
  const Ptr<ModelPart> part = PartOf(object, entry->part);
  const Ptr<ModelPart> reference = PartOf(object, entry->reference_part);
  if (starting != 0) {
    SetPartAnimationMask(object, entry->part, 1 << entry->channel);
    part->animation_locked = 1;
    part->blend_step = 0;
    part->blend_length = kRejoinBlend;
    part->channel_animation = ModelPart::kNoAnimation;
  }
  Local<Vec4> old_angles;
  VectorCopy(old_angles, part->angles);
  Local<F32[4]> limits;
  limits[0] = -entry->first_limit;
  limits[1] = entry->first_limit;
  limits[2] = -entry->second_limit;
  limits[3] = entry->second_limit;
  // The reference part's up axis is the solver's up reference.
  AimNodeAtPoint(part, reference->node_matrix, reference->node_matrix->rows[1], point, limits,
                 kAimDivisor, entry->tilt);
  for (i32 axis = 0; axis < 3; ++axis) {
    const F32 old_angle = old_angles->lanes[axis];
    const F32 change = (part->angles->lanes[axis] - old_angle) * ratio;
    part->angles->lanes[axis] = old_angle + change;
  }
  UpdateNodeTree(part, reference->node_matrix);
}

i32 PlayObjectSoundA::Body(Ptr<EntityRecord>, Ptr<ObjectRecord> object) {
  return PlaySoundSpec(&EntitySoundA, object->position, 0, 1.0f);
}

i32 PlayObjectSoundB::Body(Ptr<EntityRecord>, Ptr<ObjectRecord> object) {
  return PlaySoundSpec(&EntitySoundB, object->position, 0, 1.0f);
}

// Started only while the entity holds no sound; the slot it gets is kept.
i32 StartObjectSoundOnce::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  if (entity->held_sound < kNoSoundSlot) return 1;
  const i32 slot = PlaySoundSpec(&EntityHeldSound, object->position, 1, 1.0f);
  entity->held_sound = static_cast<u8>(slot);
  return slot;
}

// The list's count is taken as at least one entry in the game; a count below 1 runs none here,
// where the game's loop would run on through memory for some four billion entries.
void RunEntityPartAimList::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                Ptr<PartAimListEntry> list, i32 count, i32 aim) {
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    if (aim != 0) {
      AimEntityPartAtTarget(entity, object, list + i);
    } else {
      ReleaseEntityPartAim(entity, object, list + i);
    }
  }
}

// On the first aim the part leaves its channel; the aim then blends in over 30 calls, and a change
// of the entity's target starts the blend again.
void AimEntityPartAtTarget::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                 Ptr<PartAimListEntry> entry) {
  const Ptr<i8> active = entry->active;
  if (*active != 1) {
    *active = 1;
    *entry->ramp.Load() = 0;
    SetPartAnimationMask(object, entry->part, 1 << entry->channel);
    const Ptr<ModelPart> part = PartOf(object, entry->part);
    part->animation_locked = 1;
    part->blend_step = 0;
    part->blend_length = kRejoinBlend;
    part->channel_animation = ModelPart::kNoAnimation;
  }
  const Ptr<Ptr<ObjectRecord>> last_target = entry->last_target;
  if (last_target && *last_target != entity->locked_target) {
    *last_target = entity->locked_target;
    *entry->ramp.Load() = 0;
  }
  const Ptr<i8> ramp = entry->ramp;
  const i8 count = *ramp;
  F32 share = ToFloat(count) / 30.0f;
  if (share > 1.0f) {
    share = 1.0f;
  } else {
    *ramp = static_cast<i8>(count + 1);
  }

  Local<Vec4[3]> work;  // the aim point, the old angles, the scaled direction
  const Ptr<Vec4> point = work[0], old_angles = work[1], reach = work[2];
  const Ptr<ObjectRecord> target = entity->locked_target;
  if (target) {
    GetObjectPointAtHeight(point, target, 0.75f);
  } else {
    GetObjectCenter(point, object);
    using namespace vu0;
    Load(vf16, entity->aim_direction);
    MoveIn(vf31, UntargetedListAimReach.Load());
    vf16.xyz = vf16 * vf31.x;
    Store(reach, vf16);
    Load(vf16, point);
    Load(vf17, reach);
    vf16.xyz = vf16 + vf17;
    Store(point, vf16);
  }
  VectorCopy(old_angles, PartOf(object, entry->part)->angles);
  const Ptr<ModelPart> reference = PartOf(object, entry->reference_part);
  AimNodeAtPoint(PartOf(object, entry->part), reference->node_matrix,
                 reference->node_matrix->rows[1], point, ListAimLimits, kAimDivisor, entry->tilt);
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> angle = &PartOf(object, entry->part)->angles->lanes[axis];
    const F32 old_angle = old_angles->lanes[axis];
    *angle = old_angle + share * (*angle - old_angle);
  }
  UpdateNodeTree(PartOf(object, entry->part), PartOf(object, entry->reference_part)->node_matrix);
}

// The part rejoins its channel, which plays the reference part's animation from its frame.
i32 ReleaseEntityPartAim::Body(Ptr<EntityRecord>, Ptr<ObjectRecord> object,
                               Ptr<PartAimListEntry> entry) {
  const Ptr<i8> active = entry->active;
  if (*active == 0) return 0;
  *active = 0;
  SetPartAnimationMask(object, entry->part, 1 << entry->channel | 1);
  const Ptr<ModelPart> part = PartOf(object, entry->part);
  part->animation_locked = 0;
  part->channel_animation = ModelPart::kNoAnimation;
  const Ptr<ModelPart> reference = PartOf(object, entry->reference_part);
  const u8 loop = reference->channel_loop;
  const u8 animation = reference->channel_animation;
  const u16 frame = reference->channel_frame;
  return PlayAnimationMaskedFrom(object, 1 << entry->channel, animation, frame, 60, loop);
}

// The inner keys of the track of the model's last part: the sound starts whenever the part's frame
// is one of them. The first and last keys never sound.
i32 PlaySoundAtAnimationKeys::Body(Ptr<ObjectRecord> object, Ptr<SoundSpec> sound) {
  if (!object) return LeftInV0();
  const i32 last = object->part_count - 1;
  const Ptr<ModelPart> part = object->parts.Load() + last;
  const u8 animation = part->channel_animation;
  const u16 frame = part->channel_frame;
  const Ptr<AnimationTrack> track = object->animation.Load()->track_table[animation].Load() + last;
  for (i32 i = 1; i < track->key_count - 1; ++i) {
    LoopHead();
    if (track->keys.Load()[i]->frame == frame) {
      const u32 volume = sound->volume | u32{sound->unk03} << 16;
      PlaySoundEffectAt(sound->id, static_cast<i32>(volume), object->position, sound->unk04);
    }
  }
  return 0;
}

}  // namespace lifted

namespace lifted {

// The entity holds no sound afterwards, whether or not it held one.
void StopEntitySound::Body(Ptr<EntityRecord> entity) {
  StopSoundSlot(entity->held_sound, 0);
  entity->held_sound = kNoSoundSlot;
}

// At an offset turned by the object's matrix, with the y angle turned half round, aimed at the
// entity's target; nothing for an entity that is dying or dead.
Ptr<void> SpawnEffectAtEntityOffset::Body(Ptr<EntityRecord> entity, Ptr<Vec4> offset,
                                          Ptr<Vec4> angles, i32 index) {
  const Ptr<ObjectRecord> object = entity->object;
  const u8 dying = entity->life_flags & (EntityRecord::kDying | EntityRecord::kDead);
  if (dying != 0) return Ptr<void>(dying);
  offset->w = 0.0f;
  MatrixApply(offset, object->matrix, offset);
  Local<Vec4[2]> work;  // the position, the angles
  const Ptr<Vec4> position = work[0], turned = work[1];
  VectorAdd(position, object->position, offset);
  VectorCopy(turned, angles);
  turned->y = OppositeAngle(turned->y);
  const Ptr<ObjectRecord> target = entity->chosen_target;
  const i16 id = *Ptr<u32>(&OffsetEffectIds[index]).As<i16>();
  return SpawnEffect(id, 1, static_cast<i8>(entity->index.Load()), nullptr, position, turned,
                     nullptr, nullptr, static_cast<i32>(target.address));
}

}  // namespace lifted
