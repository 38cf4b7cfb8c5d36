// The records of a machine's actions: its charged action, the action of its action part, its
// callback slots and the tables of the game's data that they run through.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"

namespace lifted {

struct ActionStateRecord;
struct PartActionRecord;
struct PlacedEffect;

// The charged action, and the spans of free energy and of locked energy (machine +0xD0).
struct ActionStateRecord : Record {
  SIZE(0x1C);
  FIELD(0x00, state, i16);  // kActionRest to kActionEnd
  FIELD(0x02, phase, i16);
  FIELD(0x04, counter, i16);
  FIELD(0x08, charge_effects, Ptr<PlacedEffect>[2]);  // at pose elements 18 and 19
  FIELD(0x10, mode_effects, Ptr<PlacedEffect>[2]);
  FIELD(0x18, timers, u32);  // Not 0 while either of the two below runs.
  FIELD(0x18, free_energy_timer, i16);
  FIELD(0x1A, energy_lock_timer, i16);
};
enum ActionState : i16 {
  kActionRest = 0,
  kActionStart = 1,
  kActionCharge = 2,
  kActionActive = 3,
  kActionEnd = 4,
};
using ActionStep = Fn<void(Ptr<MachineRecord>, Ptr<ActionStateRecord>)>;
GLOBAL(0x448090, ActionStepTable, ActionStep[5]);

// What an effect that the machine places at one of its pose elements is given.
struct PlacedEffect : Record {
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, ratio, F32);
};

// The part data of the charged action's part.
struct ChargedActionPart : Record {
  FIELD(0xA5, charge_effect_a, u8);
  FIELD(0xA6, charge_effect_b, u8);
  FIELD(0xA7, mode_effect, u8);
};

// The part data of a mounting part, and of an attached object's part.
struct MountingPartData : Record {
  FIELD(0x88, unit_count, u8);  // 2: two mounted units
};
struct AttachedPartData : Record {
  FIELD(0x81, resets_pose, u8);  // 1: the object's pose is reset
};

struct PartActionDefinition : Record {
  FIELD(0x80, type, u8);
  FIELD(0x81, effect_descriptor, u8);  // the first of two
};

using PartActionHandler = Fn<void(Ptr<MachineRecord>, Ptr<PartActionRecord>)>;
using PartActionHook = Fn<i32(Ptr<MachineRecord>, Ptr<PartActionRecord>)>;
using PartActionInit =
    Fn<i32(Ptr<MachineRecord>, Ptr<PartActionRecord>, Ptr<PartActionDefinition>, Ptr<void> table)>;

// The action part's state (machine +0x1860).
struct PartActionRecord : Record {
  SIZE(0x180);
  FIELD(0x000, active, u8);
  FIELD(0x001, type, u8);
  FIELD(0x002, element_count, u8);
  FIELD(0x008, phase, i16);
  FIELD(0x00A, counter, i16);
  FIELD(0x00A, counter_bits, u16);
  FIELD(0x010, next_auto_fire_element, u32);  // bit 0
  FIELD(0x020, elements, PoseElement[4]);
  FIELD(0x160, engage_hook, PartActionHook);
  FIELD(0x164, engaged_handler, PartActionHandler);
  FIELD(0x168, disengage_hook, PartActionHook);
  FIELD(0x16C, handler, PartActionHandler);
  FIELD(0x170, turn_angle, F32);
  FIELD(0x174, turn_frames, u16);
  FIELD(0x176, cooldown, i16);
  FIELD(0x178, turn_side, i8);
};
enum PartActionType : u8 { kDashBoost = 0, kLiftBoost = 1, kTurnBoost = 5, kNoPartAction = 7 };
constexpr u32 kPartActionTypes = 7;
GLOBAL(0x4480A8, PartActionInitTable, PartActionInit[kPartActionTypes]);

// A per-frame callback of the machine, with its own phase and frame counter.
struct CallbackSlot : Record {
  SIZE(0x10);
  FIELD(0x0, phase, i16);
  FIELD(0x4, argument, u32);
  FIELD(0x8, callback, Fn<void(Ptr<MachineRecord>, Ptr<CallbackSlot>, u32 argument)>);
  FIELD(0xC, counter, u32);
};

// What the ground of one type does to a machine on it.
struct GroundTypeEntry : Record {
  SIZE(0x34);
  FIELD(0x00, effects, i16[7][3]);
  FIELD(0x2A, held_sound, u16);
  FIELD(0x2C, hit, HitRecord);
};
constexpr u32 kGroundTypes = 12;
GLOBAL(0x447A80, GroundTypeTable, GroundTypeEntry[kGroundTypes]);

}  // namespace lifted
