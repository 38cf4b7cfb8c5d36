// The aimed shot: it flies along the velocity its launcher gave it while its model, scale and
// colour follow its descriptor, and it ends with its linked task at its end or on a hit.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D8108, AimedShotAngleWraps, AngleInterval[3]);

constexpr i32 kLaunchedCollision = 1;
constexpr u16 kCarriedFrames = 3;
constexpr i32 kSegments = 0;

}  // namespace

void UpdateAimedShotTask::Body(Ptr<TaskRecord> task) {
  const u32 count = task->sequenceTick;
  task->sequenceTick = static_cast<u16>(count + 1);
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const Ptr<LaunchParams> params = task->spawnParams.Load().As<LaunchParams>();
  const u32 updates_per_frame = descriptor->ticksPerStep;
  const i32 frame = static_cast<i32>(updates_per_frame >= 2 ? count / updates_per_frame : count);
  const i32 model = LookupTaskFrame(descriptor, frame);
  task->model = &modelTable[model];
  VectorAdd(&task->position, &task->position, &task->velocity);
  const i32 frames = descriptor->cycleLength;
  if (!(frame > frames - 1)) {
    const F32 t = ToFloat(frame) / ToFloat(frames - 1);
    EvaluateKeyCurve(&task->scale->x, descriptor->scaleKeyTimes, &descriptor->scaleStart->x,
                     &descriptor->scaleMiddle->x, &descriptor->scaleEnd->x, frames, 0, 3, t,
                     kSegments);
    EvaluateKeyCurve(&task->colour->x, descriptor->colourKeyTimes, descriptor->colourStart,
                     descriptor->colourMiddle, descriptor->colourEnd, frames, 0, 4, t, kSegments);
  }
  if (task->spawnFlags & TaskRecord::kPlainSpawn) {
    StartTaskAreaEffect(task, &task->colour->x, 1, descriptor->lightStrength);
  }
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &AimedShotAngleWraps[axis]);
  }
  if (frame == params->collisionTick) SetTaskCollision(task, kLaunchedCollision);
  if (task->lifetime == 1) {
    KillTaskWithLinked(task);
    return;
  }
  const Ptr<TaskRecord> linked = task->linkedTask;
  if (!linked) return;
  MoveQuad(&linked->position, &task->position);
  linked->lifetime = kCarriedFrames;
  linked->scaleFactor = task->scaleFactor;
}

void AimedShotTaskHit::Body(Ptr<TaskRecord> task, i32) {
  if (task->impactEffect != 0) {
    const i8 side = task->side;
    const i8 owner = static_cast<i8>(task->owner.Load());
    SpawnEffect(static_cast<i16>(task->impactEffect.Load()), side, owner, nullptr,
                &task->impactPosition, &task->rotation, nullptr, nullptr, 0);
  }
  KillTaskWithLinked(task);
}

}  // namespace lifted
