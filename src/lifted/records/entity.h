// Mission entities: the controllers of a mission's enemies, turrets and vehicles. Entity i drives
// object i of pool 2.
#pragma once

#include "lifted/records/object.h"

namespace lifted {

struct ActionEntry;
struct RouteBox;
struct TaskRecord;

using EntityRoutine = Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>)>;
// Gets a message and the address of its further arguments, 8 bytes each.
using EntityMessageRoutine = Fn<i32(Ptr<EntityRecord>, i32 message, Ptr<u64> arguments)>;
// A state handler; `entering` is 1 when a state change runs it at once.
using EntityState = Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32 entering)>;

// A point on a part of the entity's model that effects start from: a frame whose last row is
// the point, and the part's matrix, which is 0 when the slot is not defined.
struct EntityEffectSlot : Record {
  SIZE(0x50);
  FIELD(0x00, frame, Matrix4);
  FIELD(0x40, defined, u32);
};

struct EntityRecord : Record {
  SIZE(0x200);
  FIELD(0x000, object, Ptr<ObjectRecord>);
  FIELD(0x004, type, u16);
  FIELD(0x006, index, u8);
  FIELD(0x007, active, u8);
  FIELD(0x008, life_flags, u8);
  FIELD(0x008, flag_bits, u64);
  FIELD(0x009, held_sound, u8);
  FIELD(0x00A, second_sound, u8);
  FIELD(0x00C, hit_points, u16);
  FIELD(0x00E, control_flags, u8);
  FIELD(0x00E, control_word, u16);  // control_flags and the byte after it
  FIELD(0x00F, more_control_flags, u8);
  FIELD(0x010, heading_source, Ptr<void>);
  FIELD(0x014, linked_parts, Ptr<EntityRecord>[2]);
  FIELD(0x018, more_flag_bits, u64);  // the feedback flags are its bits 32 to 39
  FIELD(0x01C, feedback_flags, u8);
  FIELD(0x01D, action_mode, i8);
  FIELD(0x01E, move_direction, i8);  // Eighths of a turn from ahead; 8 for none.
  FIELD(0x01F, held_direction, i8);  // kept by a kind at a change of state
  FIELD(0x020, destruction_countdown, u16);
  FIELD(0x024, stun_timer, u16);
  FIELD(0x026, state_timer, i16);
  FIELD(0x028, requests, u16);
  FIELD(0x02A, previous_requests, u16);
  FIELD(0x02C, previous_locked_target, Ptr<ObjectRecord>);
  FIELD(0x030, action_slot, Ptr<ActionListEntry>);  // of the object's list, when it chose
  FIELD(0x034, action_row, Ptr<ActionEntry>);
  FIELD(0x038, action_duration, u16);
  FIELD(0x03A, action_elapsed, u16);
  FIELD(0x03C, action_scratch_a, u16);  // each action has its own use for these
  FIELD(0x03E, action_scratch_b, u16);

  FIELD(0x040, state_handler, EntityState);
  FIELD(0x044, motion_routine, EntityRoutine);
  FIELD(0x048, animation_routine, Fn<void(Ptr<ObjectRecord>)>);
  FIELD(0x04C, frame_callback, Fn<void(Ptr<ObjectRecord>)>);
  FIELD(0x050, finaliser, Fn<void(Ptr<EntityRecord>)>);
  FIELD(0x054, attack_routine, EntityRoutine);
  FIELD(0x058, drive_routine, EntityRoutine);
  FIELD(0x060, attach_matrix, Ptr<Matrix4>);  // What the entity follows once attached.

