// Keeping an entity inside the mission's area, its own box and the range of its anchor.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"

namespace lifted {

namespace {

// The region codes: each bit an edge that the point lies beyond.
enum Region : i32 {
  kInside = 0,
  kBelowX = 1,
  kAboveX = 2,
  kBelowZ = 4,
  kAboveZ = 8,
  kLastRegion = kAboveZ | kAboveX,
};

// Where ScoreMissionAreaEdge goes on for each edge or corner.
enum AreaEdgeCase : u32 {
  kCaseBelowX = 0x17A624,
  kCaseAboveX = 0x17A644,
  kCaseBelowZ = 0x17A664,
  kCaseAboveZ = 0x17A694,
  kCaseBelowXBelowZ = 0x17A6C4,
  kCaseBelowXAboveZ = 0x17A6F8,
  kCaseAboveXBelowZ = 0x17A72C,
  kCaseAboveXAboveZ = 0x17A760,
  kCaseNone = 0x17A794,
};

// Each edge ramps from the inner box's side (0) to the outer bounds' (2).
F32 BelowX(Ptr<MissionHeader> mission, F32 x) {
  const F32 outer = mission->bounds_min->x;
  const F32 middle = (mission->area_boxes[0]->lower->x + outer) * 0.5f;
  const F32 f = LinearFalloff(x, middle, middle - mission->bounds_min->x);
  return f + f;
}

F32 AboveX(Ptr<MissionHeader> mission, F32 x) {
  const F32 middle = (mission->area_boxes[0]->upper->x + mission->bounds_max->x) * 0.5f;
  const F32 f = RisingRamp(x, middle, middle - mission->area_boxes[0]->upper->x);
  return f + f;
}

F32 BelowZ(Ptr<MissionHeader> mission, F32 z) {
  const F32 outer = mission->bounds_min->z;
  const F32 middle = (mission->area_boxes[0]->lower->z + outer) * 0.5f;
  const F32 f = LinearFalloff(z, middle, middle - mission->bounds_min->z);
  return f + f;
}

F32 AboveZ(Ptr<MissionHeader> mission, F32 z) {
  const F32 middle = (mission->area_boxes[0]->upper->z + mission->bounds_max->z) * 0.5f;
  const F32 f = RisingRamp(z, middle, middle - mission->area_boxes[0]->upper->z);
  return f + f;
}

}  // namespace

// A point on an edge is inside.
i32 PointRegionCode::Body(Ptr<Vec4> point, F32 min_x, F32 max_x, F32 min_z, F32 max_z) {
  i32 code = kInside;
  const F32 x = point->x;
  if (x < min_x) code += kBelowX;
  if (x > max_x) code += kAboveX;
  const F32 z = point->z;
  if (z < min_z) code += kBelowZ;
  if (z > max_z) code += kAboveZ;
  return code;
}

i32 PointRegionCodeInBox::Body(Ptr<Vec4> point, Ptr<AreaBox> box) {
  return PointRegionCode(point, box->lower->x, box->upper->x, box->lower->z, box->upper->z);
}

// 0 inside the inner box, rising to 2 at the outer bounds; a corner follows the axis on which the
// object lies farther out, z on a tie.
F32 ScoreMissionAreaEdge::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> object = entity->object;
  const Ptr<MissionHeader> mission = CurrentMission;
  const i32 code = PointRegionCodeInBox(object->position, mission->area_boxes[0]);
  if (code == kInside || code > kLastRegion) return 0.0f;
  const u32 word = AreaEdgeCases[code - 1];
  const F32 x = object->position->x, z = object->position->z;
  const Ptr<AreaBox> inner = mission->area_boxes[0];
  switch (word) {
    case kCaseBelowX: return BelowX(mission, x);
    case kCaseAboveX: return AboveX(mission, x);
    case kCaseBelowZ: return BelowZ(mission, z);
    case kCaseAboveZ: return AboveZ(mission, z);
    case kCaseBelowXBelowZ:
      if (inner->lower->z - z < inner->lower->x - x) return BelowX(mission, x);
      return BelowZ(mission, z);
    case kCaseBelowXAboveZ:
      if (z - inner->upper->z < inner->lower->x - x) return BelowX(mission, x);
      return AboveZ(mission, z);
    case kCaseAboveXBelowZ:
      if (inner->lower->z - z < x - inner->upper->x) return AboveX(mission, x);
      return BelowZ(mission, z);
    case kCaseAboveXAboveZ:
      if (z - inner->upper->z < x - inner->upper->x) return AboveX(mission, x);
      return AboveZ(mission, z);
    case kCaseNone: return 0.0f;
    default: return Self.JumpTo(word, entity, situation);
  }
}

// Toward the middle of the inner box.
void StepReturnToMissionArea::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  const Ptr<AreaBox> inner = CurrentMission.Load()->area_boxes[0];
  Local<Vec4> middle;
  middle->x = (inner->upper->x + inner->lower->x) * 0.5f;
  middle->y = (inner->upper->y + inner->lower->y) * 0.5f;
  middle->z = (inner->upper->z + inner->lower->z) * 0.5f;
  TurnTowardPointXZ(entity, middle, 10.0f);
  StepRequestMode(entity, situation);
}

F32 ScoreOutsideOwnBox::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  const i32 code = PointRegionCode(entity->object.Load()->position, entity->area_min_x,
                                   entity->area_max_x, entity->area_min_z, entity->area_max_z);
  if (code != kInside) return 2.0f;
  return 0.0f;
}

void StepReturnToOwnBox::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  Local<Vec4> middle;
  middle->x = (entity->area_max_x + entity->area_min_x) * 0.5f;
  middle->z = (entity->area_max_z + entity->area_min_z) * 0.5f;
  TurnTowardPointXZ(entity, middle, 10.0f);
  StepRequestMode(entity, situation);
}

// 0 up to three quarters of the range, rising to 1 at the range and held there.
F32 ScoreAnchorDistance::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const F32 range = entity->range_limit;
  const F32 quarter = range * 0.25f;
  const F32 beyond = situation->anchor_distance - (range - quarter);
  if (beyond < 0.0f) return 0.0f;
  const F32 score = beyond / quarter;
  if (score > 1.0f) return 1.0f;
  return score;
}

}  // namespace lifted
