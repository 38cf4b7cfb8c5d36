// A machine's move of one frame: across the ground against the world and the other machines, then
// fitted between ceiling and floor, then up or down, falling or landing. The y axis points down.

#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/machine.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u16 kDashState = 16;
constexpr u16 kLaunchState = 13;
constexpr u16 kFallState = 8;
constexpr u16 kSlotState = 14;  // Leaves its weapon slot when it starts to fall.
constexpr u16 kAirborne = 0x0001;
constexpr u16 kLanded = 0x0180;
constexpr u8 kStandsOnMachine = 11;
constexpr u8 kLandsLightly = 1;
constexpr u8 kLandsStanding = 3;

// The routine's guest frame: the vectors that the queries read and write.
struct MotionFrame : Record {
  SIZE(0x1A0);
  FIELD(0x00, zero_step, Vec4);
  FIELD(0x10, step, Vec4);
  FIELD(0x20, velocity, Vec4);  // The velocity and the second velocity, at the start.
  FIELD(0x30, start, Vec4);
  FIELD(0x40, query, Vec4);
  FIELD(0x50, drop_start, Vec4);
  FIELD(0x60, candidate, Vec4);
  FIELD(0x70, drop_result, Vec4);
  FIELD(0x80, end, Vec4);
  FIELD(0x90, ceiling, Vec4);  // Only its y is used.
  FIELD(0xB0, moved, Vec4);
};

void SetVector(Ptr<Vec4> to, F32 x, F32 y, F32 z) { to->Set(x, y, z, 1.0f); }

// The console's square root is never anything but a number for a sum of squares; the library's
// is the fallback all the same.
F32 HorizontalLength(Ptr<Vec4> v) {
  const F32 sum = v->x * v->x + v->z * v->z;
  const F32 root = Sqrt(sum);
  if (root == root) return root;
  return FloatSquareRoot(sum);
}

// The four phases share the frame and what the first hands on: whether the second may fall back
// to the start, and the object that the machine was pushed out of.
class MotionStep {
 public:
  explicit MotionStep(Ptr<MachineRecord> machine) : machine_(machine) {}

  void Run() {
    MoveAcross();
    if (!Fit()) {
      PutBack();
      return;
    }
    MoveUpOrDown();
  }

 private:
  void MoveAcross();
  bool Fit();
  void BumpAndStandOnBlocker(Ptr<Vec4> probe);
  void PutBack();
  void MoveUpOrDown();
  void Fall();
  void Land();

  Ptr<MachineRecord> machine_;
  Local<MotionFrame> frame_;
  bool may_fall_back_ = true;
  Ptr<ObjectRecord> blocker_ = nullptr;
  F32 floor_ = 0.0f;
};

void MotionStep::MoveAcross() {
  MemoryFill(&frame_->zero_step, 0, 16);
  frame_->zero_step->w = 1.0f;
  VectorCopy(&frame_->start, &machine_->position);
  VectorCopy(&frame_->velocity, &machine_->velocity);
  VectorAdd(&frame_->velocity, &frame_->velocity, &machine_->extra_velocity);
  const F32 lift = MoveQueryLift;
  const F32 radius = machine_->radius;
  const F32 height = machine_->height - lift;
  const Ptr<Vec4> query = &frame_->query;
  const Ptr<Vec4> step = &frame_->step;
  const Ptr<Vec4> candidate = &frame_->candidate;
  SetVector(query, machine_->position->x, machine_->position->y - lift, machine_->position->z);
  SetVector(step, frame_->velocity->x, 0.0f, frame_->velocity->z);
  // The area query writes nothing for an object in no area; the move then goes unhindered.
  SetVector(candidate, query->x + step->x, query->y, query->z + step->z);
  const Ptr<ObjectRecord> met_area =
      MoveCylinderAgainstAreaObjects(machine_->object, query, step, candidate, radius, height);
  VectorSubtract(step, candidate, query);
  blocker_ =
      FindHitObjectPushOutForPlayer(machine_->player, query, step, candidate, radius, height);
  bool hindered = static_cast<bool>(met_area);
  if (blocker_) {
    hindered = true;
    // Pushed out of the other machine into the world: the machine stays where it was.
    if (MoveCylinderAgainstAreaObjects(machine_->object, candidate, &frame_->zero_step, candidate,
                                       radius, height)) {
      VectorCopy(candidate, &frame_->start);
      may_fall_back_ = false;
    }
  }
  if (!hindered) return;
  VectorSubtract(&frame_->moved, candidate, query);
  const F32 moved = HorizontalLength(&frame_->moved);
  const F32 wanted = HorizontalLength(&frame_->velocity);
  const F32 lost = wanted - moved;
  if (!(lost > 0.0f)) return;
  DampHorizontalVelocity(machine_, lost * LostDistanceBraking);
  if (machine_->state == kDashState) {
    const F32 speed = CurrentMachine->spec->dash_speed;
    if (lost >= speed + speed) CancelMachineAction(machine_);
  }
}

