// The script player's machine: its weapon slot, its countdowns, the ground under it, waits on its
// condition, its control, damage, the world points of its parts, and its placing at an object.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/script/machine/routines.h"
#include "lifted/script/math/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kAirborne = 0x0001;
constexpr u16 kControlTaken = 0x4000;
constexpr u8 kHalvedSuppression = 0x02;
constexpr i32 kLongestSuppression = 1800;
constexpr u32 kNoGroundCode = 0xFFFF;
constexpr i32 kNoLimit = -1;
constexpr i32 kMachineParts = 23;
constexpr i32 kPlayerRecords = 4;
constexpr i32 kLeaveBit = -1;  // from 23 on, the machine as a whole
// A step of 0 or less, or one too small to move the yaw, would keep the wrap going for ever.
constexpr i32 kWrapRounds = 0x10000;

Ptr<MachineRecord> ScriptMachine() { return &PlayerRecords[ScriptPlayerIndex]; }

void StoreFloatResult(Ptr<ScriptCommandSlot> slot, i32 i, F32 value) {
  FloatToDouble(value);
  ScriptStoreFloat(&slot->operands[i], value);
}

}  // namespace

void ScriptCmdEnterSelectedWeaponSlot::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<MachineRecord> machine = ScriptMachine();
  EnterWeaponSlot(machine, machine->selected_weapon_slot);
  slot->Finish();
}

void ScriptCmdSetWeaponScaleCountdown::Body(Ptr<ScriptCommandSlot> slot) {
  SetValueFromBasePercent(ScriptMachine(), slot->Int(0));
  slot->Finish();
}

// With the switch set, an airborne machine has no ground code.
void ScriptCmdGetMachineGroundCode::Body(Ptr<ScriptCommandSlot> slot) {
  u32 code;
  if (slot->Int(0) != 0 && (ScriptMachine()->state_flags & kAirborne)) {
    code = kNoGroundCode;
  } else {
    code = ScriptMachine()->object.Load()->ground.Load()->player;  // a ground's code
  }
  ScriptStoreInt(&slot->operands[1], i32(code));
  slot->Finish();
}

// The countdown is written after the command has finished.
void ScriptCmdSuppressLockOn::Body(Ptr<ScriptCommandSlot> slot) {
  i32 v = slot->Int(0);
  const u8 traits = ScriptMachine()->spec->trait_flags;
  slot->Finish();
  if (traits & kHalvedSuppression) v = v >> 1;
  ScriptMachine()->status_timer_a = i16(v < kLongestSuppression + 1 ? v : kLongestSuppression);
}

// A limit of -1 waits for ever; any other runs down in the operand.
void ScriptCmdWaitMachineCondition::Body(Ptr<ScriptCommandSlot> slot) {
  const u32 bits = GetMachineConditionBits(ScriptMachine(), slot->Int(1));
  if ((bits & u32(slot->Int(2))) == u32(slot->Int(3))) return slot->Finish();
  const i32 n = slot->Int(0);
  if (n == kNoLimit) return;
  slot->operands[0]->value = u32(n - 1);
  if (n - 1 <= 0) slot->Finish();
}

u32 GetMachineConditionBits::Body(Ptr<MachineRecord> machine, i32) { return machine->state_flags; }

void ScriptCmdSetPlayerControl::Body(Ptr<ScriptCommandSlot> slot) {
  ClearMachineInput(ScriptMachine());
  const Ptr<MachineRecord> machine = ScriptMachine();
  u16 flags = machine->status;
  if (slot->Int(0) != 0) {
    GameModeFlags->input_locked = 0;
    flags &= u16(~kControlTaken);
  } else {
    flags |= kControlTaken;
    GameModeFlags->input_locked = 1;
  }
  machine->status = flags;
  LockMachineControl(ScriptMachine(), slot->Int(0));
  slot->Finish();
}

