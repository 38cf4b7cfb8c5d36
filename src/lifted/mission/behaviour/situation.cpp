// What an entity's driver knows of the entity and its target for a frame, and the vertical move
// request that ends the frame's decisions.
#include "lifted/collision/queries/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"

namespace lifted {

namespace {

constexpr u32 kSituationBlocks = 2;  // of 64 bytes, filled with the pattern first

// The builder's steps, with its own constants. `centres` is where the two centres go: the sight
// test uses the same place afterwards.
void BuildSituation(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation,
                    Ptr<ObjectRecord> target, Ptr<SituationAngles> angles, Ptr<Vec4> centres) {
  FillBlocks64(situation, kSituationBlocks);
  situation->target = target;
  const Ptr<ObjectRecord> own = entity->object;
  situation->anchor_distance = DistanceXZ(own->position, entity->reference_point);
  situation->band_distance = own->spawn_parameters.Load()->band_distance;
  situation->band_width = own->spawn_parameters.Load()->band_width;
  situation->forced_weapon = static_cast<u8>(own->spawn_parameters.Load()->forced_weapon);
  const Ptr<SpawnParameters> parameters = own->spawn_parameters;
  situation->height_above_target = parameters->height_above_target;
  const u32 word = parameters->unk1BC;
  situation->mode_weights[0] = 1.0f;
  situation->unk80 = word;
  situation->mode_weights[1] = parameters->unk1B4;
  const F32 third = parameters->unk1B8;
  situation->mode_weights[3] = F32::FromBits(0);
  situation->mode_weights[2] = third;
  if (!target) return;

  const Ptr<Vec4> target_centre = centres, own_centre = centres + 1;
  GetObjectCenter(target_centre, target);
  GetObjectCenter(own_centre, own);
  {
    using namespace vu0;
    Load(vf16, target_centre);
    Load(vf17, own_centre);
    vf16.xyz = vf16 - vf17;
    Store(situation->offset, vf16);
  }
  const Ptr<Vec4> d = situation->offset;
  const F32 across = Sqrt(d->x * d->x + d->z * d->z);
  const F32 dx = d->x, dy = d->y, dz = d->z;
  const F32 distance = Sqrt((dy * dy + dx * dx) + dz * dz);
  situation->distance_across = across;
  situation->distance = distance;
  situation->yaw = FloatArcTangent2(d->x, d->z);
  const F32 pitch = FloatArcTangent2(-d->y, situation->distance_across);
  const Ptr<EntityRecord> driver = target->entity;
  situation->pitch = pitch;

  // How the target aims: its own entity's pitch, a machine's, or its yaw turned.
  F32 target_pitch;
  if (driver) {
    target_pitch = driver->aim_pitch;
  } else if (const Ptr<MachineRecord> machine = target->owner_machine; machine) {
    target_pitch = machine->aim->x;
  } else {
    target_pitch = target->angles->y + angles->turn;
    if (target_pitch > angles->turn) target_pitch = target_pitch - angles->turn_back;
  }

  const F32 pitch_error = WrapAngleDifference(situation->pitch, entity->aim_pitch);
  const Ptr<void> parent = entity->heading_source;
  situation->pitch_error = pitch_error;
  F32 facing = entity->yaw;
  if (parent) {
    const Ptr<Vec4> parent_z = parent.As<Vec4>(0x60);
    facing = FloatArcTangent2(parent_z->x, parent_z->z) + entity->yaw;
  }
  situation->yaw_error = WrapAngleDifference(situation->yaw, facing);

  F32 toward = situation->yaw;
  toward = toward > 0.0f ? toward - angles->toward_down : toward + angles->toward_up;
  F32 faced = target->angles->y;
  faced = faced > 0.0f ? faced - angles->target_down : faced + angles->target_up;
  situation->offset_angle = WrapAngleDifference(toward, faced);
  situation->pitch_against_target = WrapAngleDifference(-situation->pitch, target_pitch);
  situation->present = 1;
  MoveQuad(situation->target_position, target->position);
  situation->target_yaw = target->angles->y;
}

}  // namespace

void BuildEntitySituation::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation,
                                Ptr<ObjectRecord> target) {
  Local<Vec4[2]> centres;
  BuildSituation(entity, situation, target, &SituationConstants, centres);
}

// The same, and a target counts as present only while the line between the two objects, each
// point three quarters of its object's height above its base, is clear.
i32 BuildEntitySituationWithSight::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation,
                                        Ptr<ObjectRecord> target) {
  Local<Vec4[3]> work;  // the centres, then the ends of the sight line and the sweep's area
  BuildSituation(entity, situation, target, &SightedSituationConstants, work);
  if (!situation->target) return static_cast<i32>(RunningContext().Word(reg::v0));
  const Ptr<ObjectRecord> own = entity->object;
  const Ptr<Vec4> from = work[0], to = work[1];
  MoveQuad(from, own->position);
  MoveQuad(to, target->position);
  const F32 target_rise = 0.75f * target->height;
  const F32 own_rise = 0.75f * own->height;
  to->y = to->y - target_rise;
  from->y = from->y - own_rise;
  const i32 clear = CastSegment(from, to, work[2]) == 0 ? 1 : 0;
  situation->present = static_cast<u32>(clear);
  return clear;
}

// The action's per-frame routine runs; then an entity of class 4 asks to climb or sink toward
// its height above the target, scaled by a drawn factor of 0.5 up to 1.5.
void RequestVerticalMove::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                               Ptr<EntitySituation> situation) {
  constexpr u8 kHoveringClass = 4;
  constexpr u16 kSink = 0x2000;
  constexpr u16 kClimb = 0x4000;
  const Ptr<ActionEntry> action = entity->action_row;
  if (!action) return;
  const ActionRoutine step = action->step;
  if (step) step(entity, situation);
  if (object->spawn_parameters.Load()->entity_class != kHoveringClass) return;
  const Ptr<ObjectRecord> target = situation->target;
  if (!target) return;
  const F32 wanted = target->position->y - situation->height_above_target;
  const F32 difference = wanted - object->position->y;
  const i32 drawn = RandomNext();
  const F32 factor = ToFloat(drawn & 0xFFFF) / VerticalRandomDivisor + 0.5f;
  const F32 scaled = difference * factor;
  if (scaled > 2.0f) {
    entity->requests |= kSink;
  } else if (-2.0f > scaled) {
    entity->requests |= kClimb;
  }
}

}  // namespace lifted
