// The effects: one pool of 512 records, each spawned from a definition of the game's data and
// given its behaviour by the routine that the definition's type names.
#pragma once

#include "lifted/effects/tasks/records.h"
#include "lifted/kit/kit.h"

namespace lifted {

struct ModelRecord;
struct ObjectRecord;
struct TaskRecord;

// An effect's definition, 256 bytes for each id from 1 to 384; the type's routine reads the rest.
struct EffectDefinition : Record {
  SIZE(0x100);
  FIELD(0x00, type, u16);  // into EffectTypeTable
  FIELD(0x02, task_kind, u16);
  FIELD(0x04, task_count, u16);
  FIELD(0x06, unk06, u16);
  FIELD(0x08, second_task_kind, u16);
  FIELD(0x0A, third_task_kind, u16);
  FIELD(0x0C, area_duration, u16);  // in frames
  FIELD(0x0E, count, u16);          // most often the lifetime in updates
  FIELD(0x10, area_strength, F32);  // the area effect starts only above 0.0
  FIELD(0x14, spread, F32);         // of a split; the growth of a scatter's radius step
  FIELD(0x18, damage, u8[8]);       // unless the spawner names another damage record
  FIELD(0x20, task_parameters, u8[0x50]);
  FIELD(0x20, contact_counts, u16[2]);  // of a collision pulse: its updates of contact damage
  FIELD(0x24, shot_speed, F32);  // of the shots that mission entities fire: distance per step
  FIELD(0x70, sound, i32);       // 0: none
  FIELD(0x74, sound_parameter, i32);
  FIELD(0x78, sound_distance, F32);
  FIELD(0x80, task_scale, F32);  // applied to the spawned tasks when above 0.0; a scatter's radius
  FIELD(0x84, task_scale_range, F32);  // of a spray's random sizes, above task_scale
  FIELD(0x90, area_parameters, F32[3]);
  FIELD(0x90, task_colour, Vec4);            // of an attached task
  FIELD(0xA0, burst_angle_offsets, F32[2]);  // x, y
  FIELD(0xA8, burst_flags, u32);

