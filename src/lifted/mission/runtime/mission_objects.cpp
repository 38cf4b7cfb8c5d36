// Small routines of particular missions, reached through the mission tables: the extra machine
// and its object, turning and animated objects, and a flag of one object.
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Drives a few mission-specific objects by writing straight into the pool records at fixed
// indices, so the pools must hold those objects. Two routines tie the extra machine record to an
// object and publish it in FurtherMachine; the two that move the machine go through that pointer,
// so it must be set before they run. The cyclic phases come from the battle's frame counter alone,
// while the spins build on the angle left by the frame before.
inline constexpr i32 kExtraMachineObject = 7;  // of pool 1
inline constexpr i32 kFlaggedObject = 193;     // of pool 0
inline constexpr u32 kStaggerPeriod = 80;
inline constexpr u32 kEvenGroupFrame = 15;
inline constexpr u32 kShortCycle = 400;
inline constexpr u32 kLongCycle = 800;
inline constexpr u16 kRelinkSignal = ObjectRecord::kFinished;  // of object 7 of pool 1
inline constexpr i32 kRelinkedObject = 11;

GLOBAL(0x4D7584, CycleRates, F32[5]);  // objects 1, 2, 26 and 27; then object 2 of the long cycle
GLOBAL(0x4D7598, SpinStepA, F32);      // both ways
GLOBAL(0x4D759C, SpinUpperLimitA, F32);
GLOBAL(0x4D75A0, SpinPeriodA, F32);
GLOBAL(0x4D75A4, SpinLowerLimitA, F32);
GLOBAL(0x4D75D8, SpinOddStepB, F32);
GLOBAL(0x4D75DC, SpinEvenStepB, F32);
GLOBAL(0x4D75E0, SpinUpperLimitB, F32);
GLOBAL(0x4D75E4, SpinPeriodB, F32);
GLOBAL(0x4D75E8, SpinLowerLimitB, F32);

// How one mission's objects turn: odd ones one way, even ones the other, kept within a period.
struct Spin {
  // Objects below this index are left alone.
  i32 first;
  F32 odd_step;
  F32 even_step;
  F32 upper_limit;
  F32 period;
  F32 lower_limit;
};

// The two routines differ only in their first object and their constants, loaded before the loop.
void SpinAlternateObjects(const Spin& spin) {
  const i32 count = CurrentMission->object_counts[0];
  if (count <= spin.first) return;
  for (i32 i = spin.first; i < count; ++i) {
    const Ptr<ObjectRecord> object = ObjectPools[0] + i;
    const F32 angle = object->angles->z;
    object->angles->z = (i & 1) ? angle + spin.odd_step : angle - spin.even_step;
    // Each limit is corrected by one period at most, so a step must stay below the period. With
    // limits of 3 and -3 and a period of 6, an angle of 3.5 becomes -2.5.
    if (object->angles->z > spin.upper_limit) object->angles->z = object->angles->z - spin.period;
    if (spin.lower_limit > object->angles->z) object->angles->z = object->angles->z + spin.period;
  }
}

}  // namespace

void AttachExtraMachinePool1Object7::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  FurtherMachine = &ExtraMachineRecord;
  ExtraMachineRecord->object = pool + kExtraMachineObject;
}

void AttachExtraMachinePool2Object0::Body() {
  ExtraMachineRecord->object = ObjectPools[2];
  FurtherMachine = &ExtraMachineRecord;
}

// Brings the object back by clearing kSwitchedOff; SetPool0Object193Flag2AtEnd sets the same bit
// once the battle is over.
void ClearPool0Object193Flag2::Body() {
  const Ptr<ObjectRecord> object = ObjectPools[0] + kFlaggedObject;
  object->flags = object->flags & ~ObjectRecord::kSwitchedOff;
}

void SetCyclicObjectValuesA::Body() {
  const u32 clock = BattleFrameCounter;
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  // The phases rise evenly and drop back to zero every 400 frames: at frame 850 t is 50. They
  // depend only on the counter, so a skipped call leaves no drift.
  const F32 t = UnsignedToFloat(clock % kShortCycle);
  pool[1]->phase = t * CycleRates[0];
  pool[2]->phase = t * CycleRates[1];
  pool[26]->phase = t * CycleRates[2];
  pool[27]->phase = t * CycleRates[3];
}

void MoveExtraMachineToObject::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  const u16 flags = pool[kExtraMachineObject]->flags;
  const Ptr<MachineRecord> machine = FurtherMachine;
  // Once object 7 is finished the machine belongs to object 11. The link is changed before the
  // copy, so the new object's position is taken in the same frame.
  if (flags & kRelinkSignal) machine->object = pool + kRelinkedObject;
  VectorCopy(&machine->position, &machine->object.Load()->position);
}

void SetCyclicObjectValuesB::Body() {
  const u32 clock = BattleFrameCounter;
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  // The same rise and drop as the A routine, over 800 frames: at frame 850 t is again 50, but at
  // frame 450 it is 450 instead of 50.
  const F32 t = UnsignedToFloat(clock % kLongCycle);
  pool[2]->phase = t * CycleRates[4];
}

void SpinAlternateObjectsA::Body() {
  const F32 step = SpinStepA;
  SpinAlternateObjects({58, step, step, SpinUpperLimitA, SpinPeriodA, SpinLowerLimitA});
}

// Reads the pool's first object directly, not through the machine's own object link.
void MoveExtraMachineToPool2Object0::Body() {
  VectorCopy(&FurtherMachine.Load()->position, &ObjectPools[2].Load()->position);
}

void SpinAlternateObjectsB::Body() {
  SpinAlternateObjects(
      {102, SpinOddStepB, SpinEvenStepB, SpinUpperLimitB, SpinPeriodB, SpinLowerLimitB});
}

void StaggerPool1Animations::Body() {
  const i32 count = CurrentMission->object_counts[1];
  // Odd objects restart at frames 0, 80 and 160, even ones 15 frames later at 15, 95 and 175.
  if (BattleFrameCounter % kStaggerPeriod == 0) {
    const Ptr<ObjectRecord> pool = ObjectPools[1];
    for (i32 i = 0; i < count; ++i) {
      if (i & 1) SetAnimation.From(0x16827C, pool + i, 0);
    }
  }
  if (BattleFrameCounter % kStaggerPeriod == kEvenGroupFrame) {
    const Ptr<ObjectRecord> pool = ObjectPools[1];
    for (i32 i = 0; i < count; ++i) {
      if ((i & 1) == 0) SetAnimation.From(0x1682D0, pool + i, 0);
    }
  }
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  // Runs in each call, also right after a restart. An object whose animation is done is no longer
  // advanced until its group restarts.
  for (i32 i = 0; i < count; ++i) {
    if (IsAnimationDone.From(0x1682F8, pool + i) == 0) {
      AdvanceAnimationAndPose.From(0x168308, pool + i);
    }
  }
}

void SetPool0Object193Flag2AtEnd::Body() {
  // Nothing changes while the battle runs; afterwards the bit is set again on each call.
  if (GameModeFlags->match_state == 0) return;
  const Ptr<ObjectRecord> object = ObjectPools[0] + kFlaggedObject;
  object->flags = object->flags | ObjectRecord::kSwitchedOff;
}

}  // namespace lifted
