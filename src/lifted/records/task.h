// Tasks: the world's short-lived objects, such as shots and effects, each with its own routines.
#pragma once

#include "lifted/records/model.h"

namespace lifted {

// What the tasks of one kind share, 256 bytes a kind.
struct TaskDescriptor : Record {
  SIZE(0x100);
  FIELD(0x00, kind_bytes, u32);  // the task's attach_mode, type, draw_mode and kind_flags
  FIELD(0x00, attach_mode, u8);
  FIELD(0x04, play_flags, u8);
  FIELD(0x05, spawn_mode, u8);
  // Steps in one cycle of the sequence; for a kind that an effect emits, twice its period.
  FIELD(0x08, cycle_length, u16);
  FIELD(0x0A, ticks_per_step, u16);
  FIELD(0x0C, first_model, u16);
  FIELD(0x0E, model_count, u16);
  FIELD(0x10, colour_key_times, u16[4]);  // of the middle keys, in steps
  FIELD(0x18, scale_key_times, u16[3]);
  FIELD(0x1E, child_kind, u16);
  FIELD(0x20, colour_start, F32[4]);
  FIELD(0x30, grow_rate, F32);
  FIELD(0x30, colour_middle, F32[4]);
  FIELD(0x34, shrink_rate, F32);
  FIELD(0x38, fade_in_rate, F32);
  FIELD(0x3C, fade_out_rate, F32);
  FIELD(0x40, colour_end, F32[4]);
  // The scale's keys; a mounted effect's full, flickering and off sizes.
  FIELD(0x50, scale_start, Vec4);
  FIELD(0x60, scale_middle, Vec4);
  FIELD(0x70, scale_end, Vec4);
  FIELD(0x80, spin_speed, F32);
  FIELD(0x80, spin, F32[3]);
  FIELD(0x90, light_strength, F32);
  FIELD(0x94, kind_param, u32);
  FIELD(0x98, collision_radius, F32);  // at scale 1
  FIELD(0x9C, emit_interval, u8);
  FIELD(0x9D, emit_fade_frames, u8);
  FIELD(0x9E, emit_level, u8);
  FIELD(0xA0, light_colour, u8[4]);
  FIELD(0xA4, light_duration, i16);
  FIELD(0xA6, burst_hold_frames, u16);  // the hosted effect's, after an attached burst task
  FIELD(0xA8, anim_frame_count, u8);
  FIELD(0xA9, anim_ticks_per_step, u8);
  FIELD(0xAA, anim_first_frame, u16);
  FIELD(0xAC, anim_step, i16);
  FIELD(0xAE, anim_sub_start, u16);
  // Of a kind that hosts an effect, from here: its bursts of tasks of this kind and its companions.
  FIELD(0xB0, burst_size, u8);
  FIELD(0xB1, burst_count, u8);
  FIELD(0xB2, burst_interval, u8);  // 0 counts as 1
  FIELD(0xB3, burst_flags, u8);
  FIELD(0xB4, burst_spread, F32[3]);
  FIELD(0xC0, burst_angle_offsets, F32[2]);
  FIELD(0xC8, burst_angle_spreads, F32[2]);
  FIELD(0xE0, companion_kinds, u16[3]);
  FIELD(0xE8, companion_frames, u16[3]);

  enum SpawnMode : u8 { kPlain = 0, kDeferred = 2 };
  enum BurstFlags : u8 { kWorldBursts = 0x01 };  // placed in the world and left unattached
  enum PlayFlags : u8 { kEndless = 0x01, kLoopsModels = 0x02, kFixedAngles = 0x04 };
};

struct TaskRecord : Record {
  SIZE(0x180);
  FIELD(0x000, slot_number, i16);  // 1 + its index; 0 while the slot is free.
  FIELD(0x002, flags, u8);
  FIELD(0x003, spawn_flags, u8);
  FIELD(0x004, model, Ptr<ModelRecord>);
  FIELD(0x008, lifetime, u16);  // Frames left; 0 for no limit.
  FIELD(0x00A, free_cooldown, u16);
  FIELD(0x00C, attach_mode, u8);
  FIELD(0x00C, kind_bytes, u32);  // attach_mode, type, draw_mode and kind_flags as one word
  FIELD(0x00D, type, u8);
  FIELD(0x00E, draw_mode, u8);
  FIELD(0x00F, kind_flags, u8);
  FIELD(0x010, kind_param, u32);
  FIELD(0x010, depth_offset, F32);  // Added to the depth of the screen matrix.
  FIELD(0x014, speed, F32);
  FIELD(0x018, acceleration, F32);
  FIELD(0x01C, sound_slot, u8);
  FIELD(0x01E, spawn_frame, u16);
  FIELD(0x020, attach_target, Ptr<Matrix4>);

  // Hits.
  FIELD(0x024, damage_record, Ptr<void>);
  FIELD(0x028, collision_mode, u8);
  FIELD(0x029, contact_mode, u8);
  FIELD(0x02A, contact_kind, u8);
  FIELD(0x02B, collision_active, u8);
  FIELD(0x02C, side, i8);
  FIELD(0x02D, owner, u8);
  FIELD(0x02E, target_kind, u8);
  FIELD(0x02F, target_index, u8);
  FIELD(0x03C, segment_hit, u8);
  FIELD(0x03D, segment_hit_kind, u8);
  FIELD(0x03E, hit_object_ref, u16);