  enum BurstFlags : u32 { kOffsetBurstAngles = 0x1 };
};

// The work area of an effect that a task hosts: its burst timing and its companion tasks.
struct HostedEffectWork : Record {
  SIZE(0x1C);
  FIELD(0x00, burst_interval, u8);  // 1 to 255 frames
  FIELD(0x02, host_stamp, u16);     // the host's allocation frame
  FIELD(0x04, burst_frames, u16);   // left to count down
  FIELD(0x06, companion_frames, u16);
  FIELD(0x10, companions, Ptr<TaskRecord>[3]);
};

struct EffectRecord : Record {
  SIZE(0x100);
  FIELD(0x00, tag, i16);       // pool index + 1 (1 to 512) while in use, 0 when free; the handle
  FIELD(0x02, id, i16);        // of its definition
  FIELD(0x04, lifetime, i32);  // further pool updates
  FIELD(0x0C, side, i8);
  FIELD(0x0D, owner, i8);
  FIELD(0x0E, sound_slot, i16);  // -1: none
  FIELD(0x10, first_routine, Fn<void(Ptr<EffectRecord>)>);
  FIELD(0x14, second_routine, Fn<void(Ptr<EffectRecord>)>);
  FIELD(0x18, damage, Ptr<void>);
  FIELD(0x1C, state, u16);             // 0 running, 1 end requested, 2 ending
  FIELD(0x1E, pulse_count, u16);       // of a phase pulse: its running updates
  FIELD(0x20, definition, Ptr<u16>);   // whose first halfword is the type
  FIELD(0x24, spawn_word, u32);        // an argument of the spawn for the type's routine
  FIELD(0x24, host, Ptr<TaskRecord>);  // of an effect that a task hosts
  FIELD(0x28, attach, Ptr<void>);      // a matrix followed by a pointer to its parent matrix
  FIELD(0x30, matrix, Matrix4);
  FIELD(0x70, extra, Vec4);
  FIELD(0x80, position, Vec4);
  FIELD(0x90, angles, Vec4);
  FIELD(0xA0, growth, F32);  // 1.0 when it is spawned
  FIELD(0xA0, scale, Vec4);
  FIELD(0xB0, colour, Vec4);
  FIELD(0xC0, task, Ptr<TaskRecord>);  // of the types that keep one
  FIELD(0xC0, words, u32[16]);         // free for the type
  FIELD(0xC0, tasks_left, i32);        // of a spray or a scatter
  FIELD(0xC0, target, Ptr<void>);      // what a following effect follows
  FIELD(0xC0, hosted, HostedEffectWork);
  FIELD(0xC0, task_pair, Ptr<TaskRecord>[2]);    // of an opposed pair
  FIELD(0xC0, task_triple, Ptr<TaskRecord>[3]);  // on the effect's matrix
  FIELD(0xC0, task_slots, Ptr<TaskRecord>[4]);   // of a slot cycle
  FIELD(0xC0, model, Ptr<ModelRecord>);          // that a part emitter emits on
  FIELD(0xC0, followed, Ptr<ObjectRecord>);      // by an object follower
  // The parameter of an effect of type 28; the control word (1, -1 or 0) that the carrier of a
  // task-holding effect writes every frame.
  FIELD(0xC4, end_state, u32);   // of a phase follower: 0 running, 1 ending
  FIELD(0xC4, count_word, i32);  // a phased task's updates from 0; an object emitter's frames
  // A collision pulse counts its updates in it, from 0.
  FIELD(0xC8, type_word, i32);
  FIELD(0xC8, task_stamp, u16);  // a phased task's allocation frame, to know it from a successor
  FIELD(0xD4, main_task, Ptr<TaskRecord>);
  FIELD(0xD8, kept_tasks, Ptr<TaskRecord>[2]);
  FIELD(0xDC, carrier, Ptr<TaskRecord>);  // of a task trail
  FIELD(0xDC, cycle_count, i32);          // of a slot cycle: 0 to 31
  FIELD(0xE0, drift, F32[2]);             // of a drifting task: y, then x
  FIELD(0xE0, scatter_radius, F32);       // also the scale factor of an object emitter's tasks
  FIELD(0xE4, scatter_step, F32);

  enum State : u16 { kRunning = 0, kEndRequested = 1, kEnding = 2 };
  Ptr<EffectDefinition> Definition() const { return definition.Load().As<EffectDefinition>(); }
};

// More arguments for the type's routine than a spawn takes, built on the spawner's stack and
// valid only while the spawn runs.
struct EffectSpawnBlock : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x40, first_word, u32);
  FIELD(0x44, second_word, u32);
  FIELD(0x60, parameter, F32);
};

// The game reaches the effect of tag n at this base plus n records, so that tag 0 lies before the
// pool.
inline constexpr i32 kEffectTags = 512;
// The spec that the effect types fill before each spawn from a spec.
GLOBAL(0x1CB5F50, SharedTaskSpec, TaskSpec);
GLOBAL(0x3A5080, EffectRecordsByTag, EffectRecord[kEffectTags + 1]);
GLOBAL(0x3A5180, EffectPool, EffectRecord[kEffectTags]);

GLOBAL(0x44F310, DefaultEffectExtra, Vec4);
GLOBAL(0x44F330, DefaultEffectScale, Vec4);
GLOBAL(0x44F340, DefaultEffectColour, Vec4);
GLOBAL(0x45D420, EffectTypeTable, Fn<void(Ptr<EffectRecord>)>[]);
GLOBAL(0x4D96F4, EffectAllocCursor, i32);
GLOBAL(0x4D9718, TaskRingInstanceCount, i32);  // every third instance sounds
GLOBAL(0x4D9720, LiveEffectCount, i32);

}  // namespace lifted