  FIELD(0x064, burst_countdown, u16);
  FIELD(0x066, weapon_flags, u8);
  FIELD(0x067, locked_frames, u8);
  FIELD(0x068, effects, i16[4]);
  FIELD(0x070, kind_bytes, u8[2]);    // Each kind has its own use for these.
  FIELD(0x070, burst_shots, i8);      // of a burst shooter: shots left in the burst
  FIELD(0x070, rest_yaw, F32);        // of a mounted turret
  FIELD(0x070, first_mounts, u8[4]);  // of each weapon, on a kind with mounts on its parts
  FIELD(0x071, burst_row, u8);        // the effect row of its next shot
  FIELD(0x072, shot_interval, i8);
  FIELD(0x073, alternates_weapons, u8);
  FIELD(0x074, mount_counts, u8[4]);
  FIELD(0x078, parts_lost, u32);  // one bit for each way of losing a part, once
  FIELD(0x080, blocked_shots, u8);
  FIELD(0x080, message_routine, EntityMessageRoutine);  // the script's view of +0x080 to +0x083
  FIELD(0x081, flinch, u8);
  FIELD(0x082, spawn_variant, u8);
  FIELD(0x084, assigned_target, Ptr<ObjectRecord>);
  FIELD(0x088, assigned_target_percent, u8);
  FIELD(0x089, volleys_in_burst, u8);
  FIELD(0x08A, reserve, i16);
  FIELD(0x08C, unk8C, u8);  // 8, or 0 for an object spawned so
  FIELD(0x08D, script_byte, u8);
  FIELD(0x090, last_target_centre, Vec4);
  FIELD(0x0A0, route_goal, Vec4);  // Survives a reset.
  FIELD(0x0B0, target_displacement, Vec4);
  FIELD(0x0C0, aimed_target, Ptr<ObjectRecord>);  // at the last aim of its parts
  FIELD(0x0C4, aim_ramp, u8);                     // aims since the start or a new target
  FIELD(0x0C5, aiming, u8);                       // 1 while its parts are aimed
  FIELD(0x0D0, reference_point, Vec4);
  FIELD(0x0E0, previous_position, Vec4);
  FIELD(0x0F0, velocity, Vec4);
  FIELD(0x100, area_max_x, F32);
  FIELD(0x104, area_max_z, F32);
  FIELD(0x108, area_min_x, F32);
  FIELD(0x10C, area_min_z, F32);
  FIELD(0x110, aim_pitch, F32);
  FIELD(0x114, yaw, F32);
  FIELD(0x11A, effect_mode, u8);        // the mode effect's while ground_height is not
  FIELD(0x11B, effect_mode_above, u8);  // below level_height, and while it is
  FIELD(0x120, aim_direction, Vec4);
  FIELD(0x130, dash_countdown, u8);
  FIELD(0x131, action_countdown, u8);
  FIELD(0x132, weapon_cooldown, u16);
  FIELD(0x134, vertical_pull, F32);
  FIELD(0x138, unk138, F32);
  FIELD(0x13C, yaw_rate, F32);
  FIELD(0x140, collision_correction, F32[2]);
  FIELD(0x148, pitch_rate, F32);
  FIELD(0x14C, range_limit, F32);
  FIELD(0x150, ground_height, F32);  // under the object, at the last ground probe
  FIELD(0x154, level_height, F32);
  FIELD(0x158, largest_damage, i16);
  FIELD(0x15A, largest_damage_source, u16);
  FIELD(0x15C, target_hold_countdown, u16);
  FIELD(0x15E, armour_mode, u8);
  FIELD(0x15F, request_mode, u8);
  FIELD(0x160, chosen_target, Ptr<ObjectRecord>);
  FIELD(0x164, target_distance, F32);  // Across the ground, at the last tick with a target.
  FIELD(0x168, locked_target, Ptr<ObjectRecord>);
  FIELD(0x16C, previous_weapon, i8);
  FIELD(0x16D, stuck_count, u8);  // choices in a row made about one spot
  FIELD(0x16E, weapon_choice_cooldown, u8);
  FIELD(0x16F, weapon, i8);
  FIELD(0x170, approaching_task, Ptr<TaskRecord>);  // chosen by an action that avoids it
  FIELD(0x174, more_effects, i16[2]);
  FIELD(0x178, second_pair_effects, i16[2]);
  FIELD(0x17C, route_box, Ptr<RouteBox>);
  FIELD(0x180, tick_position, Vec4);  // The object's, at the start of the last tick.

  enum LifeFlags : u8 { kDying = 0x40, kDead = 0x80 };
  enum ControlFlags : u8 {
    kWasReset = 0x01,
    kHasTarget = 0x02,
    kMayAttack = 0x08,
    kStunProof = 0x10,
    kFlinchProof = 0x20,
    kHitProof = 0x80,
  };
};

// The entity code and the mission code each keep a pointer to the same table.
GLOBAL(0x4D95F8, EntityTable, Ptr<EntityRecord>);
GLOBAL(0x4D95FC, LastEntity, Ptr<EntityRecord>);
GLOBAL(0x4D9600, EntityObjects, Ptr<ObjectRecord>);
GLOBAL(0x4D960C, EntityCount, i32);
GLOBAL(0x4D9380, MissionEntities, Ptr<EntityRecord>);
GLOBAL(0x4D9640, EntityEffectSlots, Ptr<EntityEffectSlot[24]>);

}  // namespace lifted
