// What the spawners and the task types share: the table of task types, the short spawn spec and
// the default placement.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/task.h"

namespace lifted {

struct TaskTypeRow : Record {
  SIZE(0x28);
  FIELD(0x00, type_name, char[32]);
  FIELD(0x20, init_routine, Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>);
};
GLOBAL(0x44F4A0, taskTypeTable, TaskTypeRow[48]);

// A task made without a descriptor: its model, kind bytes, side and owner.
struct TaskSpec : Record {
  SIZE(0x10);
  FIELD(0x00, model_number, u32);
  FIELD(0x04, kind_bytes, u32);
  FIELD(0x04, attach_mode, u8);
  FIELD(0x05, type, u8);
  FIELD(0x06, draw_mode, u8);
  FIELD(0x07, kind_flags, u8);
  FIELD(0x08, side, u8);
  FIELD(0x09, owner, u8);
};

// The flight of a launched task, the spawner's own record, which must outlive the task.
struct LaunchParams : Record {
  SIZE(0x30);
  FIELD(0x00, default_lifetime, u16);  // when the speed gives no count
  FIELD(0x04, base_speed, F32);
  FIELD(0x08, range, F32);
  FIELD(0x0C, speed_spread, F32);  // each spread varies its value by up to this either way
  FIELD(0x18, pitch_spread, F32);
  FIELD(0x1C, yaw_spread, F32);
  FIELD(0x28, segment_back, F32);  // how far behind the task the look ahead starts
  FIELD(0x2C, collision_tick, u16);
  FIELD(0x2E, hit_effect_id, i16);  // 0 or less: the default effect
};

// Where a launched task is aimed, read only at its launch.
struct LaunchAim : Record {
  SIZE(0x60);
  FIELD(0x00, aim_point, Vec4);  // w 0: the task keeps the rotation it was spawned with
  FIELD(0x58, impact_effect_id, u32);
};

// The flight of a missile, one record of the game's data for each kind.
struct MissileParams : Record {
  SIZE(0x3C);
  FIELD(0x00, lifetime, u16);
  FIELD(0x02, guidance_param, u16);
  FIELD(0x04, launch_speed, F32);
  FIELD(0x0C, turn_rate, F32);
  FIELD(0x10, acceleration, F32);
  FIELD(0x14, max_speed, F32);
  FIELD(0x18, spread_a, F32);
  FIELD(0x1C, spread_b, F32);
  FIELD(0x20, accel_delay, u16);  // frames of flight before each starts
  FIELD(0x22, guidance_delay, u16);
  FIELD(0x2C, collision_delay, u16);
  FIELD(0x30, launch_sound, i32);
  FIELD(0x34, launch_sound_param, i32);
  FIELD(0x38, launch_sound_distance, F32);
};

// An angle is held inside an interval: above the upper bound one period is taken off, below the
// lower bound the other is added, as often as needed. Each routine has its own for each axis.
struct AngleInterval : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, period_down, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, period_up, F32);
};
// Every task routine that wraps its angles does it this way: strict comparisons, the upper bound
// first, and the angle stored after each of the two loops.
void HoldAngleInInterval(Ptr<F32> angle, Ptr<AngleInterval> wrap);

// The launch of a task that flies straight, at a spread speed and in a spread direction about its
// aim point, for as long as its range or the first obstacle on its way allows; then its routines.
void LaunchTowardAim(Ptr<TaskRecord> task, Fn<void(Ptr<TaskRecord>)> update,
                     Fn<void(Ptr<TaskRecord>, i32)> hit);

// position x, y and z += velocity's, as one quadword add: w stays.
void MoveTaskByVelocity(Ptr<TaskRecord> task);

// An effect at a task's impact point, with the task's side and owner, as the projectile types
// spawn them.
Ptr<void> SpawnAtImpact(Ptr<TaskRecord> task, i32 id, Ptr<Vec4> rotation, Ptr<void> options);

// After a contact with a target: the large-target effect for a mission entity of kind 50 or 51,
// else the spark and the flash. Every type that spawns them spawns exactly these.
void SpawnTargetEffects(Ptr<TaskRecord> task);

// The model table has room for this many entries before the area effect slots that follow it.
constexpr u32 kModelTableEntries = 880;

}  // namespace lifted