// The amount is four times the operand, in 16 bits.
void ScriptCmdDamageMachine::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> direction;
  Local<HitRecord> hit;
  hit->power = u16(ShiftLeft(u32(slot->Int(5)), 2));
  direction->Set(slot->Float(1), slot->Float(2), slot->Float(3), 1.0f);
  hit->flags = u16(slot->Int(4));
  hit->heat = u16(slot->Int(6));
  hit->strength = u8(slot->Int(7));
  const Ptr<MachineRecord> machine = ScriptMachine();
  DamageMachine(machine, hit, direction, &machine->position, hit->power);
}

// The game reads a matrix before the parts for a negative index; here that is the machine too.
void ScriptCmdGetMachinePartPoint::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 p = slot->Int(0);
  const Ptr<MachineRecord> machine = ScriptMachine();
  Local<Vec4> world;
  if (u32(p) >= u32(kMachineParts)) {
    VectorCopy(world, &machine->position);
  } else {
    Local<Vec4> point;
    point->Set(slot->Float(1), slot->Float(2), slot->Float(3), 1.0f);
    MatrixApply(world, &(machine->parts.Load() + p)->node_matrix, point);
  }
  StoreFloatResult(slot, 4, world->x);
  StoreFloatResult(slot, 5, world->y);
  StoreFloatResult(slot, 6, world->z);
  slot->Finish();
}

// The point is in the object's frame, or in the world's when the reference names no object, which
// then gives no yaw of its own.
void ScriptCmdPlaceMachineAtObject::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  Local<Vec4> local, point, corrected, rotation;
  local->Set(slot->Float(2), slot->Float(3), slot->Float(4), 1.0f);
  TransformPointByObjectMatrix(point, object, local);
  point->y = point->y - slot->Float(5);
  const Ptr<MachineRecord> machine = ScriptMachine();
  ResetMachineMotion(machine, point);
  CollideWithObjectList(machine->object, &machine->position, corrected, PlacementProbeHeight,
                        machine->object.Load()->radius);
  VectorCopy(rotation, &machine->rotation);
  F32 yaw = (object ? F32(object->angles->y) : 0.0f) + slot->Float(6);
  rotation->y = yaw;
  if (yaw > PlacementYawUpperBound) {
    for (i32 round = 0; yaw > PlacementYawUpperBound && round < kWrapRounds; ++round) {
      yaw = yaw - PlacementYawOverflowTurn;
    }
    rotation->y = yaw;
  }
  yaw = rotation->y;
  if (yaw < PlacementYawLowerBound) {
    for (i32 round = 0; yaw < PlacementYawLowerBound && round < kWrapRounds; ++round) {
      yaw = yaw + PlacementYawUnderflowTurn;
    }
    rotation->y = yaw;
  }
  SetMachineRotation(machine, rotation);
  slot->Finish();
}

// The game takes any player and writes through the machine's object without a look; a player past
// the records, or a machine without an object, is left alone.
void ScriptCmdSetIndexedPlayerControl::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 on = slot->Int(0), player = slot->Int(1);
  if (u32(player) >= u32(kPlayerRecords)) return slot->Finish();
  const Ptr<MachineRecord> machine = &PlayerRecords[player];
  ClearMachineInput(machine);
  if (on != 0) {
    machine->status &= u16(~kControlTaken);
  } else {
    machine->status |= kControlTaken;
  }
  LockMachineControl(machine, on);
  machine->controls_locked = on == 0 ? 1 : 0;
  slot->Finish();
}

// A non-zero operand clears its bit, 0 sets it, and -1 leaves it.
void ScriptCmdSetMachineObjectFlags::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 player = slot->Int(0);
  if (u32(player) >= u32(kPlayerRecords)) return slot->Finish();
  const Ptr<MachineRecord> machine = &PlayerRecords[player];
  const u16 bits[] = {ObjectRecord::kNotDrawn, ObjectRecord::kSwitchedOff};
  for (i32 i = 0; i < 2; ++i) {
    const i32 state = slot->Int(1 + i);
    if (state == kLeaveBit) continue;
    const Ptr<ObjectRecord> object = machine->object;
    if (!object) continue;
    if (state != 0) {
      object->flags &= u16(~bits[i]);
    } else {
      object->flags |= bits[i];
    }
  }
  slot->Finish();
}

}  // namespace lifted
