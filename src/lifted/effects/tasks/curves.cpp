// Task types whose scale and colour follow their descriptor's key curves over its cycle while they
// spin: the plain curve, the sequenced curve that also steps its models, the eased sequence, and
// the alpha curve that moves only the colour's alpha.
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

// Drives four task types that share one setup and one set of helpers. An update first starts the
// light if the spawn flags ask for it, then gets the current step, turns it into a curve time, and
// writes scale and colour from the descriptor's keys before stepping the motion. The types differ
// in whether they show a model per step, apply the task's scale factor, ease the curves, or leave
// red, green and blue alone.
constexpr i32 kSegments = 0, kEased = 2;
constexpr i32 kAlpha = 3;  // the colour's fourth component

// The life is set to one cycle, so an endless task depends on its update to extend it through
// HoldIfEndless.
void InitCurveType(Ptr<TaskRecord> task, Fn<void(Ptr<TaskRecord>)> update) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  task->update_routine = update;
  task->lifetime = descriptor->cycle_length;
  RandomizeTaskMotion(task);
}

// Both flags are required. The light is started on the first frame only, with the starting colour,
// and is given the whole cycle as its duration, unlike an effect restarted for one frame at a
// time.
void StartPlainLight(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const u8 flags = task->spawn_flags;
  if (!(flags & TaskRecord::kFirstFrame) || !(flags & TaskRecord::kPlainSpawn)) return;
  StartTaskAreaEffect(task, descriptor->colour_start, descriptor->cycle_length,
                      descriptor->light_strength);
}

void ShowModel(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, i32 step) {
  const i32 model = LookupTaskFrame(descriptor, step);
  task->model = &modelTable[model];
}

// Time runs from 0 at step 0 to 1 at the last step, hence the divisor of one less than the cycle:
// with 11 steps, step 5 gives 5 / 10, or 0.5.
F32 CurveTime(Ptr<TaskDescriptor> descriptor, i32 step) {
  const i32 steps = descriptor->cycle_length;
  return ToFloat(step) / ToFloat(steps - 1);
}

void ScaleCurve(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, F32 t, i32 shape) {
  EvaluateKeyCurve(&task->scale->x, descriptor->scale_key_times, &descriptor->scale_start->x,
                   &descriptor->scale_middle->x, &descriptor->scale_end->x,
                   descriptor->cycle_length, 0, 3, t, shape);
}

// This has to follow ScaleCurve, which writes the scale anew from the keys. Applied to a scale
// that was not rewritten, a factor of 2 would double it again in every update.
void ApplyScaleFactor(Ptr<TaskRecord> task) {
  const F32 factor = task->scale_factor;
  if (factor == 1.0f) return;
  task->scale->x = task->scale->x * factor;
  task->scale->y = task->scale->y * factor;
  task->scale->z = task->scale->z * factor;
}

// The components from first up to the fourth are written: 0 covers the whole colour, while kAlpha
// leaves red, green and blue untouched.
void ColourCurve(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, F32 t, i32 first,
                 i32 shape) {
  EvaluateKeyCurve(&task->colour->x, descriptor->colour_key_times, descriptor->colour_start,
                   descriptor->colour_middle, descriptor->colour_end, descriptor->cycle_length,
                   first, 4, t, shape);
}

// The four tables entered at their alpha entries, as one component.
void AlphaCurve(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor, F32 t) {
  EvaluateKeyCurve(&task->colour->w, &descriptor->colour_key_times[kAlpha],
                   &descriptor->colour_start[kAlpha], &descriptor->colour_middle[kAlpha],
                   &descriptor->colour_end[kAlpha], descriptor->cycle_length, 0, 1, t, kSegments);
}

void HoldIfEndless(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  if (descriptor->play_flags & TaskDescriptor::kEndless) {
    // Giving back one frame per update cancels a countdown of one per update, so the life does not
    // run down.
    task->lifetime = static_cast<u16>(task->lifetime + 1);
  }
}

}  // namespace

void InitCurveTask::Body(Ptr<TaskRecord> task) { InitCurveType(task, UpdateCurveTask); }

void UpdateCurveTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  StartPlainLight(task, descriptor);
  const i32 step = StepTaskFrame(task, descriptor);
  const F32 t = CurveTime(descriptor, step);
  ScaleCurve(task, descriptor, t, kSegments);
  ColourCurve(task, descriptor, t, 0, kSegments);
  StepTaskMotion(task);
  HoldIfEndless(task, descriptor);
}

void InitSequencedCurveTask::Body(Ptr<TaskRecord> task) {
  InitCurveType(task, UpdateSequencedCurveTask);
}

void UpdateSequencedCurveTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  StartPlainLight(task, descriptor);
  const i32 step = StepTaskFrame(task, descriptor);
  ShowModel(task, descriptor, step);
  const F32 t = CurveTime(descriptor, step);
  ScaleCurve(task, descriptor, t, kSegments);
  // The plain and alpha curve updates skip this step, so the task's scale factor has no effect on
  // their size there.
  ApplyScaleFactor(task);
  ColourCurve(task, descriptor, t, 0, kSegments);
  StepTaskMotion(task);
  HoldIfEndless(task, descriptor);
}

void InitEasedSequenceTask::Body(Ptr<TaskRecord> task) {
  InitCurveType(task, UpdateEasedSequenceTask);
}

void UpdateEasedSequenceTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  StartPlainLight(task, descriptor);
  PlayEasedTaskSequence(task, descriptor);
  HoldIfEndless(task, descriptor);
}

// Kept apart from the update so that a sequence can be played without the light or the endless
// hold, which the caller handles.
void PlayEasedTaskSequence::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const i32 step = StepTaskFrame(task, descriptor);
  ShowModel(task, descriptor, step);
  const F32 t = CurveTime(descriptor, step);
  ScaleCurve(task, descriptor, t, kEased);
  ApplyScaleFactor(task);
  // A task whose colour was given at spawn keeps its red, green and blue, and only its alpha
  // follows the curve.
  const i32 first = (task->flags & TaskRecord::kColourGiven) ? kAlpha : 0;
  ColourCurve(task, descriptor, t, first, kEased);
  StepTaskMotion(task);
}

void InitAlphaCurveTask::Body(Ptr<TaskRecord> task) { InitCurveType(task, UpdateAlphaCurveTask); }

void UpdateAlphaCurveTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  StartPlainLight(task, descriptor);
  const i32 step = StepTaskFrame(task, descriptor);
  const F32 t = CurveTime(descriptor, step);
  ScaleCurve(task, descriptor, t, kSegments);
  // Red, green and blue keep the values they already had, so they must be set before this update
  // runs.
  AlphaCurve(task, descriptor, t);
  StepTaskMotion(task);
  HoldIfEndless(task, descriptor);
}

}  // namespace lifted
