// Spawning a task from a short spec of its model, kind bytes, side and owner, with no descriptor;
// and the tinted task attached to a matrix that is made that way.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kPlacementQuads = 8;  // position to the end of the record's first half

constexpr u8 kTintedAttachMode = TaskRecord::kAttached | TaskRecord::kOriented;
constexpr u8 kTintedType = 0x29;
constexpr u8 kTintedDrawMode = 0x48;

}  // namespace

Ptr<TaskRecord> SpawnTaskFromSpec::Body(Ptr<TaskSpec> spec, Ptr<void> placement, Ptr<void> damage) {
  if (!spec) return nullptr;
  // The game takes the model number unchecked; one past the model table makes no task here.
  const u32 model_number = spec->model_number;
  if (model_number >= kModelTableEntries) return nullptr;
  const Ptr<TaskRecord> task = AllocTask();
  if (!task) return task;
  task->spawn_flags = task->spawn_flags | TaskRecord::kSpecSpawn;
  task->kind_bytes = spec->kind_bytes;
  task->model = &modelTable[model_number];
  task->side = static_cast<i8>(spec->side.Load());
  task->damage_record = damage;
  task->owner = spec->owner;
  if (placement) CopyQuadwords(&task->position, placement, kPlacementQuads);
  InitTaskByType(task);
  task->lifetime = static_cast<u16>(task->lifetime + 1);
  return task;
}

Ptr<TaskRecord> SpawnTaskTinted::Body(i32 model_number, Ptr<Vec4> colour, Ptr<Matrix4> matrix) {
  Local<TaskSpec> spec;
  ClearWords(spec, 4);
  spec->draw_mode = kTintedDrawMode;
  spec->model_number = static_cast<u32>(model_number);
  spec->attach_mode = kTintedAttachMode;
  spec->type = kTintedType;
  const Ptr<TaskRecord> task = SpawnTaskFromSpec(spec, nullptr, nullptr);
  if (task) {
    task->attach_target = matrix;
    VectorCopy(&task->colour, colour);
  }
  return task;
}

}  // namespace lifted
