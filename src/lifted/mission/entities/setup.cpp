// The entities at a mission's start: the table made current, the route found, every entity
// initialised against its object and only then each put into its first state.
#include "lifted/collision/queries/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Two missions score their targets by distance alone and keep the current one less.
constexpr i32 kDistanceOnlyMission = 101;
constexpr i32 kOtherDistanceOnlyMission = 105;

constexpr i32 kRouteRecords = 128;
constexpr u32 kRecordBlocks = 8;  // of 64 bytes: the whole record
// EntityTypeStateTable has 128 rows, so 127 is the last type that may index it.
constexpr i32 kHighestType = 127;
constexpr i32 kMostHitPoints = 0xFFFF;
// GetEntityReserveFraction in table.cpp divides by units times its own copy of this number; the
// two must agree, or a fresh entity no longer reads as 1.0.
constexpr i32 kReservePerUnit = 8;
constexpr u16 kFirstActionCalls = 20;
constexpr u8 kFullChance = 100;
constexpr u8 kUnk8CValue = 8;

constexpr u16 kSideBits = 0x7;
constexpr u16 kFirstSide = 0x1;
constexpr u16 kSecondSide = 0x2;
constexpr u16 kStepsWhileHidden = 0x0200;
constexpr u16 kSwitchedOff = 0x0002;
constexpr u16 kUnk0080 = 0x0080;

constexpr EntityRoutine kStepEntityVerticalMotion{0x1763F0};
constexpr Fn<void(Ptr<ObjectRecord>)> kAnimateAllParts{0x175E40};
constexpr Fn<void(Ptr<ObjectRecord>)> kUpdateChildNodeMatrix{0x175E48};

constexpr F32 kGroundTestDrop = 3.0f;
constexpr u16 kNoArea = 0xFF;
constexpr u8 kNoAnimation = 0xFF;
constexpr u8 kPartBlendCurve = 2;

// Rewrites the whole doubleword, which also holds the hit points, so those set earlier survive a
// later call.
void Set(Ptr<EntityRecord> entity, u64 bit) { entity->flag_bits = entity->flag_bits | bit; }

// Every part back to the start of no animation, on channel 0.
void ResetParts(Ptr<ObjectRecord> object) {
  for (i32 k = 0; k < object->part_count; ++k) {
    LoopHead();
    const Ptr<ModelPart> part = object->parts.Load() + k;
    part->animation_locked = 0;
    part->channel_animation = kNoAnimation;
    part->key_index = 0;
    part->channel_mask = 1;
    part->channel_frame = 0;
    part->blend_curve = kPartBlendCurve;
    part->left_out = 0;
  }
}

}  // namespace

void SetUpMissionEntities::Body(i32 count, Ptr<EntityRecord> entities, Ptr<ObjectRecord> objects) {
  const i32 mission = MissionNumber;
  const Ptr<EntityRecord> table = MissionEntities;
  // The last row itself, not one past it: with 3 entities it is row 2.
  LastEntity = table + (count - 1);
  RemovedEntityCount = 0;
  EntityCount = count;
  if (mission == kDistanceOnlyMission || mission == kOtherDistanceOnlyMission) {
    SetTargetScoreWeights.From(0x17EB90, 0.0f, 0.0f, 1.0f, 0.75f);
  } else {
    SetTargetScoreWeights.From(0x17EBB4, 1.0f, 1.0f, 1.0f, 0.5f);
  }
  FindMissionWaypoints();
  EntityObjects = objects;
  EntityTable = entities;
  // Leaves only after the globals and the route are set, so a mission without entities still has
  // its waypoints.
  if (count <= 0) return;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = objects + i;
    // The null start makes each entity stand at the position of its placement.
    InitMissionEntity(i, entities + i, object, object->spawn_parameters->entity_type, nullptr);
    InitEntityEffectPoints(i, object);
  }
  // Only now, with every entity ready, do the first states run.
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<EntityRecord> entity = entities + i;
    // InitMissionEntity cleared the life flags, so an entity found dead here was marked since
    // then, perhaps while an earlier row ran its start state.
    if ((entity->life_flags & EntityRecord::kDead) != 0) continue;
    SwitchObjectState(entity, EntityTypeStateTable[entity->type]->start);
  }
}

// The first unbroken run of waypoints among the mission's route records.
void FindMissionWaypoints::Body() {
  const Ptr<MissionHeader> mission = CurrentMission;
  i32 k = 0;
  // The bound is tested first, so record 128 is never read.
  while (k < kRouteRecords && mission->route[k]->kind != WaypointRecord::kWaypoint) {
    LoopHead();
    ++k;
  }
  if (k == kRouteRecords) {
    Waypoints = nullptr;
    WaypointCount = 0;
    return;
  }
  // With waypoints at records 5, 6, 7 and 9, the run starts at 5 and the count ends at 3; record 9
  // lies past the gap and is left out.
  Waypoints = &mission->route[k];
  WaypointCount = 1;
  for (i32 j = k + 1; j < kRouteRecords && mission->route[j]->kind == WaypointRecord::kWaypoint;
       ++j) {
    LoopHead();
    WaypointCount = WaypointCount + 1;
  }
}

