// Steps that several of the kinds' routines repeat, each as the game's code has it in each.
#pragma once

#include "lifted/mission/kinds/routines.h"

namespace lifted {

// An angle brought back into range: a step off while above the bound, or on while below it. A
// step that no longer moves the angle (a huge angle, a zero step) would never end the loop; the
// angle is then left as it is.
F32 WrapDown(F32 value, F32 bound, F32 step);
F32 WrapUp(F32 value, F32 bound, F32 step);

// A rate stepped by an input up to a limit either way, or decayed without one.
F32 StepRateWith(F32 rate, F32 acceleration, F32 largest, F32 decay, F32 input);

// Switches an attached effect on (1), the other way (-1) or off (0); ids of 0 or less are none.
void MarkAttachedEffect(i16 id, i32 word);

// The move direction that the movement requests ask for, 8 for none.
i8 DirectionOfRequests(u16 requests);

// The weapon cycle on a newly raised change request.
void CycleWeaponOnNewRequest(Ptr<EntityRecord> entity);

// The target choice: the lock, the preference, the search and the attacker's override.
void ChooseEntityTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object);

// Looks for what the current weapon aims at, within its window (angles in steps of
// `angle_scale`), and follows its centre from frame to frame.
void TrackAimObject(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 angle_scale);

// The held bearing of an action entry, with its six limits: two angles seen from the target for
// the height choice, then two each side of the bearing.
void KeepBearingOffsetHeldWith(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation,
                               Ptr<F32> limits);

// The destruction's opening without a cause: a last step, the dying mark, the death state and
// the countdown at 0. Returns the flags that stopped it, 4 for a protected object, or what the
// state change returns.
i32 EndEntityWithoutEffects(Ptr<EntityRecord> entity);

}  // namespace lifted
