// The flying kind's think routine, and the score and steering routines of the entries of its
// action lists: toward the target, at an offset bearing, and away from an obstacle ahead.
#include "lifted/collision/queries/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The three actions that the flying kind chooses among.
GLOBAL(0x44EBA0, FlightActions, ActionEntry[3]);

namespace {

constexpr i32 kFlightActions = 3;
constexpr u32 kSituationBytes = 192;

constexpr u16 kMoveAhead = 0x10;
constexpr u16 kTurnPositive = 0x20;
constexpr u16 kTurnNegative = 0x80;
constexpr u16 kDescend = 0x100;
constexpr u16 kClimb = 0x200;

constexpr F32 kTargetHeightBand = 20.0f;
constexpr F32 kAnchorHeightBand = 10.0f;

// Probes run only on frame counts divisible by 5, such as 0, 5 and 10.
constexpr u32 kProbeInterval = 5;
constexpr F32 kProbeLength = 800.0f;

// Bits are only added, so a turn and a climb or descent can stand in the same word.
void Request(Ptr<EntityRecord> entity, u16 bit) { entity->requests = entity->requests | bit; }

// Two rays along the object's -z, one each side of it by its radius, and the point a ray reached.
struct ObstacleProbe : Record {
  // The four ray points must stay first and contiguous, because ScoreObstacleProbe transforms them
  // as one Matrix4; `reached` lies beyond those 0x40 bytes.
  SIZE(0x50);
  FIELD(0x00, right_start, Vec4);
  FIELD(0x10, right_end, Vec4);
  FIELD(0x20, left_start, Vec4);
  FIELD(0x30, left_end, Vec4);
  FIELD(0x40, reached, Vec4);
};

// With w at 1 the point also takes the matrix's translation, not just its rotation.
void SetPoint(Ptr<Vec4> point, F32 x, F32 z) {
  point->x = x;
  point->y = 0.0f;
  point->z = z;
  point->w = 1.0f;
}

// The distance to where the ray was stopped, or its whole length.
F32 ProbeRay(Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4> reached, bool& hit) {
  // A miss counts as 800, so a side that was hit closer than that compares as the nearer one.
  hit = CastSegment(start, end, reached) != 0;
  return hit ? Distance3(start, reached) : kProbeLength;
}

}  // namespace

u32 FlightThink::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<u8[kSituationBytes]> block;
  const Ptr<EntitySituation> situation = Ptr<u8>(&block[0]).As<EntitySituation>();
  // The situation has to be filled first, since the four calls after it all take it.
  BuildEntitySituation(entity, situation, entity->chosen_target);
  ChooseObjectAction(entity, FlightActions, kFlightActions, situation);
  SelectEntityWeapon(entity, object->spawn_parameters, situation);
  RequestObjectFire(entity, object, situation);
  RequestVerticalMove(entity, object, situation);
  // The word is read again after those calls, so the bits they set are kept, and moving ahead is
  // asked for whichever action was chosen.
  const u16 requests = static_cast<u16>(entity->requests | kMoveAhead);
  entity->requests = requests;
  return requests;
}

F32 ScoreTargetDistance::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  // The ratio is not clamped: 300 across with a limit of 600 gives 0.5, and 900 gives 1.5.
  return situation->distance_across / entity->range_limit;
}

void SteerTowardTarget::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> target = situation->target;
  const Ptr<ObjectRecord> own = entity->object;
  // Without a target nothing is requested, neither a turn nor a height change.
  if (!target) return;
  const F32 bearing = situation->yaw_error;
  // A bearing between the two bounds, or equal to one, asks for no turn.
  if (bearing > SteerBearingUpper) {
    Request(entity, kTurnPositive);
  } else if (SteerBearingLower > bearing) {
    Request(entity, kTurnNegative);
  }
  const F32 height = target->position->y - situation->height_above_target;
  const F32 y = own->position->y;
  // The band lies wholly below `height`: with 70, a y of 75 descends, 50 to 70 asks for nothing,
  // and 45 climbs.
  if (y > height) {
    Request(entity, kDescend);
  } else if (y < height - kTargetHeightBand) {
    Request(entity, kClimb);
  }
}

F32 ScoreTargetBearing::Body(Ptr<EntityRecord>, Ptr<EntitySituation> situation) {
  const F32 bearing = situation->yaw_error;
  // The score grows with the size of the bearing, and each side has its own divisor.
  if (bearing >= 0.0f) return bearing / BearingScoreRight;
  return -bearing / BearingScoreLeft;
}

void SteerOffsetBearing::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> own = entity->object;
  const F32 bearing = situation->yaw_error;
  // The shift makes the steering settle with the target off to one side instead of dead ahead.
  // With offsets of 0.5, a bearing of 0.7 becomes 0.2 and -0.7 becomes -0.2; exactly 0 takes the
  // second branch.
  const F32 shifted = bearing > 0.0f ? bearing - OffsetBearingRight : bearing + OffsetBearingLeft;
  if (shifted > OffsetBearingUpper) {
    Request(entity, kTurnPositive);
  } else if (shifted < OffsetBearingLower) {
    Request(entity, kTurnNegative);
  }
  // Height is held around the entity's reference point, not the target: with an anchor of 50, a y
  // from 40 to 60 asks for nothing.
  const F32 anchor = entity->reference_point->y;
  const F32 y = own->position->y;
  if (y > anchor + kAnchorHeightBand) {
    Request(entity, kDescend);
  } else if (y < anchor - kAnchorHeightBand) {
    Request(entity, kClimb);
  }
}

// Between probes the score is 0 and the side of the last probe stays.
F32 ScoreObstacleProbe::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  const Ptr<ObjectRecord> object = entity->object;
  if (BattleFrameCounter % kProbeInterval != 0) return 0.0f;
  Local<ObstacleProbe> probe;
  const F32 radius = object->radius;
  SetPoint(probe->right_start, radius, 0.0f);
  SetPoint(probe->right_end, radius, -kProbeLength);
  SetPoint(probe->left_start, -radius, 0.0f);
  SetPoint(probe->left_end, -radius, -kProbeLength);
  // The four points serve as the rows of a matrix, so one multiplication, written over its own
  // input, carries them all through the object's matrix.
  const Ptr<Matrix4> points = probe.As<Matrix4>();
  MatrixMultiply(points, object->matrix, points);
  bool right_hit = false, left_hit = false;
  // Both rays share `reached`, so the right distance must be taken before the left ray is cast.
  const F32 right = ProbeRay(probe->right_start, probe->right_end, probe->reached, right_hit);
  const F32 left = ProbeRay(probe->left_start, probe->left_end, probe->reached, left_hit);
  if (!right_hit && !left_hit) {
    // Clearing the side stops SteerAwayFromObstacle from turning on an older probe's result.
    entity->action_scratch_a = 0;
    return 0.0f;
  }
  F32 nearest;
  // 1 means the left is nearer, ties included. A left hit at 300 with a right miss compares 300
  // with 800 and stores 1.
  if (left <= right) {
    entity->action_scratch_a = 1;
    nearest = left;
  } else {
    entity->action_scratch_a = static_cast<u16>(-1);
    nearest = right;
  }
  return 1.0f - nearest * ObstacleScorePerUnit;
}

void SteerAwayFromObstacle::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  // The field is unsigned and holds -1 as 0xFFFF; without the cast to i16 the comparison with -1
  // would never match.
  const i16 side = static_cast<i16>(entity->action_scratch_a.Load());
  if (side == -1) {
    Request(entity, kTurnPositive);
  } else if (side == 1) {
    Request(entity, kTurnNegative);
  }
}

}  // namespace lifted