// Not checked against the run.
i32 GetWaypointIndex::Body(Ptr<WaypointRecord> waypoint) {
  // A waypoint record takes 64 bytes, hence the shift: 128 bytes past the first one is index 2.
  return static_cast<i32>(waypoint.address - Waypoints.Load().address) >> 6;
}

// Over the mission's count of entities, not the table's.
i32 CountFlaggedLiveEntities::Body() {
  const i32 count = CurrentMission.Load()->entity_count;
  const Ptr<EntityRecord> table = MissionEntities;
  i32 counted = 0;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<EntityRecord> entity = table + i;
    // The object is read without a null test, so each row counted over must have been through
    // InitMissionEntity.
    if ((entity->object.Load()->flags & kObjectFinished) != 0) continue;
    if ((entity->flag_bits & kTargetChosen) == 0) continue;
    // Life is judged by hit points, not by the dead flag; MarkEntityDead zeroes them too, so its
    // entities drop out.
    if (entity->hit_points != 0) ++counted;
  }
  return counted;
}

// Builds a record from nothing, for the mission's start and for rebuilds alike. Whatever must
// outlive a rebuild has to be saved and put back by the caller, as ResetMissionEntity does with
// the route goal and the assigned target. The first state is not entered here: callers that want
// it call SwitchObjectState afterwards.
void InitMissionEntity::Body(i32 index, Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                             i32 type, Ptr<Vec4> start) {
  FillBlocks64(entity, kRecordBlocks);
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  // Must come before FindInitialGroundObject, which probes with this radius.
  object->radius = spawn->radius_factor * object->scale->x;
  const Ptr<ObjectInfoRecord> placement = object->info;
  object->entity = entity;
  object->height = spawn->height_factor * object->scale->y;
  object->shadow_plane_y = object->shadow_plane_y + placement->shadow_plane_offset;
  FindInitialGroundObject(object, index);
  // An object that already has one of the three low bits keeps its value. Otherwise the spawn
  // parameters decide: sides of 1 stay 1, while 0 becomes 2.
  if ((object->unk8E & kSideBits) == 0) {
    const u16 sides = spawn->sides;
    object->unk8E = sides;
    if ((sides & kFirstSide) == 0) object->unk8E = static_cast<u16>(sides + kSecondSide);
  }
  const u16 options = spawn->options;
  // The options only add flags; a missing option does not clear a flag the object already carries.
  if ((options & SpawnParameters::kStepsWhileHidden) != 0) {
    object->flags = object->flags | kStepsWhileHidden;
  }
  if ((options & SpawnParameters::kSwitchedOff) != 0) object->flags = object->flags | kSwitchedOff;
  ResetParts(object);
  for (i32 channel = 0; channel < 8; ++channel) object->channel_animations[channel] = kNoAnimation;
  object->unk107 = 1;
  object->unk106 = 1;

  entity->active = 1;
  // Type 127 is kept and 128 becomes 0, so a type too high falls back to the first row of the
  // state table.
  entity->type = static_cast<u16>(type < kHighestType + 1 ? type : 0);
  entity->index = static_cast<u8>(index);
  entity->object = object;
  entity->life_flags = 0;
  // Both slots need the explicit "none" value, because ResetMissionEntity hands held_sound to
  // StopSoundSlot without testing it.
  entity->held_sound = kNoSoundSlot;
  entity->second_sound = kNoSoundSlot;
  entity->vertical_pull = BasePull;
  entity->unk138 = BaseUnk138;
  const F32 scale = spawn->pull_scale;
  // The scale is a change relative to the base: 0.5 gives one and a half times the pull, -0.25
  // three quarters of it, and 0 leaves the base as set above.
  if (!(scale == 0.0f)) {
    entity->vertical_pull = BasePull * (scale + 1.0f);
    entity->unk138 = BaseUnk138 * (scale + 1.0f);
  }
  // The polarity differs: bits 54 and 58 are set when their option is absent, the others when it
  // is present. Options of 0 therefore still give bits 54 and 58.
  if ((options & SpawnParameters::kUnk0040) == 0) Set(entity, kFlagBit54);
  if ((options & SpawnParameters::kUnk0200) != 0) Set(entity, kFlagBit61);
  if ((options & SpawnParameters::kUnk0400) == 0) Set(entity, kFlagBit58);
  if ((options & SpawnParameters::kStunProof) != 0) Set(entity, kStunProofBit);
  if ((options & SpawnParameters::kFlinchProof) != 0) Set(entity, kFlinchProofBit);
  Set(entity, kStateEnabled | kAttackFlag);
  entity->state_handler = nullptr;
  entity->animation_routine = kAnimateAllParts;
  entity->motion_routine = kStepEntityVerticalMotion;
  entity->frame_callback = kUpdateChildNodeMatrix;

  // A given start replaces only the position; rotation and scale still come from the placement.
  VectorCopy(object->position, start ? Ptr<void>(start) : Ptr<void>(placement->position));
  VectorCopy(object->angles, placement->rotation);
  VectorCopy(object->scale, placement->scale);
  object->scale->w = 0.0f;
  // Both copies take the position just written, so they have to follow it.
  VectorCopy(entity->reference_point, entity->object.Load()->position);
  MoveQuad(entity->tick_position, entity->object.Load()->position);
  entity->velocity->w = 0.0f;
  entity->velocity->x = 0.0f;
  entity->velocity->y = 0.0f;
  entity->velocity->z = 0.0f;
  const F32 yaw = object->angles->y + InitialYawOffset;
  entity->yaw = yaw;
  // The yaw exceeds the offset just when the object's own angle is positive. If the offset were 3
  // and the wrap 6, an angle of 1 would give 4 and then -2, while -1 would give 2 and stay.
  if (InitialYawOffset < yaw) entity->yaw = yaw - InitialYawWrap;
  const Ptr<MissionHeader> mission = CurrentMission;
  // The entity's own copy of the mission's bounds, without the height. IsEntityOutsideArea reads
  // the mission's bounds instead, so changing these does not affect it.
  entity->area_max_x = mission->bounds_max->x;
  entity->area_max_z = mission->bounds_max->z;
  entity->area_min_x = mission->bounds_min->x;
  entity->area_min_z = mission->bounds_min->z;
  entity->range_limit = spawn->range_limit;
  const i32 most = spawn->most_hit_points;
  // Clamped before the narrowing to 16 bits: 70000 becomes 65535, where a bare cast would leave
  // 4464.
  entity->hit_points = static_cast<u16>(most > kMostHitPoints - 1 ? kMostHitPoints : most);
  entity->reserve = static_cast<i16>(spawn->reserve_units * kReservePerUnit);
  entity->unk8C = (options & SpawnParameters::kUnk2000) != 0 ? 0 : kUnk8CValue;
  entity->action_duration = kFirstActionCalls;
  SetAnimationAllParts(object, 0, 1);
  // Dropped before the first call below, so an entity with this option never runs the default
  // motion routine here.
  if ((options & SpawnParameters::kNoPerFrameRoutine) != 0) entity->motion_routine = nullptr;
  const EntityRoutine per_frame = entity->motion_routine;
  // The motion routine runs once during set-up, which is why position, velocity and pull are
  // filled in first. Without a routine, bit 58 decides the object's 0x0080 flag instead: set
  // clears it, clear sets it.
  if (per_frame) {
    per_frame(entity, entity->object);
  } else if ((entity->flag_bits & kFlagBit58) != 0) {
    object->flags = object->flags & ~kUnk0080;
  } else {
    object->flags = object->flags | kUnk0080;
  }
  const Fn<void(Ptr<ObjectRecord>)> flagged = entity->animation_routine;
  if (flagged) flagged(entity->object);
  entity->assigned_target_percent = kFullChance;
  Set(entity, kFlagBit60);
  entity->blocked_shots = spawn->most_blocked_shots;
}

