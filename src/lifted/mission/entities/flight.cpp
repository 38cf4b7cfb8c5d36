// The flying kind's motion routine put in and taken out, and the bank of a part by its turn.
#include "lifted/mission/entities/routines.h"

namespace lifted {

namespace {

constexpr EntityRoutine kStepEntityFlight{0x184CF8};
constexpr i32 kPosedPart = 1;  // held out of the animation while the flight runs
constexpr u8 kTurnNegative = 0x80;
constexpr u8 kTurnPositive = 0x20;
constexpr F32 kBankPerTurnRate = -20.0f;

}  // namespace

u32 AttachEntityFlight::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->drive_routine = kStepEntityFlight;
  object->parts.Load()[kPosedPart]->animation_locked = 1;
  return kStepEntityFlight.pc;
}

u32 DetachEntityFlight::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->drive_routine = nullptr;
  const Ptr<ModelPart> parts = object->parts;
  parts[kPosedPart]->animation_locked = 0;
  return parts.address;
}

// The bank leans against the turn up to the limit, and without a turn returns by the step,
// settling at 0 within one step of it.
F32 BankPartByTurnRequest::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 part,
                                F32 step, F32 limit) {
  const Ptr<F32> bank = &object->parts.Load()[part]->angles->z;
  const u8 turn = static_cast<u8>(entity->requests.Load());
  if ((turn & kTurnNegative) != 0) {
    *bank = *bank + step;
    if (limit < *bank) *bank = limit;
    return -1.0f;
  }
  if ((turn & kTurnPositive) != 0) {
    *bank = *bank - step;
    if (*bank < -limit) *bank = -limit;
    return 1.0f;
  }
  const F32 now = *bank;
  if (now > step) {
    *bank = now - step;
  } else if (now < -step) {
    *bank = now + step;
  } else {
    *bank = 0.0f;
  }
  return 0.0f;
}

F32 SetPartBankFromTurnRate::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i32 part) {
  object->parts.Load()[part]->angles->z = entity->yaw_rate * kBankPerTurnRate;
  const u8 turn = static_cast<u8>(entity->requests.Load());
  if ((turn & kTurnNegative) != 0) return -1.0f;
  if ((turn & kTurnPositive) != 0) return 1.0f;
  return 0.0f;
}

}  // namespace lifted
