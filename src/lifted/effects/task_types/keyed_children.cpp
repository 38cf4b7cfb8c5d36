// The children that a task spawns for one key of its spawn table, at its own place or, when it
// sits on an object, at its place in the world; each attached to the object that the table's
// caller names.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kFollowsMatrix = 0x80, kOtherMatrix = 0x20;  // of attach_mode
constexpr u8 kOnObject = TaskRecord::kRelativeToTarget, kFacing = TaskRecord::kFacesCamera;
constexpr i32 kSlots = 3;

// Its world place: its own matrix on that of its object, taken apart again.
struct WorldPlace : Record {
  SIZE(0x70);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, matrix, Matrix4);
};

}  // namespace

i32 SpawnKeyedChildTasks::Body(Ptr<TaskRecord> task, Ptr<KeyedSpawnTable> table,
                               Ptr<AttachRecord> attach, u32 key) {
  Local<WorldPlace> place;
  for (i32 slot = 0; slot < kSlots; ++slot) {
    const u16 kind = table->kinds[slot];
    if (kind == 0) continue;
    if (table->keys[slot] != key) continue;
    const u8 mode = task->attach_mode;
    if (mode & (kFollowsMatrix | kOtherMatrix)) continue;
    Ptr<Vec4> position = &task->position, rotation = &task->rotation, scale = &task->scale;
    if (mode & kOnObject) {
      if (mode & kFacing) continue;
      BuildObjectMatrix(&place->matrix, task);
      MatrixMultiply(&place->matrix, task->attach_target, &place->matrix);
      DecomposeMatrix(&place->matrix, &place->position, &place->rotation, &place->scale);
      position = &place->position;
      rotation = &place->rotation;
      scale = &place->scale;
    }
    const Ptr<TaskRecord> child =
        SpawnTask(kind, 0, 0, Word(position), Word(rotation), Word(scale), Word(&task->colour),
                  task->side, task->owner, Word(task->damage_record.Load()));
    if (child) AttachTaskObject(child, attach->target.Load()->matrix);
  }
  return 0;
}

}  // namespace lifted
