// The salvo: turned to its source's aim point, it flies straight at a speed scaled each frame and
// fires a shot every fourth frame from its first shot frame on; hit, it ends, or bursts and fires
// all its shots left at once.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// InitSalvoTask fixes a flight direction and a shot count, and UpdateSalvoTask then moves the task
// and spends that count one sub-shot at a time. SalvoTaskHit chooses between a plain end and a
// burst that spends what is left. The count, shots_left, is what links these paths. The shots
// depend on the effect words that CopyShotEffectWords puts in the task, so a task set up without
// its source record has no routine or count from here.
constexpr i32 kArmedCollision = 3;
constexpr i32 kBurstEffect = 57;
constexpr i32 kShotRhythm = 3;  // the low bits of the frame that must be clear
constexpr F32 kShotRange = F32::FromBits(0x43960000);  // 300

Ptr<SalvoParams> ParamsOf(Ptr<TaskRecord> task) {
  return task->spawn_params.Load().As<SalvoParams>();
}
// The words are a view of the task record itself, not a separate allocation, so they last just as
// long as the task.
Ptr<SalvoWords> WordsOf(Ptr<TaskRecord> task) { return task.As<SalvoWords>(); }

void FireBurstShot(Ptr<TaskRecord> task) {
  Local<Vec4> angles;
  angles->w = 1.0f;
  RandomSpreadAngles(&angles->x, &angles->x, SalvoBurstPitchSpread, SalvoBurstYawSpread);
  const i8 side = task->side;
  const u32 mask = TargetRefHitMask(side, task->owner);
  const F32 window = SalvoBurstSearchWindow;
  // The search runs along the drawn angles, not the task's heading, and its result goes to the
  // shot as its target.
  const u32 target = FindBestTarget(&task->position, &angles->x, mask, side, task->owner,
                                    kShotRange, window, window);
  SpawnEffect(static_cast<i16>(task->fire_effect.Load()), task->side,
              static_cast<i8>(task->owner.Load()), task->damage_record, &task->position, angles,
              nullptr, nullptr, static_cast<i32>(target));
}

}  // namespace

void InitSalvoTask::Body(Ptr<TaskRecord> task) {
  const Ptr<ShotEffects> source = task->spawn_target.Load().As<ShotEffects>();
  const Ptr<SalvoParams> params = ParamsOf(task);
  if (!source) return;
  task->collision_mode = 0;
  task->collision_active = 1;
  task->update_routine = UpdateSalvoTask;
  task->hit_routine = SalvoTaskHit.As<void(Ptr<TaskRecord>, i32)>();
  task->second_pass_routine = nullptr;
  // An aim point of exactly zero on all three axes counts as none, and the task keeps the rotation
  // it was spawned with.
  if (source->aim_point->x != 0.0f || source->aim_point->y != 0.0f ||
      source->aim_point->z != 0.0f) {
    Local<Vec4> toward;
    VectorSubtract(toward, &source->aim_point, &task->position);
    VectorToRotation(&task->rotation, toward);
    task->rotation->x = -task->rotation->x;
  }
  task->lifetime = params->lifetime;
  task->speed = params->start_speed;
  WordsOf(task)->shots_left = params->shots;
  CopyShotEffectWords(task);
  AnglesToDirection(&task->direction, &task->rotation);
  VectorScale(&task->velocity, &task->direction, task->speed);
}

void UpdateSalvoTask::Body(Ptr<TaskRecord> task) {
  const Ptr<SalvoParams> params = ParamsOf(task);
  const i32 elapsed = params->lifetime - task->lifetime;
  VectorAdd(&task->position, &task->position, &task->velocity);
  task->speed = task->speed * params->speed_factor;
  // The direction is not recomputed after init, so the spin added below turns the model without
  // bending the path. The new speed first counts in the next frame's move: a start speed of 4 with
  // a factor of 0.5 moves the task 4, then 2, then 1.
  VectorScale(&task->velocity, &task->direction, task->speed);
  VectorAdd(&task->rotation, &task->rotation, task->descriptor.Load()->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &SalvoSpinWraps[axis]);
  }
  const Ptr<SalvoWords> words = WordsOf(task);
  // The rhythm counts from launch, not from first_shot: with first_shot 5 the shots go at frames
  // 8, 12 and 16, until the count reaches 0.
  if (elapsed >= params->first_shot && (elapsed & kShotRhythm) == 0 && words->shots_left > 0) {
    LaunchSubShot(task);
    words->shots_left = words->shots_left - 1;
  }
  if (elapsed == params->arm_frame) SetTaskCollision(task, kArmedCollision);
  if (task->lifetime < 2) {
    VectorCopy(&task->impact_position, &task->position);
    SpawnAtImpact(task, static_cast<i16>(task->impact_effect.Load()), &task->rotation, nullptr);
  }
}

// Hit kinds 1 and 3 end it; any other bursts it.
void SalvoTaskHit::Body(Ptr<TaskRecord> task, i32 kind) {
  // Kind 1 gives 0 and kind 3 gives 2, which the mask clears; kind 2 gives 1 and kind 0 gives −1,
  // and both keep other bits.
  if (((kind - 1) & ~2) == 0) {
    EndSalvoTaskOnHit(task);
    return;
  }
  BurstSalvoTask(task);
}

void BurstSalvoTask::Body(Ptr<TaskRecord> task) {
  SpawnAtImpact(task, kBurstEffect, nullptr, nullptr);
  SpawnTargetEffects(task);
  KillTaskAndAttached(task);  // a request: the shots below still go
  const Ptr<SalvoWords> words = WordsOf(task);
  // The loop runs on this copy because the stored count falls as it goes. From 3 the stored count
  // goes to 2, then 1, 0 and −1, so a further burst would fire nothing.
  const i32 shots = words->shots_left;
  words->shots_left = shots - 1;
  for (i32 i = 0; i < shots; ++i) {
    LoopHead();
    FireBurstShot(task);
    words->shots_left = words->shots_left - 1;
  }
}

void EndSalvoTaskOnHit::Body(Ptr<TaskRecord> task) {
  SpawnTaskEffect(task, 1);
  KillTaskAndAttached(task);
}

}  // namespace lifted
