// Pairs of scenery objects that move out together, wait, move back and wait again, and turn back
// or keep resting while player 0 is near their marker; a pair whose entity has no hit points left
// makes a last move out and stops for good.
#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"

namespace lifted {

namespace {

constexpr i32 kSlots = 24;
constexpr i32 kFirstMarker = 6;  // of pool 2, and of the mission's entities
constexpr i32 kMoveFrames = 20;

enum PairedMoverState : i8 { kResting, kMovingOut, kOut, kMovingBack, kFinalMove, kStates };
static_assert(SizeOf(PairedMoverStateTable) == 4 * kStates);

// The handlers that the state table on the disc names.
constexpr u32 kRestHandler = 0x170D14;
constexpr u32 kMovingOutHandler = 0x170E28;
constexpr u32 kOutHandler = 0x170FA8;
constexpr u32 kMovingBackHandler = 0x171090;
constexpr u32 kFinalMoveHandler = 0x1711A8;

// The marker's bits while the pair rests, and the entity's.
constexpr u16 kMarkerRestBits = 0x1800;
constexpr u16 kMarkerRestFlag = 0x0002;
constexpr u8 kEntityRestBit = 0x04;
constexpr u8 kEntityOutClearedBit = 0x80;
constexpr u16 kEntityMovingBits = 0x000C;

}  // namespace

GLOBAL(0x4CA200, PairedMoverSteps, Vec4[2]);
GLOBAL(0x4CA220, PairedMoverObjectPairs, u8[2 * kSlots]);  // objects A and B of pool 0

namespace {

// What the handlers of one slot work on: the stack copies of the steps and pairs, and the
// distance from player 0 to the slot's marker.
struct Slot {
  i32 i;
  Ptr<Vec4> first_step;
  Ptr<Vec4> second_step;
  Ptr<u8> pairs;
  F32 distance;