  // Behaviour.
  FIELD(0x030, update_routine, Fn<void(Ptr<TaskRecord>)>);
  FIELD(0x034, hit_routine, Fn<void(Ptr<TaskRecord>, i32 contact_kind)>);
  FIELD(0x038, second_pass_routine, Fn<void(Ptr<TaskRecord>)>);
  FIELD(0x100, contact_routine, Fn<void(Ptr<TaskRecord>, i32 contact_kind, u32 other)>);
  FIELD(0x104, draw_routine, Fn<void(Ptr<ModelRecord>, Ptr<TaskRecord>, Ptr<Matrix4> screen)>);
  FIELD(0x108, kill_routine, Fn<void(Ptr<TaskRecord>, i32 reason)>);

  FIELD(0x040, sequence_tick, u16);
  FIELD(0x042, anim_mode, u16);
  FIELD(0x044, descriptor, Ptr<TaskDescriptor>);
  FIELD(0x048, spawn_params, Ptr<void>);
  FIELD(0x04C, spawn_target, Ptr<void>);
  FIELD(0x050, impact_position, Vec4);
  FIELD(0x060, direction, Vec4);
  FIELD(0x070, velocity, Vec4);  // Of an emitted child: the change of its colour.
  FIELD(0x080, position, Vec4);
  FIELD(0x090, rotation, Vec4);
  FIELD(0x0A0, scale, Vec4);
  FIELD(0x0B0, colour, Vec4);

  // An emitted child keeps its matrix here; other types use parts of it.
  FIELD(0x0C0, own_matrix, Matrix4);
  // Of a trail segment, the one before it; of a homing task, the task it chases; other types clear
  // it together with linked_task.
  FIELD(0x0C0, trail_previous, Ptr<TaskRecord>);
  FIELD(0x0C0, drive_grown, u32);  // of a task an effect drives: 1 once it first reached its size
  FIELD(0x0C4, trail_link, Ptr<TaskRecord>);  // a missile's newest segment, a segment's next
  FIELD(0x0C8, attached_task, Ptr<TaskRecord>);
  FIELD(0x0D0, linked_task, Ptr<TaskRecord>);
  // Copied from the shooter's record at set-up: its target, the effect fired and the end effect.
  FIELD(0x0D4, shot_target, u32);
  FIELD(0x0D8, fire_effect, u32);
  FIELD(0x0DC, impact_effect, u32);
  FIELD(0x0E0, length, F32);
  // Of a missile, its target's centre; of a trail segment, its drift each frame.
  FIELD(0x0E0, target_point, Vec4);
  FIELD(0x0E4, alpha_rate, F32);         // the alpha taken off (drifting tasks) or added each frame
  FIELD(0x0E8, gather_alpha_rate, F32);  // of a gathering task, the alpha added each frame
  FIELD(0x0F0, spin_rate, F32[3]);
  FIELD(0x0F0, target_distance, F32);  // of a homing task, to what it chased in this frame

  // The frame animation.
  FIELD(0x110, anim_first_frame, i16);
  FIELD(0x112, anim_frame, i16);
  FIELD(0x114, anim_loop_frame, u16);
  FIELD(0x116, anim_end_frame, i16);
  FIELD(0x118, anim_step, i16);
  FIELD(0x11A, anim_tick, u8);
  FIELD(0x11B, anim_ticks_per_step, u8);
  FIELD(0x11C, anim_sub_start, u16);
  FIELD(0x11E, anim_sub_counter, u16);

  FIELD(0x120, area_effect_params, F32[3]);
  FIELD(0x120, light_colour, Vec4);  // of a task that an effect lights
  FIELD(0x12C, area_effect_strength, F32);
  FIELD(0x130, area_effect_duration, i16);
  FIELD(0x132, type_flags, u16);  // each type its own: a missile armed, a mine touchy
  FIELD(0x144, scale_factor, F32);
  FIELD(0x148, emit_interval, u8);
  FIELD(0x149, emit_fade_frames, u8);
  FIELD(0x14C, emit_colour_scale, F32);

  enum Flags : u8 {
    kKillRequested = 0x01,
    kDying = 0x02,
    kColourGiven = 0x04,
    kFrozen = 0x08,
    kTargetable = 0x40,
  };
  enum SpawnFlags : u8 {
    kFirstFrame = 0x01,
    kPlainSpawn = 0x02,
    kFullSpawn = 0x04,
    kSpecSpawn = 0x08,
  };
  // The orientation of the screen matrix. kFacesCamera counts only with kRelativeToTarget and
  // kZyxOrder only with kOriented; with none of the four main bits the task faces the camera.
  enum AttachMode : u8 {
    kOriented = 0x01,
    kFacesCamera = 0x02,
    kZyxOrder = 0x10,
    kAxisMode = 0x20,
    kRelativeToTarget = 0x40,
    kAttached = 0x80,
  };
  enum KindFlags : u8 { kHasDrawRoutine = 0x10 };
};

GLOBAL(0x342900, TaskPool, TaskRecord[512]);

// Where a task goes when its spawner gives no position or rotation; where a camera aims when its
// object is missing.
GLOBAL(0x44F320, DefaultEffectVector, Vec4);
GLOBAL(0x4D9650, taskAllocCursor, i32);
GLOBAL(0x372900, modelTable, ModelRecord[]);

// The tasks that ran in this frame, in pool order.
GLOBAL(0x43D500, activeTaskList, Ptr<TaskRecord>[512]);
GLOBAL(0x4D941C, activeTaskCount, i32);

}  // namespace lifted