// At most two passes: the candidate place, then the start.
bool MotionStep::Fit() {
  const F32 height = machine_->height;
  const Ptr<Vec4> candidate = &frame_->candidate;
  const Ptr<Vec4> query = &frame_->query;
  const Ptr<Vec4> ceiling = &frame_->ceiling;
  candidate->y = machine_->position->y;
  for (i32 pass = 0;;) {
    LoopHead(0x145088);
    SetVector(query, candidate->x, candidate->y, candidate->z);
    machine_->carried_y_offset = ResolveMovePosition(ceiling, machine_, query);
    SetVector(query, candidate->x, candidate->y - machine_->support_probe_lift, candidate->z);
    if (may_fall_back_) {
      machine_->support_y = ProbeStandingSurface(machine_, query, 0.0f);
    } else {
      BumpAndStandOnBlocker(query);
    }
    const F32 ground = ProbeGroundHeight(machine_, candidate, -height);
    machine_->ground_y = ground;
    F32 floor = machine_->support_y;
    if (floor > ground && ground > candidate->y - FitAllowance) {
      if (TestMachineKindGate(machine_) != 0 && !(machine_->ground_y - ceiling->y < height)) {
        floor = machine_->ground_y;
      }
    }
    floor_ = floor;
    const F32 feet = (candidate->y - (height + -4.5f)) - FitAllowance;
    if (!(feet > floor) && !(floor - ceiling->y < height)) return true;
    // Phase 1 has already put the candidate back at the start.
    if (!may_fall_back_) return true;
    VectorCopy(candidate, &frame_->start);
    if (++pass >= 2) return false;
  }
}

// Both tests take in the ends of the blocker's span.
void MotionStep::BumpAndStandOnBlocker(Ptr<Vec4> probe) {
  const F32 height = machine_->height;
  const Ptr<Vec4> candidate = &frame_->candidate;
  const F32 top = candidate->y - height;
  const F32 bottom = blocker_->position->y;
  const F32 span = blocker_->height;
  if (!(frame_->velocity->y > 0.0f) && !(top < bottom - span) && !(top > bottom)) {
    machine_->carried_y_offset = height;
    machine_->velocity->y = 0.0f;
    frame_->velocity->y = 0.0f;
    frame_->ceiling->y = candidate->y - height;
  }
  machine_->support_y = ProbeStandingSurface(machine_, probe, 0.0f);
  if (!(frame_->velocity->y < 0.0f) && !(candidate->y < bottom - span) &&
      !(candidate->y > bottom)) {
    machine_->support_y = frame_->start->y;
    machine_->object->ground_type = kStandsOnMachine;
    machine_->velocity->y = 0.0f;
    frame_->velocity->y = 0.0f;
  }
}

void MotionStep::PutBack() {
  const F32 y = machine_->position->y;
  machine_->support_y = y + NoFitStandingDrop;
  machine_->ground_y = y + NoFitGroundDrop;
  machine_->velocity->x = 0.0f;
  machine_->velocity->z = 0.0f;
  VectorCopy(&machine_->position, &machine_->previous_position);
}

void MotionStep::MoveUpOrDown() {
  const F32 height = machine_->height;
  const Ptr<Vec4> candidate = &frame_->candidate;
  const Ptr<Vec4> end = &frame_->end;
  const F32 vertical = frame_->velocity->y;
  const F32 lift = DropQueryLift;
  if (vertical > 1.0f && floor_ > (machine_->position->y - lift) + vertical) {
    SetVector(&frame_->drop_start, candidate->x, machine_->position->y - lift, candidate->z);
    SetVector(&frame_->step, 0.0f, vertical, 0.0f);
    if (MoveCylinderAgainstAreaObjects(machine_->object, &frame_->drop_start, &frame_->step,
                                       &frame_->drop_result, machine_->radius, height)) {
      SetVector(candidate, frame_->drop_result->x, machine_->position->y - lift,
                frame_->drop_result->z);
    }
  }
  SetVector(end, candidate->x, candidate->y + vertical, candidate->z);
  if (frame_->ceiling->y > end->y - height) {
    end->y = frame_->ceiling->y + height;
    if (machine_->velocity->y < 0.0f) machine_->velocity->y = 0.0f;
  }
  const F32 above = end->y - floor_;
  if (above < -3.0f) {
    Fall();
    return;
  }
  if (end->y > floor_) end->y = floor_;
  if (!(vertical < 0.0f) && !(above < 0.0f)) {
    end->y = floor_;
    Land();
  } else if (!(machine_->state_flags & kAirborne) && above > -1.0f) {
    end->y = floor_;
    Land();
  } else {
    VectorCopy(&machine_->position, end);
  }
}

void MotionStep::Fall() {
  VectorCopy(&machine_->position, &frame_->end);
  if (machine_->state_flags & kAirborne) return;
  if (machine_->state == kSlotState) LeaveWeaponSlot(machine_, machine_->weapon_slot);
  SetMachineState(machine_, kFallState);
  machine_->velocity->y = 0.5f * HorizontalLength(&frame_->velocity);
}

void MotionStep::Land() {
  VectorCopy(&machine_->position, &frame_->end);
  const u16 state = machine_->state;
  if (state == kDashState) {
    SetEvent4ForKind0(machine_);
    machine_->velocity->y = 0.0f;
    return;
  }
  if (state == kLaunchState || state == kFallState) {
    const u8 kind = machine_->spec->movement_class;
    if (kind == kLandsLightly) {
      LandMachine(machine_);
    } else if (kind == kLandsStanding) {
      EnterMachineState0(machine_);
    } else if (machine_->velocity->y > CurrentMachine->spec->hard_landing_speed) {
      LandMachineHard(machine_);
    } else {
      LandMachine(machine_);
    }
    machine_->action_events |= kLanded;
    ResumeWeaponSlot(machine_);
  }
  StartLandingScript(machine_);
  machine_->velocity->y = 0.0f;
}

}  // namespace

void StepMachineMotion::Body(Ptr<MachineRecord> machine) { MotionStep(machine).Run(); }

}  // namespace lifted