  Ptr<i8> State() const { return &EffectScratch->paired_states[i]; }
  Ptr<i32> Timer() const { return &EffectState->paired_timers[i]; }
  Ptr<ObjectRecord> Marker() const { return ObjectPools[2] + (kFirstMarker + i); }
  Ptr<EntityRecord> Entity() const { return MissionEntities.Load() + (kFirstMarker + i); }
};

// Near within 100, or with the marker's z below player 0's; equal values are not near.
bool IsNear(const Slot& slot) {
  if (slot.distance < 100.0f) return true;
  const F32 marker_z = slot.Marker()->position->z;
  return marker_z < PlayerRecords[0]->position->z;
}

// A wait of 240 to 720 frames: about one draw in three falls short and is drawn again, and each
// one is stored as it is drawn.
void DrawWait(const Slot& slot) {
  i32 wait;
  do {
    LoopHead();
    const u32 r = static_cast<u32>(RandomNext()) & 0xFFFF;
    wait = 720 - static_cast<i32>((r * 720) / 65535);
    *slot.Timer() = wait;
  } while (wait < 240);
}

// True when the phase ends: at once for a timer already out, else when the step empties it.
bool CountDown(const Slot& slot) {
  const i32 t = *slot.Timer();
  if (t <= 0) return true;
  *slot.Timer() = t - 1;
  return *slot.Timer() <= 0;
}

// A moving phase: one step of both objects while the timer lasts. True when the phase ends.
bool MoveOnce(const Slot& slot, Ptr<Vec4> step_a, Ptr<Vec4> step_b) {
  const i32 t = *slot.Timer();
  if (t <= 0) return true;
  *slot.Timer() = t - 1;
  MoveObjectLocal(ObjectPools[0] + slot.pairs[2 * slot.i], step_a);
  MoveObjectLocal(ObjectPools[0] + slot.pairs[2 * slot.i + 1], step_b);
  return *slot.Timer() <= 0;
}

void MarkMarker(const Slot& slot, bool resting) {
  const Ptr<ObjectRecord> marker = slot.Marker();
  const u16 bits = marker->unk8E;
  const u16 flags = marker->flags;
  if (resting) {
    marker->unk8E = static_cast<u16>(bits | kMarkerRestBits);
    marker->flags = static_cast<u16>(flags | kMarkerRestFlag);
  } else {
    marker->unk8E = static_cast<u16>(bits & ~kMarkerRestBits);
    marker->flags = static_cast<u16>(flags & ~kMarkerRestFlag);
  }
}

void SetMovingBits(Ptr<EntityRecord> entity) {
  entity->control_word = static_cast<u16>(entity->control_word | kEntityMovingBits);
}

void ClearRestBit(Ptr<EntityRecord> entity) {
  entity->life_flags = static_cast<u8>(entity->life_flags & ~kEntityRestBit);
}

void Rest(const Slot& slot) {
  MarkMarker(slot, true);
  const Ptr<EntityRecord> entity = slot.Entity();
  entity->life_flags = static_cast<u8>(entity->life_flags | kEntityRestBit);
  entity->control_word = static_cast<u16>(entity->control_word & ~kEntityMovingBits);
  if (IsNear(slot)) {
    DrawWait(slot);
    return;
  }
  if (!CountDown(slot)) return;
  *slot.State() = kMovingOut;
  *slot.Timer() = kMoveFrames;
}

// Turning back takes as many moves as were made out.
void MoveOut(const Slot& slot) {
  MarkMarker(slot, false);
  const Ptr<EntityRecord> entity = slot.Entity();
  ClearRestBit(entity);
  SetMovingBits(entity);
  if (IsNear(slot)) {
    *slot.State() = kMovingBack;
    const i32 t = *slot.Timer();
    if (t > 0) *slot.Timer() = kMoveFrames - t;
    return;
  }
  if (!MoveOnce(slot, slot.second_step, slot.first_step)) return;
  *slot.State() = kOut;
  DrawWait(slot);
}

void WaitOut(const Slot& slot) {
  const Ptr<ObjectRecord> marker = slot.Marker();
  marker->unk8E = static_cast<u16>(marker->unk8E & ~kMarkerRestBits);
  const Ptr<EntityRecord> entity = slot.Entity();
  ClearRestBit(entity);
  entity->life_flags = static_cast<u8>(entity->life_flags & ~kEntityOutClearedBit);
  SetMovingBits(entity);
  if (!IsNear(slot) && !CountDown(slot)) return;
  *slot.State() = kMovingBack;
  *slot.Timer() = kMoveFrames;
}

// The steps go crosswise to the moves out. The timer is read before the entity's moving bits are
// set in the game; nothing between changes it.
void MoveBack(const Slot& slot) {
  MarkMarker(slot, false);
  const Ptr<EntityRecord> entity = slot.Entity();
  ClearRestBit(entity);
  SetMovingBits(entity);
  if (!MoveOnce(slot, slot.first_step, slot.second_step)) return;
  *slot.State() = kResting;
  DrawWait(slot);
}

void MoveFinally(const Slot& slot) {
  if (!MoveOnce(slot, slot.second_step, slot.first_step)) return;
  EffectScratch->paired_retired[slot.i] = 1;
}

// Once the entity has no hit points left a resting or moving pair makes its last move out, as far
// as it has still to go, and a pair that is out stops where it is. False when the slot is done.
bool EndWhenSpent(const Slot& slot) {
  if (slot.Entity()->hit_points != 0) return true;
  const i8 state = *slot.State();
  if (state == kResting) {
    *slot.State() = kFinalMove;
    *slot.Timer() = kMoveFrames;
  } else if (state == kMovingOut || state == kMovingBack) {
    *slot.State() = kFinalMove;
    *slot.Timer() = kMoveFrames - *slot.Timer();
  } else if (state == kOut) {
    EffectScratch->paired_retired[slot.i] = 1;
    return false;
  }
  return true;
}

F32 DistanceToMarker(const Slot& slot) {
  const Ptr<ObjectRecord> marker = slot.Marker();
  const Ptr<Vec4> player = PlayerRecords[0]->position;
  const F32 dx = player->x - marker->position->x;
  const F32 dy = player->y - marker->position->y;
  const F32 dz = player->z - marker->position->z;
  return RootOfSquares((dx * dx + dy * dy) + dz * dz);
}

}  // namespace

// The slot's state picks its handler through the table on the disc; a state outside it leaves
// the slot idle, though the distance is still taken.
void UpdatePairedMovers::Body() {
  Local<Vec4[2]> steps;
  Local<u8[2 * kSlots]> pairs;
  MoveQuads(steps, PairedMoverSteps, 2);
  MoveQuads(pairs, PairedMoverObjectPairs, 3);
  if (PairedMoverEnable == 0) return;
  for (i32 i = 0; i < kSlots; ++i) {
    LoopHead();
    if (EffectScratch->paired_retired[i] != 0) continue;
    Slot slot{i, steps.As<Vec4>(), steps.As<Vec4>() + 1, pairs.As<u8>(), 0.0f};
    if (!EndWhenSpent(slot)) continue;
    slot.distance = DistanceToMarker(slot);
    const i8 state = *slot.State();
    if (static_cast<u32>(static_cast<i32>(state)) >= kStates) continue;
    const u32 handler = PairedMoverStateTable[state];
    switch (handler) {
      case kRestHandler: Rest(slot); break;
      case kMovingOutHandler: MoveOut(slot); break;
      case kOutHandler: WaitOut(slot); break;
      case kMovingBackHandler: MoveBack(slot); break;
      case kFinalMoveHandler: MoveFinally(slot); break;
      default: return Self.JumpTo(handler);
    }
  }
}

}  // namespace lifted