// An object that finds no ground under itself is reported, waits for a button, and then stands
// on the first object of the first pool.
i32 FindInitialGroundObject::Body(Ptr<ObjectRecord> object, i32 index) {
  Local<Vec4> probe, corrected;
  VectorCopy(probe, object->position);
  // Only the copy is lowered: an object at height 10 is probed at 7 and stays at 10 itself.
  probe->y = probe->y - kGroundTestDrop;
  CollideWithObjectList(object, probe, corrected, GroundTestHeight, object->radius);
  // The outcome is read from the object's ground pointer; the corrected position serves only the
  // message.
  if (!object->ground) {
    const F64 x = FloatToDouble(probe->x);
    const F64 y = FloatToDouble(probe->y);
    const F64 z = FloatToDouble(probe->z);
    const F64 radius = FloatToDouble(object->radius);
    const F64 cx = FloatToDouble(corrected->x);
    const F64 cy = FloatToDouble(corrected->y);
    const F64 cz = FloatToDouble(corrected->z);
    WaitForPromptButton(&GroundMissingText[0], {index, x, y, z, radius, cx, cy, cz});
    object->ground = ObjectPools[0];
  }
  object->last_visible_area = kNoArea;
  // The same value comes back whether or not ground was found, so it tells a caller nothing about
  // the test; InitMissionEntity ignores it.
  return kNoArea;
}

}  // namespace lifted
