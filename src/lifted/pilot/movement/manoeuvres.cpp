// Two behaviours: back to the centre of the mission's area, and round the target's flank at the
// weapon's engagement distance.
#include "lifted/library/math/routines.h"
#include "lifted/machine/specification/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/records/mission.h"

namespace lifted {
namespace {

constexpr u32 kUseLowHeightScale = 1;
constexpr i32 kSideFrames = 120;
constexpr i32 kStallSlack = 10;  // frames without progress beyond the hands' release delay

}  // namespace

void MoveToAreaCentre::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  TrackAimPoint();
  const Ptr<AreaBox> box = &CurrentMission->area_boxes[0];
  Local<Vec4> centre;
  centre->x = (box->upper->x + box->lower->x) * 0.5f;
  centre->y = (box->upper->y + box->lower->y) * 0.5f;
  centre->z = (box->upper->z + box->lower->z) * 0.5f;
  MoveTowardPoint(centre);
  ChooseMovementMode(entry, kUseLowHeightScale);
}

// The side follows which side of the target's facing the machine is on; a behaviour that has
// stopped making progress turns to the other side for 120 frames.
void FlankTarget::Body(Ptr<PilotBehaviourEntry> entry, Ptr<FlankParameters> parameters) {
  const F32 bearing = CurrentPilot->own_bearing;
  TrackAimPoint();
  const u8 phase = entry->run_phase;
  if (phase == 0) {
    parameters->countdown = kSideFrames;
    entry->run_phase = 1;
  } else if (phase != 1) {
    return;
  }
  const i32 left = parameters->countdown - 1;
  parameters->countdown = left;
  if (left < 0) {
    parameters->countdown = 0;
    const Ptr<AiPilotRecord> p = CurrentPilot;
    if (i32(p->sequencers[0]->release_delay) + kStallSlack < p->stalled_frames) {
      parameters->countdown = kSideFrames;
      parameters->side = -parameters->side.Load();
    } else {
      parameters->side = bearing >= 0.0f ? F32(-1.0f) : F32(1.0f);
    }
  }
  const Ptr<TargetHistoryEntry> seen = CurrentPilot->history_read;
  const F32 heading = WrapAngle(seen->yaw, parameters->side * FlankTurn);
  Local<Vec4> point;
  const F32 sine = FloatSine(heading);
  const Ptr<TargetHistoryEntry> target = CurrentPilot->history_read;
  point->x = target->position->x + sine * CurrentPilot->engagement_distance;
  point->y = target->position->y.Load();
  const F32 cosine = FloatCosine(heading);
  point->z = CurrentPilot->history_read->position->z + cosine * CurrentPilot->engagement_distance;
  MoveTowardPoint(point);
  ChooseMovementMode(entry, 0);
}

}  // namespace lifted

namespace lifted {
namespace {

// Within a window that may be narrower on one side than the other.
bool InWindow(F32 angle, F32 positive, F32 negative) {
  if (angle >= 0.0f) return angle < positive;
  return -angle < negative;
}

}  // namespace

void HalfReachAheadAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  SteerTowardAimOffset(AheadTurnOffset);
  const Ptr<TargetHistoryEntry> seen = CurrentPilot->history_read;
  const F32 yaw = seen->yaw;
  Local<Vec4> point;
  point->x = seen->position->x + 0.5f * (FloatSine(yaw) * CurrentPilot->own_range);
  point->y = seen->position->y.Load();
  point->z = seen->position->z + 0.5f * (FloatCosine(yaw) * CurrentPilot->own_range);
  MoveTowardPoint(point);
  const Ptr<AiPilotRecord> p = CurrentPilot;
  // In front of the target's nose and within its reach: step aside.
  if (p->target_distance < p->target_range) {
    const F32 bearing = p->own_bearing;
    if (InWindow(bearing, NoseWindow, NoseWindowNegative) &&
        InWindow(p->own_elevation, AimWindow, AimWindowNegative)) {
      const u32 pad = p->pad & ~u32(kButtonL1 | kButtonR1);
      p->pad = pad | (bearing >= 0.0f ? u32(kButtonL1) : u32(kButtonR1));
    }
  }
  ChooseMovementMode(entry, 0);
}

void MoveToTargetAction::Body(Ptr<PilotBehaviourEntry>, Ptr<u8>) {
  const Ptr<TargetHistoryEntry> seen = CurrentPilot->history_read;
  Local<Vec4> point;
  point->x = seen->position->x.Load();
  point->y = seen->position->y.Load();
  point->z = seen->position->z.Load();
  point->w = TargetPointTemplate->w.Load();
  MoveTowardPoint(point);
}

}  // namespace lifted

namespace lifted {

// Turns and pitches toward the target, and nothing else.
void AimOnlyAction::Body(Ptr<PilotBehaviourEntry>, Ptr<u8>) { TrackAimPoint(); }

// Straight at the target as it is now; within its reach, while it holds a lock, stepping aside.
void ChargeAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  CurrentPilot->frame_flags |= u64{1};
  TrackAimPoint();
  MoveTowardPoint(CurrentPilotTarget->position);
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (p->target_distance < p->target_range && CurrentPilotTarget->locked_target) {
    const u32 pad = p->pad & ~u32(kButtonL1 | kButtonR1);
    p->pad = pad | (p->own_bearing >= 0.0f ? u32(kButtonL1) : u32(kButtonR1));
  }
  ChooseMovementMode(entry, 0);
}

}  // namespace lifted
