// The direction of a pair of angles through the sine table, a task's random heading, the mission
// entities of two object numbers, and the count of the ring effects.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/tables.h"
#include "lifted/records/task.h"

namespace lifted {

// A full turn in the unit of the angles: the table's 4096 steps span it.
GLOBAL(0x4D8798, SineStepTurn, F32);

namespace {

constexpr F32 kSineSteps = 4096.0f;
constexpr i32 kStepMask = 0xFFF, kQuarterTurnSteps = 1024;
constexpr i32 kEntityRef = 1;
constexpr u16 kFirstLargeObject = 50, kLargeObjects = 2;

// A negative angle wraps into the table; one of less than a step truncates to step 0.
i32 SineStep(F32 angle) { return Trunc(angle * kSineSteps / SineStepTurn) & kStepMask; }

}  // namespace

// The first angle is the elevation, the second the heading from +z toward +x. Both are read
// before the direction is written, so the two may be the same vector.
void AnglesToDirection::Body(Ptr<Vec4> direction, Ptr<Vec4> angles) {
  const F32 elevation = angles->x;
  const F32 heading = angles->y;
  const i32 i = SineStep(elevation);
  const i32 j = SineStep(heading);
  const F32 sin_i = SineTable[i];
  const F32 cos_i = SineTable[i + kQuarterTurnSteps];
  const F32 sin_j = SineTable[j];
  const F32 cos_j = SineTable[j + kQuarterTurnSteps];
  direction->x = cos_i * sin_j;
  direction->y = sin_i;
  direction->w = 1.0f;
  direction->z = cos_i * cos_j;
}

void RandomizeTaskDirection::Body(Ptr<TaskRecord> task) {
  task->speed = task->descriptor->collision_radius * task->scale->x;
  RandomDirection(&task->direction, 1.0f);
}

i32 IsEntityRef50or51::Body(i32 kind, i32 index) {
  if (kind != kEntityRef) return 0;
  const Ptr<EntityRecord> entity = GetMissionEntity(index);
  if (!entity) return 0;
  const Ptr<ObjectRecord> object = entity->object;
  if (!object) return 0;
  const u16 number = object->model_id;
  return static_cast<u16>(number - kFirstLargeObject) < kLargeObjects ? 1 : 0;
}

void ClearEffectSpawnCounter::Body() { TaskRingInstanceCount = 0; }

}  // namespace lifted
