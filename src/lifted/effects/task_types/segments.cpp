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

// Three independent tasks share this code, each with an init that installs its own update routine.
// Link segments form a chain through trail_previous and trail_link: the update moves a segment,
// and the second pass then aims and stretches it at its partner. The drift and the gather take
// their settings from parameter words laid over the task record, and their updates go on reading
// those words. In both, the word named rate has a different use: acceleration in the drift, an
// alpha step in the gather.
constexpr u8 kSegmentMatrix = 0x20;  // of attach_mode
constexpr u16 kSegmentLifetime = 40;
constexpr F32 kSegmentLengthDivisor = 1.5f;

Ptr<TaskParameterWords> WordsOf(Ptr<TaskRecord> task) { return task.As<TaskParameterWords>(); }

}  // namespace

// A segment names its partner in trail_previous and the segment whose partner it is in trail_link;
// its spawner leaves its velocity in target_point.
void InitLinkSegmentTask::Body(Ptr<TaskRecord> task) {
  task->attach_mode = static_cast<u8>(task->attach_mode | kSegmentMatrix);
  task->lifetime = kSegmentLifetime;
  task->update_routine = UpdateLinkSegmentTask;
  task->second_pass_routine = AlignLinkSegmentTask;
  task->velocity->x = task->target_point->x;
  task->velocity->y = task->target_point->y;
  task->velocity->z = task->target_point->z;
  task->velocity->w = 1.0f;
  // The doubled x and y are the start from which the second pass scales each frame; the doubled z
  // lasts only until a partner sets the length.
  VectorScale(&task->scale, &task->scale, 2.0f);
}

void UpdateLinkSegmentTask::Body(Ptr<TaskRecord> task) {
  VectorAdd(&task->position, &task->position, &task->velocity);
  // This push goes straight into the position, so it stays the same size each frame and does not
  // enter the velocity.
  VectorAdd(&task->position, &task->position, SecondPushDirection);
  if (task->lifetime != 1) return;
  const Ptr<TaskRecord> back = task->trail_link;
  if (back) back->trail_previous = nullptr;  // it must not aim at a task about to end
}

void AlignLinkSegmentTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> partner = task->trail_previous;
  // Without a partner the segment keeps its last rotation and length, and still has its width and
  // alpha scaled below.
  if (partner) {
    const F32 distance = Distance3(&partner->position, &task->position);
    task->rotation->x = ElevationTo(&partner->position, &task->position);
    task->rotation->y = HeadingTo(&partner->position, &task->position);
    task->rotation->w = 1.0f;
    task->rotation->z = 0.0f;
    // The length follows the gap: a distance of 6 gives a z scale of 4.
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
  // The words lie in the same record that is written below, so all three are read before the first
  // write.
  const u16 life = words->lifetime;
  const F32 speed = words->speed, acceleration = words->rate;
  task->lifetime = life;
  task->speed = speed;
  task->acceleration = acceleration;
  AnglesToDirection(&task->direction, &task->rotation);
  VectorScale(&task->velocity, &task->direction, task->speed);
  task->update_routine = UpdateAcceleratingDriftTask;
}

void UpdateAcceleratingDriftTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  VectorAdd(&task->position, &task->position, &task->velocity);
  ApplyTaskAcceleration(task);
  // The pushes come after the acceleration step and the move, so they add to the velocity that
  // step leaves and show in the next frame's move.
  if (words->push_first != 0) VectorAdd(&task->velocity, &task->velocity, FirstPushDirection);
  if (words->push_second != 0) VectorAdd(&task->velocity, &task->velocity, SecondPushDirection);
  // Nothing here stops alpha at 0, so the step has to suit the lifetime: from 1 a step of 0.05
  // lasts 20 frames.
  task->colour->w = task->colour->w - words->fade_step;
}

void InitStraightGatherTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  const F32 increment = words->speed;
  const i32 m = words->frames;
  task->speed = 0.0f;
  task->update_routine = UpdateStraightGatherTask;
  task->lifetime = words->lifetime;
  // This is the distance the update covers in m frames from rest, increment × (1 + 2 + … + m).
  // With an increment of 0.5 and m of 4 it is 5, the sum of the moves 0.5, 1, 1.5 and 2.
  const F32 travel = (increment * ToFloat(m + m * m)) * 0.5f;
  AnglesToDirection(&task->direction, &task->rotation);
  VectorScale(&task->velocity, &task->direction, travel);
  VectorAdd(&task->position, &task->position, &task->velocity);
  TurnAbout(task, StraightGatherTurn);
  // The first direction carried the task out to its start; this second one, taken after the turn,
  // is the one the update flies along.
  AnglesToDirection(&task->direction, &task->rotation);
}

void UpdateStraightGatherTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskParameterWords> words = WordsOf(task);
  // The speed grows before the move, as the travel sum in init assumes; moving first would leave
  // the task one full-speed step short after m frames.
  task->speed = task->speed + words->speed;
  VectorScale(&task->velocity, &task->direction, task->speed);
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->colour->w = task->colour->w + words->rate;
}

}  // namespace lifted
