// A mission entity's object between the ceiling and the floor that four probes find: it falls by
// its vertical speed, lands on the floor or steps down onto it, is held under the ceiling, and
// takes gravity after. Heights grow toward smaller y: the object's top is its y less its height.
#include "lifted/collision/queries/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

GLOBAL(0x4D7750, ProbeRadiusInset, F32);
GLOBAL(0x4D7754, NoCeilingLimit, F32);
GLOBAL(0x4D7758, CeilingClearance, F32);
GLOBAL(0x4D775C, ObjectFloorProbeHeight, F32);
GLOBAL(0x4D7760, MeshFloorProbeHeight, F32);
GLOBAL(0x4D7764, FitClearance, F32);
GLOBAL(0x4D7768, LandingLift, F32);
GLOBAL(0x4D776C, NoFloorHeight, F32);
GLOBAL(0x4D95B8, DamagingGroundHit, DamageRecord);

namespace {

constexpr u64 kNoGravity = u64{1} << 54;
constexpr u64 kLandingState = u64{3} << 56;  // 0 in the air
constexpr u64 kLanded = u64{1} << 56;
constexpr u64 kLandedHard = u64{2} << 56;  // above half a unit a frame
constexpr u64 kFloorClearsAirMark = u64{1} << 58;
constexpr u64 kNoProbes = u64{1} << 59;
constexpr u64 kGroundProbe = u64{1} << 60;
constexpr u64 kPinned = u64{1} << 37;  // of the second flag word
constexpr u16 kAirMark = 0x0080;
constexpr u8 kDamagingGround = 5;

bool ProbesOff(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  return (object->flags & ObjectRecord::kSwitchedOff) != 0 || (entity->flag_bits & kNoProbes) != 0;
}

// Of two contacts found, the one the rule prefers; of one, that one; of none, null.
Ptr<Vec4> Choose(Ptr<ObjectRecord> first_found, Ptr<Vec4> first, Ptr<ObjectRecord> second_found,
                 Ptr<Vec4> second, bool first_wins) {
  if (first_found && second_found) return first_wins ? first : second;
  if (first_found) return first;
  if (second_found) return second;
  return nullptr;
}

// The lowest height that the object's top may reach.
F32 CeilingLimit(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<Vec4> query, F32 height,
                 F32 radius) {
  Local<Vec4> mesh;
  Local<Vec4> hit;
  if (ProbesOff(entity, object)) return NoCeilingLimit;
  const Ptr<ObjectRecord> by_mesh = ProbeCeilingOnAreaObjects(object, query, mesh, height, radius);
  const Ptr<ObjectRecord> by_hit = FindHitObjectAtB(object, query, hit, height, radius);
  const bool hit_lower = by_hit && by_mesh && hit->y > mesh->y;
  const Ptr<Vec4> contact = Choose(by_hit, hit, by_mesh, mesh, hit_lower);
  return contact ? contact->y + CeilingClearance : NoCeilingLimit;
}

// A damaging ground hurts the entity in every frame in which the object is below it.
void ProbeGround(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 height) {
  const F32 ground = FindGroundHeight(object, object->position, -height);
  if (object->contact_ground_type == kDamagingGround && object->position->y > ground) {
    ApplyObjectHit(entity, &DamagingGroundHit, &AimFrameUp, object->position, 0, 0);
  }
  entity->ground_height = ground;
}

void SetAirMark(Ptr<ObjectRecord> object) {
  object->flags = static_cast<u16>(object->flags | kAirMark);
}

void ClearLandingState(Ptr<EntityRecord> entity) {
  entity->flag_bits = entity->flag_bits & ~kLandingState;
}

// Lands the object on the floor, or lets it fall toward it. An object that does not fit between
// the ceiling and the floor goes back to where the frame began, keeping its landing state.
void MeetFloor(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 floor, F32 limit,
               F32 height) {
  entity->level_height = floor;
  if (height + FitClearance >= floor - limit) {
    MoveQuad(object->position, entity->tick_position);
  } else {
    const F32 speed = entity->velocity->y;
    if (limit > speed + (object->position->y - height)) {
      object->position->y = limit + height;
      if (entity->velocity->y < 0.0f) entity->velocity->y = 0.0f;
    }
    const F32 v = entity->velocity->y;
    const F32 step = v < 0.0f ? F32(0.0f) : object->spawn_parameters.Load()->step_height;
    ClearLandingState(entity);
    const F32 gap = floor - object->position->y;
    if (step >= gap || v >= gap) {
      object->position->y = floor - LandingLift;
      entity->flag_bits = entity->flag_bits | (v > 0.5f ? kLandedHard : kLanded);
      entity->velocity->y = 0.0f;
    } else {
      object->position->y = object->position->y + v;
    }
  }
  if ((entity->flag_bits & kFloorClearsAirMark) != 0) {
    object->flags = static_cast<u16>(object->flags & ~kAirMark);
  } else {
    SetAirMark(object);
  }
}

}  // namespace

void StepEntityVerticalMotion::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<Vec4> ceiling_query;
  Local<Vec4> floor_query;
  Local<Vec4> by_hit;
  Local<Vec4> by_mesh;
  const F32 radius = object->radius - ProbeRadiusInset;
  const F32 height = object->height;
  VectorCopy(ceiling_query, object->position);
  ceiling_query->y = ceiling_query->y - height * 0.25f;
  const F32 limit = CeilingLimit(entity, object, ceiling_query, height, radius);
  if ((entity->flag_bits & kGroundProbe) != 0) ProbeGround(entity, object, height);

  VectorCopy(floor_query, object->position);
  floor_query->y = floor_query->y - height * 0.25f;
  Ptr<Vec4> floor = nullptr;
  if (!ProbesOff(entity, object)) {
    const Ptr<ObjectRecord> hit_found =
        FindHitObjectAt(object, floor_query, by_hit, ObjectFloorProbeHeight, radius);
    const Ptr<ObjectRecord> mesh_found =
        CollideWithAreaObjects(object, floor_query, by_mesh, MeshFloorProbeHeight, radius);
    const bool hit_higher = hit_found && mesh_found && by_hit->y <= by_mesh->y;
    floor = Choose(hit_found, by_hit, mesh_found, by_mesh, hit_higher);
  }
  if (!floor) {
    entity->level_height = NoFloorHeight;
    ClearLandingState(entity);
    SetAirMark(object);
    object->position->y = object->position->y + entity->velocity->y;
  } else {
    MeetFloor(entity, object, floor->y, limit, height);
  }

  if ((entity->flag_bits & kNoGravity) == 0) {
    entity->velocity->y = entity->velocity->y + entity->vertical_pull;
    if (entity->velocity->y > entity->unk138) entity->velocity->y = entity->unk138;
  }
  if ((entity->more_flag_bits & kPinned) != 0) {
    entity->velocity->y = 0.0f;
    object->position->y = entity->reference_point->y;
  }
}

}  // namespace lifted
