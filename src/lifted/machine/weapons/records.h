// A machine's weapon slots, the routines of its weapon classes, and the joint lists they aim.
#pragma once

#include "lifted/camera/fire_control/routines.h"
#include "lifted/kit/kit.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

struct MachineRoutineRecord;
struct WeaponSlotRecord;

// A slot's routines all take the machine and the slot.
using SlotRoutine = Fn<i32(Ptr<MachineRecord>, Ptr<WeaponSlotRecord>)>;

// A routine that the machine runs every frame; the weapon poses get their slot.
using PoseRoutine =
    Fn<void(Ptr<MachineRecord>, Ptr<MachineRoutineRecord>, Ptr<WeaponSlotRecord> slot)>;

// A place on a weapon model from which its rounds leave: a matrix under the world matrix of the
// part that carries it.
using LaunchPoint = PoseElement;

// What runs one weapon of a machine: its item, its models, its state and its routines.
struct WeaponSlotRecord : Record {
  SIZE(0x200);
  static constexpr i32 kLaunchPoints = 5;
  static constexpr i32 kShotEffects = 5;
  FIELD(0x000, item, Ptr<WeaponItem>);
  FIELD(0x004, first_model, Ptr<ModelRecord>);
  FIELD(0x008, second_model, Ptr<ModelRecord>);
  FIELD(0x00C, launch_point_count, i16);
  FIELD(0x00E, step, i16);          // within the current state
  FIELD(0x010, state_frames, i16);  // in the current state and step, up to kMaxStateFrames
  FIELD(0x012, lock_out, i16);      // frames: no switching away and no firing
  // The class's own state.
  FIELD(0x014, volleys_fired,
        i32);  // The multi-lock launcher's, and the aim-stance weapon's shots.
  FIELD(0x014, loop_effects, Ptr<void>[4]);  // The timed-effect weapon's, at launch points 0-3.
  FIELD(0x018, next_volley, i32);            // frames
  FIELD(0x01C, shot_effects, Ptr<void>[kShotEffects]);  // Of the aim-stance weapon's shot.
  FIELD(0x034, targets, TargetIterator);                // Over the machine's lock-on targets.
  FIELD(0x044, enter, SlotRoutine);
  FIELD(0x048, trigger, SlotRoutine);
  FIELD(0x04C, fire_callback, SlotRoutine);
  FIELD(0x050, state, SlotRoutine);
  FIELD(0x054, ready_state, SlotRoutine);
  FIELD(0x058, always_run, SlotRoutine);
  FIELD(0x05C, leave, SlotRoutine);
  FIELD(0x060, inactive, SlotRoutine);
  FIELD(0x064, shot_effect, Fn<Ptr<void>(Ptr<MachineRecord>, Ptr<WeaponSlotRecord>, i32 point)>);
  FIELD(0x068, anchored_effects, Ptr<void>[2]);
  FIELD(0x070, launch_points, LaunchPoint[kLaunchPoints]);

  static constexpr i16 kMaxStateFrames = 0x4000;
};

// The routines that the machine runs every frame besides its weapon slots.
struct MachineRoutineRecord : Record {
  SIZE(0x10);
  FIELD(0x0, step, i16);
  FIELD(0x4, argument, Ptr<WeaponSlotRecord>);
  FIELD(0x8, routine, PoseRoutine);
  FIELD(0xC, frames, i32);
};

// A timed angle that a weapon's recoil adds to one part of the machine's model.
struct JointOffsetTimer : Record {
  SIZE(0x20);
  FIELD(0x0, counter, i16);
  FIELD(0x2, delay, i16);
  FIELD(0x4, duration, i16);  // 0: idle
  FIELD(0xC, scale, F32);
  FIELD(0x10, amount, F32);
  FIELD(0x14, unk14, F32);
  FIELD(0x18, unk18, F32);
};

// One joint of the machine's model that turns toward the aim point.
struct JointChainEntry : Record {
  SIZE(0x40);
  FIELD(0x00, parent, u8);
  FIELD(0x01, part, u8);
  FIELD(0x02, target_part, i8);  // kAimAtPoint: toward the point itself
  FIELD(0x04, limits, F32[4]);   // degrees
  FIELD(0x14, rate, F32);
  FIELD(0x18, angle, F32);
  FIELD(0x1C, recoil_amount, F32);
  FIELD(0x20, recoil_rate, F32);  // while the part's offset is past its delay

  static constexpr i8 kAimAtPoint = -1;
};

struct JointChainList : Record {
  SIZE(8);
  FIELD(0, count, i32);
  FIELD(4, entries, Ptr<JointChainEntry>);
};

// The game's joint lists, which the boot binds from the common data.
struct JointChainTable : Record {
  FIELD(0x10, lists, JointChainList[]);
};

