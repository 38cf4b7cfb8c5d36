// Firing on the first chance alone, after a spacing since the last shot, or with the target close,
// low and off the machine's nose; and firing while backing away.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/pilot/weapons/handlers.h"
#include "lifted/pilot/weapons/routines.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kSpacingFrames = 300;
constexpr F32 kSpacingDistance = 15.0f;
constexpr i32 kLeastSpacingCount = 10000;
constexpr F32 kOffAxisReach = 30.0f;
constexpr F32 kOffAxisCeiling = 3.0f;
constexpr F32 kLowestReversingHeight = -5.0f;
constexpr F32 kHighestReversingHeight = 200.0f;
constexpr F32 kDegrees = 180.0f;

i32 FireOnChance(Ptr<PilotWeaponRule> rule) {
  if (!ChanceDraw(rule->fire_chance)) return 0;
  PressFire();
  return 1;
}

}  // namespace

i32 ChanceFireRoutineA::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                             Ptr<WeaponItem>, Ptr<u8>, Ptr<WeaponItem>, Ptr<MachineRecord>) {
  return FireOnChance(rule);
}

i32 ChanceFireRoutineB::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                             Ptr<WeaponItem>, Ptr<u8>, Ptr<WeaponItem>, Ptr<MachineRecord>) {
  return FireOnChance(rule);
}

i32 ShotSpacingGate::Body(Ptr<ShotSpacingWork> work, i32 frame_limit, F32 distance) {
  if (frame_limit < work->frames) return 1;
  Local<Vec4> offset;
  VectorSubtract(offset, work->point, CurrentPilotMachine->position);
  const F32 length =
      FloatSquareRoot((offset->x * offset->x + offset->y * offset->y) + offset->z * offset->z);
  return length > distance ? 1 : 0;
}

// The game lifts the count to 10000 at every frame, so the gate always opens at once and the
// weapon fires as on the first chance alone; nothing sets the point that it would measure from.
i32 SpacedChanceFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                                  Ptr<WeaponItem>, Ptr<u8> parameters, Ptr<WeaponItem>,
                                  Ptr<MachineRecord>) {
  const Ptr<ShotSpacingWork> work = parameters.As<ShotSpacingWork>();
  const i32 count = i32(u32(work->frames) + 1);
  work->frames = count;
  if (count < kLeastSpacingCount) work->frames = kLeastSpacingCount;
  if (ShotSpacingGate(work, kSpacingFrames, kSpacingDistance) == 0) return 0;
  if (!ChanceDraw(rule->fire_chance)) return 0;
  PressFire();
  work->frames = 0;
  return 1;
}

i32 OffAxisFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>,
                             Ptr<WeaponItem>, Ptr<u8>, Ptr<WeaponItem>, Ptr<MachineRecord>) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (p->target_ground_distance > kOffAxisReach) return 0;
  if (OffAxisHeightFloor > p->to_target->y) return 0;
  if (p->to_target->y > kOffAxisCeiling) return 0;
  if (OffAxisAimFloor > Abs(p->target_bearing)) return 0;
  return FireOnChance(rule);
}

// Fires once the machine has backed away with the target off its nose, near and not far below
// or above it, for the frames the tactic asks; every call prints its inputs.
i32 ReversingFireRoutine::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic,
                               Ptr<WeaponItem>, Ptr<u8>, Ptr<WeaponItem>, Ptr<MachineRecord>) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F64 ground = FloatToDouble(p->target_ground_distance);
  const F64 bearing = FloatToDouble((p->target_bearing * kDegrees) / ReversingTraceHalfTurn);
  const F64 height = FloatToDouble(p->to_target->y);
  PrintFormat(ReversingTraceFormat,
              {ground, bearing, height, u32(rule->lock_frames), u32(p->still_frames)});

  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const Ptr<Vec4> axis = &m->object->matrix->rows[2];
  const F32 along = axis->z * m->velocity->z + axis->x * m->velocity->x;
  if (along >= 0.0f) return 0;
  const F32 aim = p->target_bearing;
  const bool off_nose = aim >= 0.0f ? aim > ReversingAimFloor : -aim > ReversingAimFloorNegative;
  if (off_nose && ToFloat(i32(tactic->lock_distance)) > p->target_ground_distance &&
      p->to_target->y > kLowestReversingHeight && p->to_target->y < kHighestReversingHeight) {
    const u16 held = u16(rule->lock_frames + 1);
    rule->lock_frames = held;
    if (held < tactic->least_lock_frames) return 0;
    if (held >= tactic->sure_lock_frames || CurrentPilot->still_frames >= tactic->still_frames) {
      PressFire();
      return 1;
    }
    return 0;
  }
  rule->lock_frames = 0;
  return 0;
}

}  // namespace lifted
