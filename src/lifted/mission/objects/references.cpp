// What the mission script sets up for an entity: the object it aims at, what it is attached to,
// a percentage and its own box. And a key track's value at a frame.
#include "lifted/kit/vu0.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

// The sides of a parent entity on which a child rides, by their attachment entries.
constexpr i32 kFirstSideEntry = 13;
constexpr i32 kSecondSideEntry = 14;
constexpr u16 kAttachedExclusion = 0x5000;
constexpr u16 kAttachedFlag = 0x200;

}  // namespace

// The entity keeps its offset from the object as well.
void SetEntityTargetObject::Body(i32 entity_index, i32 kind, i32 index) {
  const Ptr<EntityRecord> entity = GetMissionEntity(entity_index);
  const Ptr<ObjectRecord> object = ResolveObjectRef(kind, index);
  if (!entity || !object) return;
  entity->heading_source = object;
  // One VU0 subtraction of x, y and z; w stays the entity's own.
  using namespace vu0;
  Load(vf16, entity->object.Load()->position);
  Load(vf17, object->position);
  vf16.xyz = vf16 - vf17;
  Store(entity->reference_point, vf16);
}

// The child follows the parent's attachment entry from now on; an entry of 24 or more leaves it
// nothing to follow.
Ptr<EntityRecord> AttachEntityToParentEntry::Body(Ptr<EntityRecord> parent, i32 child_index,
                                                  i32 entry) {
  const Ptr<EntityRecord> child = GetMissionEntity(child_index);
  if (!child) return nullptr;
  child->motion_routine = nullptr;
  child->frame_callback = UpdateAttachedModelMatrix;
  const i32 parent_index = parent->index;
  child->attach_matrix = GetEntityEffectSlot(parent_index, entry).As<Matrix4>();
  const Ptr<ObjectRecord> object = child->object;
  const Ptr<ObjectRecord> parent_object = MissionEntities.Load()[parent_index]->object;
  object->unk8E = object->unk8E | kAttachedExclusion;
  object->flags = object->flags | kAttachedFlag;
  child->heading_source = parent_object;
  return child;
}

// The parent's side slot is written also when there is no child.
Ptr<ObjectRecord> AttachEntityToParentSide::Body(Ptr<EntityRecord> parent, i32 child_index,
                                                 i32 first_side) {
  if (first_side != 0) {
    const Ptr<EntityRecord> child = AttachEntityToParentEntry(parent, child_index, kFirstSideEntry);
    parent->linked_parts[0] = child;
    if (!child) return nullptr;
    const Ptr<ObjectRecord> object = child->object;
    object->angles->x = FirstSideTiltX;
    object->angles->y = FirstSideTiltY;
    return object;
  }
  const Ptr<EntityRecord> child = AttachEntityToParentEntry(parent, child_index, kSecondSideEntry);
  parent->linked_parts[1] = child;
  if (!child) return nullptr;
  const Ptr<ObjectRecord> object = child->object;
  object->angles->y = SecondSideTilt;
  object->angles->x = SecondSideTilt;
  return object;
}

// A part index beyond the object's parts, or below the first, stores nothing.
Ptr<void> SetEntityAttachPart::Body(Ptr<EntityRecord> entity, i32 kind, i32 index, i32 part) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(kind, index);
  if (!entity || !object) return object;
  if (part >= object->part_count || part < 0) return nullptr;
  const Ptr<Matrix4> matrix = object->parts.Load()[part].As<Matrix4>(0x40);
  entity->attach_matrix = matrix;
  return matrix;
}

// 1 for a value within 0 to 100, 0 below, -1 above; without an entity only whether it is not
// above.
i32 SetEntityPercentByte::Body(Ptr<EntityRecord> entity, i32 value) {
  if (!entity) return value < 101 ? 1 : 0;
  if (value < 0) {
    entity->assigned_target_percent = 0;
    return 0;
  }
  if (value > 100) {
    entity->assigned_target_percent = 100;
    return -1;
  }
  entity->assigned_target_percent = static_cast<u8>(value);
  return 1;
}

void SetEntityOwnBox::Body(Ptr<EntityRecord> entity, F32 x1, F32 z1, F32 x2, F32 z2) {
  if (!entity) return;
  F32 low_x = x1, high_x = x2, low_z = z1, high_z = z2;
  if (low_x > high_x) low_x = x2, high_x = x1;
  if (low_z > high_z) low_z = z2, high_z = z1;
  entity->area_min_z = low_z;
  entity->area_max_x = high_x;
  entity->area_max_z = high_z;
  entity->area_min_x = low_x;
}

// The search goes on from the hint, or from the first key when the frame lies before it. Past the
// last key's start the last key's point is the value.
void EvaluateKeyTrack::Body(Ptr<Vec4> result, Ptr<KeyTrack> track, i32 frame, i32 hint) {
  const Ptr<TrackKey> keys = track->keys;
  i32 i = hint;
  if (frame < keys[i]->start) i = 0;
  while (i < track->count - 1 && !(frame < keys[i + 1]->start)) ++i;
  const Ptr<TrackKey> key = keys + i;
  if (i + 1 >= track->count) {
    HermiteBlend(result, key->point, key->point, key->start_tangent, key->end_tangent, 1.0f);
    return;
  }
  const Ptr<TrackKey> next = keys + (i + 1);
  const F32 t = ToFloat(frame - key->start) / ToFloat(key->length);
  HermiteBlend(result, key->point, next->point, key->start_tangent, next->end_tangent, t);
}

}  // namespace lifted
