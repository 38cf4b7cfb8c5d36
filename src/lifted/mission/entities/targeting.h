// The target upkeep that several kinds' state handlers share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/entity.h"

namespace lifted {

// Holds, renews or changes the entity's chosen target; called from a state handler's body.
void KeepEntityTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object);

// How a kind forms the locked target's movement: one FPU subtraction for each of x, y and z, or
// one VU0 subtraction of the three, which rounds as the vector unit rounds.
enum class Subtraction : u8 { kFpu, kVu0 };

// Locks on to the best object in the current weapon's envelope, whose angle limits are in
// units of `unit`.
void LockOnInWeaponEnvelope(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 unit,
                            Subtraction movement);

// Keeps the lock on `found` (the chosen target, or what a search found), with its movement.
void TrackLockedTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> found, Subtraction movement);

inline void RunDriveRoutine(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const EntityRoutine drive = entity->drive_routine;
  if (drive) drive(entity, object);
}

// The frame's requests become the previous frame's.
inline u16 LatchRequests(Ptr<EntityRecord> entity) {
  const u16 requests = entity->requests;
  entity->requests = 0;
  entity->previous_requests = requests;
  return requests;
}

}  // namespace lifted
