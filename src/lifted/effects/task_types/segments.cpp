// The link segment, which drifts and stretches toward its partner; the accelerating drift, pushed
// off its course each frame; and the straight gather, which flies back along its turned angles.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kSegmentMatrix = 0x20;  // of attachMode
constexpr u16 kSegmentLifetime = 40;
constexpr F32 kSegmentLengthDivisor = 1.5f;

Ptr<TaskParameterWords> WordsOf(Ptr<TaskRecord> task) { return task.As<TaskParameterWords>(); }

}  // namespace

// A segment names its partner in trailPrevious and the segment whose partner it is in trailLink;
// its spawner leaves its velocity in targetPoint.
void InitLinkSegmentTask::Body(Ptr<TaskRecord> task) {
  task->attachMode = static_cast<u8>(task->attachMode | kSegmentMatrix);
  task->lifetime = kSegmentLifetime;
  task->updateRoutine = UpdateLinkSegmentTask;
  task->secondPassRoutine = AlignLinkSegmentTask;
  task->velocity->x = task->targetPoint->x;
  task->velocity->y = task->targetPoint->y;
  task->velocity->z = task->targetPoint->z;
  task->velocity->w = 1.0f;
  VectorScale(&task->scale, &task->scale, 2.0f);
}

void UpdateLinkSegmentTask::Body(Ptr<TaskRecord> task) {
  VectorAdd(&task->position, &task->position, &task->velocity);
  VectorAdd(&task->position, &task->position, SecondPushDirection);
  if (task->lifetime != 1) return;
  const Ptr<TaskRecord> back = task->trailLink;
  if (back) back->trailPrevious = nullptr;  // it must not aim at a task about to end
}

void AlignLinkSegmentTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> partner = task->trailPrevious;
  if (partner) {
    const F32 distance = Distance3(&partner->position, &task->position);
    task->rotation->x = ElevationTo(&partner->position, &task->position);
    task->rotation->y = HeadingTo(&partner->position, &task->position);
    task->rotation->w = 1.0f;
    task->rotation->z = 0.0f;
    task->scale->z = distance / kSegmentLengthDivisor;
  }
  const F32 scale = LinkScaleFactor, alpha = LinkAlphaFactor;
  const F32 x = task->scale->x * scale, y = task->scale->y * scale;
  const F32 a = task->colour->w * alpha;
  task->scale->x = x;
  task->scale->y = y;
  task->colour->w = a;
}

void InitAcceleratingDriftTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  const u16 life = words->lifetime;
  const F32 speed = words->speed, acceleration = words->rate;
  task->lifetime = life;
  task->speed = speed;
  task->acceleration = acceleration;
  AnglesToDirection(&task->direction, &task->rotation);
  VectorScale(&task->velocity, &task->direction, task->speed);
  task->updateRoutine = UpdateAcceleratingDriftTask;
}

void UpdateAcceleratingDriftTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  VectorAdd(&task->position, &task->position, &task->velocity);
  ApplyTaskAcceleration(task);
  if (words->pushFirst != 0) VectorAdd(&task->velocity, &task->velocity, FirstPushDirection);
  if (words->pushSecond != 0) VectorAdd(&task->velocity, &task->velocity, SecondPushDirection);
  task->colour->w = task->colour->w - words->fadeStep;
}

void InitStraightGatherTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  const F32 increment = words->speed;
  const i32 m = words->frames;
  task->speed = 0.0f;
  task->updateRoutine = UpdateStraightGatherTask;
  task->lifetime = words->lifetime;
  const F32 travel = (increment * ToFloat(m + m * m)) * 0.5f;
  AnglesToDirection(&task->direction, &task->rotation);
  VectorScale(&task->velocity, &task->direction, travel);
  VectorAdd(&task->position, &task->position, &task->velocity);
  TurnAbout(task, StraightGatherTurn);
  AnglesToDirection(&task->direction, &task->rotation);
}

void UpdateStraightGatherTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  task->speed = task->speed + words->speed;
  VectorScale(&task->velocity, &task->direction, task->speed);
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->colour->w = task->colour->w + words->rate;
}

}  // namespace lifted
