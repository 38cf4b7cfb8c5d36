// Steps that several of the kinds' routines repeat, each as the game's code has it in each.
#pragma once

#include "lifted/mission/entities/targeting.h"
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
// `angle_scale`), and follows its centre from frame to frame, its movement formed as the
// caller's code forms it.
void TrackAimObject(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 angle_scale,
                    Subtraction movement);
// The same within a given window of the object's spawn parameters.
void TrackAimObjectIn(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                      Ptr<WeaponEnvelope> window, F32 angle_scale, Subtraction movement);

// The blocks that choose the entry of a change of state. The runner of a change of state and the
// walking machine's update each reach them through a table of their own.
enum class StateEntryBlock {
  kByClass,
  kByTurn,
  kByDash,
  kByHeld,
  kSingle0,
  kSingle1,
  kByFall,
  kSingle4,
  kSingle8,
  kAdjusted5,
  kSingle6,
  kAdjusted7,
  kSingle9,
  kSingle10,
  kSingle11,
  kSingle12,
  kSingle13,
  kSingle14,
  kSingle15,
  kFirstBySide,
  kSecondBySide,
  kTurn8,
  kTurn9,
};

// The entry that a block chooses for the entity's move direction and turn, or none; the two
// adjusted blocks make their copy in `copy`.
Ptr<StateEntry> ChooseStateEntry(StateEntryBlock block, Ptr<EntityRecord> entity,
                                 Ptr<ObjectRecord> object, i8 direction, F32 turn,
                                 Ptr<StateEntry> copy);

// The direction of a yaw and a pitch, through the sine table, for a full turn of `full_turn`.
void DirectionFromYawPitch(Ptr<Vec4> direction, F32 yaw, F32 pitch, F32 full_turn);

// The range an object's yaw is kept in, and the offset from it to the entity's yaw.
struct YawRange {
  F32 upper;
  F32 upper_wrap;
  F32 lower;
  F32 lower_wrap;
  F32 offset;
  F32 wrap;
};

// Turns the object by the entity's yaw rate, gives the entity its yaw, and steps the rate with
// the input (or decays it without one).
void TurnYawWithin(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<SpawnParameters> turning,
                   F32 input, F32 decay, const YawRange& range);

// The held bearing of an action entry, with its six limits: two angles seen from the target for
// the height choice, then two each side of the bearing.
void KeepBearingOffsetHeldWith(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation,
                               Ptr<F32> limits);

// The destruction's opening without a cause: a last step, the dying mark, the death state and
// the countdown at 0. Returns the flags that stopped it, 4 for a protected object, or what the
// state change returns.
i32 EndEntityWithoutEffects(Ptr<EntityRecord> entity);

}  // namespace lifted
