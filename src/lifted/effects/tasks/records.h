// What the spawners and the task types share: the table of task types, the short spawn spec and
// the default placement.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/task.h"

namespace lifted {

struct TaskTypeRow : Record {
  SIZE(0x28);
  FIELD(0x00, typeName, char[32]);
  FIELD(0x20, initRoutine, Fn<i32(Ptr<TaskRecord>, Ptr<TaskRecord>)>);
};
GLOBAL(0x44F4A0, taskTypeTable, TaskTypeRow[48]);

// Where a task goes when its spawner is given no position or rotation.
GLOBAL(0x44F320, defaultSpawnVector, Vec4);

// A task made without a descriptor: its model, kind bytes, side and owner.
struct TaskSpec : Record {
  SIZE(0x10);
  FIELD(0x00, modelNumber, u32);
  FIELD(0x04, kindBytes, u32);
  FIELD(0x04, attachMode, u8);
  FIELD(0x05, type, u8);
  FIELD(0x06, drawMode, u8);
  FIELD(0x07, kindFlags, u8);
  FIELD(0x08, side, u8);
  FIELD(0x09, owner, u8);
};

// An angle is held inside an interval: above the upper bound one period is taken off, below the
// lower bound the other is added, as often as needed. Each routine has its own for each axis.
struct AngleWrap : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, period_down, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, period_up, F32);
};
// Every task routine that wraps its angles does it this way: strict comparisons, the upper bound
// first, and the angle stored after each of the two loops.
void HoldAngleInInterval(Ptr<F32> angle, Ptr<AngleWrap> wrap);

// The model table has room for this many entries before the area effect slots that follow it.
constexpr u32 kModelTableEntries = 880;

}  // namespace lifted