// How a mounted effect looks: taken from its task kind's descriptor.
struct MountedEffectSpec : Record {
  SIZE(0x50);
  FIELD(0x00, colour, F32[3]);
  FIELD(0x0C, template_index, u32);
  FIELD(0x10, full_size, Vec4);  // w: the margin of the grown test
  FIELD(0x20, off_size, Vec4);
  FIELD(0x30, flicker_size, Vec4);
  FIELD(0x40, grow_rate, F32);
  FIELD(0x44, shrink_rate, F32);
  FIELD(0x48, fade_in_rate, F32);
  FIELD(0x4C, fade_out_rate, F32);
};

// The two sides of a spinning pair, from two task kinds in a row.
struct MountedEffectSpecPair : Record {
  SIZE(0xB0);
  FIELD(0x00, spin_speeds, F32[2]);
  FIELD(0x10, sides, MountedEffectSpec[2]);
};

// One effect drawn by a task on a mount point of the machine's model.
struct MountedEffect : Record {
  SIZE(0x70);
  FIELD(0x00, grown, u8);
  FIELD(0x04, spec, Ptr<MountedEffectSpec>);
  FIELD(0x08, task, Ptr<TaskRecord>);
  FIELD(0x10, colour, Vec4);  // w: the alpha, up to kFullAlpha
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, matrix, Matrix4);  // The task follows it.
};

// Two sides on one mount point, each two copies that spin against each other.
struct MountedEffectPair : Record {
  SIZE(0x1E0);
  FIELD(0x00, angles, F32[2]);
  FIELD(0x08, spin_speeds, F32[2]);
  FIELD(0x10, parent, Ptr<Matrix4>);
  FIELD(0x14, mount, Ptr<Matrix4>);
  FIELD(0x20, copies, MountedEffect[4]);  // side A's two, then side B's
  // As the limbs read them.
  FIELD(0x050, foot, Matrix4);
  FIELD(0x110, area_parameters, F32[3]);
  FIELD(0x11C, step_magnitude, F32);  // in 1/128
  FIELD(0x160, foot_point, Vec4);
};

// An effect alone on a mount point, which may also emit tasks.
struct SingleMountedEffect : Record {
  SIZE(0x80);
  FIELD(0x00, counter, i32);
  FIELD(0x04, emission_period, u16);
  FIELD(0x06, emission_kind, u16);
  FIELD(0x08, parent, Ptr<Matrix4>);
  FIELD(0x0C, mount, Ptr<Matrix4>);
  FIELD(0x10, effect, MountedEffect);
  FIELD(0x40, attachment, u8[0x40]);  // What its spawned tasks hang on.
};

// The aim point from the machine, before it is turned by the aim angles.
GLOBAL(0x448F90, AimOffset, Vec4);

// What the FPU's square root gives for what it cannot take; the library's root is asked then.
inline bool IsNotANumber(F32 value) {
  return (value.bits & 0x7F800000) == 0x7F800000 && (value.bits & 0x7FFFFF) != 0;
}

// The pitch over the flat distance and the yaw of a way, into x, y and z of `angles`; both shot
// routines that turn toward the aim point take them so, and w is each caller's.
inline void AnglesAlong(Ptr<Vec4> angles, Ptr<Vec4> way) {
  const F32 flat = way->x * way->x + way->z * way->z;
  F32 across = Sqrt(flat);
  if (IsNotANumber(across)) across = FloatSquareRoot(flat);
  angles->x = FloatArcTangent2(way->y, across);
  angles->y = FloatArcTangent2(way->x, way->z);
  angles->z = 0.0f;
}

// The first weapon slot of a machine. The record has room for four.
inline Ptr<WeaponSlotRecord> FirstWeaponSlot(Ptr<MachineRecord> machine) {
  return machine->weapon_slots.As<WeaponSlotRecord>();
}
inline constexpr i32 kWeaponSlotRecords = 4;

inline Ptr<WeaponItem> FirstWeaponItem(Ptr<MachineRecord> machine) {
  return machine->spec->weapon_items;
}

inline Ptr<MachineRoutineRecord> FirstMachineRoutine(Ptr<MachineRecord> machine) {
  return machine->first_callback_slot.As<MachineRoutineRecord>();
}
inline Ptr<MachineRoutineRecord> SecondMachineRoutine(Ptr<MachineRecord> machine) {
  return machine->second_callback_slot.As<MachineRoutineRecord>();
}

inline Ptr<JointOffsetTimer> JointOffsetTimers(Ptr<MachineRecord> machine) {
  return machine->joint_offset_timers.As<JointOffsetTimer>();
}

// The joint list of a weapon item.
inline Ptr<JointChainList> JointChainOf(u8 index) {
  return ItemDefinitions.Load().As<JointChainTable>()->lists + static_cast<i32>(index);
}

// The lock-on block, and the iterator over its targets that a slot keeps.
inline Ptr<LockOnBlock> LockOnOf(Ptr<MachineRecord> machine) { return machine->lock_on; }

}  // namespace lifted
