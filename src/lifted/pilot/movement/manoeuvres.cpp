// The behaviours that move the machine: back to the centre of the mission's area, round the
// target's flank, ahead of it, about it, aside at random, or straight at it.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/movement/windows.h"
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

// The third movement weight is softened by the side angle only while the movement is chosen.
void InterceptAheadAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  TrackAimPoint();
  const Ptr<TargetHistoryEntry> seen = CurrentPilot->history_read;
  const F32 yaw = seen->yaw;
  Local<Vec4> point;
  point->x = seen->position->x + FloatSine(yaw) * CurrentPilot->engagement_distance;
  point->y = seen->position->y.Load();
  point->z = seen->position->z + FloatCosine(yaw) * CurrentPilot->engagement_distance;
  MoveTowardPoint(point);
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F32 side = p->own_bearing;
  if (p->target_range > p->target_distance) {
    if (InWindow(side, InterceptSideLimit, InterceptSideLimitNegative) &&
        InWindow(p->own_elevation, InterceptElevationLimit, InterceptElevationLimitNegative)) {
      const u32 pad = p->pad & ~u32(kButtonL1 | kButtonR1);
      p->pad = pad | (side >= 0.0f ? u32(kButtonL1) : u32(kButtonR1));
    }
  }
  const F32 weight = entry->traits[2];
  entry->traits[2] =
      weight * LinearFalloff(side, InterceptThirdWeightCentre, InterceptThirdWeightWidth);
  ChooseMovementMode(entry, 0);
  entry->traits[2] = weight;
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

namespace {

constexpr u32 kMovementButtons = kButtonUp | kButtonDown | kButtonL1 | kButtonR1;
constexpr i32 kNewStrafeOdds = 60;
constexpr F32 kOrbitSlack = 1.0f;
constexpr u16 kStateWithdrawing = 8;
constexpr u16 kStateActing = 5;
constexpr i32 kOrbitHoldFrames = 20;

}  // namespace

// Near enough to the target: the behaviour asks for the frame's request. One frame in sixty the
// movement is decided anew (backing off, or to the side away from the usual one); else last
// frame's is kept.
void RandomStrafeAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<u8>) {
  TrackAimPoint();
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (p->engagement_distance >= p->target_distance) p->frame_flags |= u64{1};
  const i32 drawn = RandomNext();
  if (drawn % kNewStrafeOdds != 0) {
    const Ptr<AiPilotRecord> q = CurrentPilot;
    q->pad = (q->pad & ~kMovementButtons) | (q->previous_pad & kMovementButtons);
  } else {
    const Ptr<AiPilotRecord> q = CurrentPilot;
    if (q->engagement_distance > q->target_ground_distance) {
      q->pad |= kButtonDown;
    } else {
      q->pad |= q->own_bearing < 0.0f ? u32(kButtonL1) : u32(kButtonR1);
    }
  }
  ChooseMovementMode(entry, 1);
}

// Keeps the engagement distance and circles the target, pulsing the special action: held from the
// start until the machine acts, then for 19 frames more, let go for one, and again.
void OrbitAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<OrbitWork> work) {
  if (entry->run_phase == 0) {
    work->press_frames = 0;
    work->side = CurrentPilot->target_bearing > 0.0f ? F32(-1.0f) : F32(1.0f);
    entry->run_phase = entry->run_phase + 1;
  }
  TrackAimPoint();
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F32 distance = p->engagement_distance;
  const F32 ground = p->target_ground_distance;
  if (ground > distance + kOrbitSlack) {
    p->pad |= kButtonUp;
  } else if (distance - kOrbitSlack > ground) {
    p->pad |= kButtonDown;
  }
  p->pad |= p->own_bearing < 0.0f ? u32(kButtonR1) : u32(kButtonL1);
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if (m->state == kStateWithdrawing) return;
  const i32 left = work->press_frames;
  if (left != 0) {
    work->press_frames = left - 1;
    if (left - 1 > 0) p->pad |= kButtonCross;
  } else {
    p->pad |= kButtonCross;
    if (m->state == kStateActing) work->press_frames = kOrbitHoldFrames;
  }
}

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
